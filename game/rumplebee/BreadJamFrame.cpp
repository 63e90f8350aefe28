/*
 * Gives the bread-and-jam scenes their common start-up, sliding buttons, progress bar panel,
 * delayed clips and stage sequencer. A scene calls beginBreadJam first, as tapHome later reads the
 * frame row it stores. From then on step_ drives the flow: runStage looks up the stage for the
 * current step and ends it, and the parts built here run as that stage's own work. Delayed clips
 * all go through the one sound_code field.
 */
#include "rumplebee/BreadJamFrame.h"

#include "bridges/Velmora.h"
#include "rumplebee/RumplebeeFrames.h"
#include "rumplebee/RumplebeeNames.h"

namespace {

constexpr float kMoreX = 168.5f;
constexpr float kHomeX = 58.59f;

// Both buttons start at x -200, so in the same 0.8 s More Games covers 368.5 and home 258.59. The
// slide changes only the position and the pulse only the scale, so they can run together.
engine::Sprite* addSlidingButton(engine::Node* layer, const char* image, float y, float toX) {
  engine::Sprite* button = common::addSprite(layer, image, {-200.0f, y});
  if (!button) return nullptr;
  button->runAction(common::delayed(1.0f, easeBackOut(moveTo(0.8f, {toX, y}))));
  button->runAction(repeatForever(sequence(scaleTo(0.5f, 1.0f), scaleTo(0.5f, 0.9f))));
  return button;
}

}  // namespace

void BreadJamScene::beginBreadJam(std::span<const char* const> preloads, Vec2 iconAt, int iconZ) {
  for (const char* clip : preloads) engine::AudioEngine::preload(clip);
  frame_ = rumplebee::frames::breadJam(iconAt, iconZ);
}

void BreadJamScene::buildTopButtons(float y) {
  more_games = addSlidingButton(this, "More_Games.png", y, kMoreX);
  home = addSlidingButton(this, "Level_Screen_Button.png", y, kHomeX);
}

void BreadJamScene::parkIconImage(Vec2 at) {
  common::addSprite(this, "Icon_Image.png", at);
}

void BreadJamScene::buildBarPanel(Vec2 builtAt, Vec2 parked, Vec2 shown, float inSeconds,
                                  common::BarEase outEase) {
  constexpr Vec2 kBarAt{30.65f, 266.4f};
  // The bar and the top piece share one point so that they stay aligned. builtAt may differ from
  // the parking place: Bread_Jam_View builds at x -400 but parks at -300.65.
  bar_panel_.build(this, {.panel = "down.png", .bar = "center.png", .top = "up.png",
                          .parked = parked, .shown = shown, .z = 0, .barAt = kBarAt,
                          .midpoint = {0.0f, 0.0f}, .topAt = kBarAt, .inSeconds = inSeconds,
                          .outSeconds = 0.5f, .ease = common::BarEase::BackOut,
                          .outEase = outEase, .topZ = 0, .topUnder = true, .builtAt = builtAt});
}

void BreadJamScene::tapHome(Vec2 point) {
  if (!common::hits(home, point)) return;
  // Ends the touch before the pop-up test, so a tap on home is used up even while a pop-up is
  // open.
  endThisTouch();
  if (open_check != 0) return;
  engine::AudioEngine::pauseAll();
  common::playOnce("button_touch.mp3");
  common::openGoHome(this, frame_.goHome.homePopUpZ, true);
}

void BreadJamScene::tapMoreGames(Vec2 point) {
  if (!common::hits(more_games, point)) return;
  common::playOnce(kButtonSound);
  Velmora::showMoreApps();
}

void BreadJamScene::sound_manage(float) {
  // With Bread_Jam_View's five entries, codes 1 to 4 play and 5 is out of range.
  if (sound_code > 0 && sound_code < int(soundCodes_.size()) && soundCodes_[sound_code])
    playOnce(soundCodes_[sound_code]);
}

void BreadJamScene::runStage() {
  if (stages_.empty()) buildStages();
  // Returns at the first match, because ending a stage changes step_ and a later row could then
  // match too.
  for (const Stage& row : stages_)
    if (row.stage == step_) return endStage(row.end);
}

std::function<void()> BreadJamScene::burstPart(int code, float after) {
  // Captures by value, since the part runs after this call has returned.
  return [this, code, after] {
    starBurst();
    soundAfter(code, after);
  };
}

std::function<void()> BreadJamScene::emptiedPart(int code, float after) {
  return [this, code, after] {
    bar_panel_.empty();
    soundAfter(code, after);
  };
}

void BreadJamScene::soundAfter(int code, float seconds) {
  sound_code = code;
  runAction(delayed(seconds, callMember(this, ENGINE_SEL(BreadJamScene::sound_manage))));
}

void BreadJamScene::praise() { scheduleOnce(ENGINE_SEL(FramedActivity::appreciate_sound), 0.0f); }

void BreadJamScene::praiseWithBurst() {
  praise();
  starBurst();
}

engine::ParticleSystem* BreadJamScene::starBurst(float emission) {
  engine::ParticleSystem* p = common::spawnParticle(this, "star_blink_star.plist", kCentre, 1.0f, 0);
  if (p) p->setDuration(emission);
  return p;
}

void BreadJamScene::wiggle(Sprite* thing) {
  // Repeats until the thing's actions are stopped, which can leave it tilted, so callers reset the
  // rotation themselves.
  thing->runAction(repeatForever(sequence(rotateXTo(0.2f, 5.0f), rotateXTo(0.2f, -5.0f))));
}

