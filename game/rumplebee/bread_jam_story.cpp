/*
 * Plays a story scene that leads into Bread_Jam_View. init builds the pictures and buttons, and
 * one second later bg_start_method starts the voice, the typing and the picture changes together.
 * The scene then ends by one of two routes: typed() schedules level_Change once the text is done,
 * or tapSkip cancels what is pending and replaces the scene itself with a fade. skip_state lets
 * the skip route run once.
 */
#include "rumplebee/bread_jam_story.h"

#include "rumplebee/RumplebeeNames.h"
#include "rumplebee/Bread_Jam_View.h"

namespace {

constexpr float kTopY = 700.0f;
constexpr Vec2 kIconAt{938.0f, 652.0f};

engine::ActionPtr slideIn(Vec2 to, float seconds) {
  return delayed(1.0f, easeBackOut(moveTo(seconds, to)));
}

}  // namespace

// The skip row matches while skip_state is still SkipReady; the other two are open at any step.
const bread_jam_story::TouchRow bread_jam_story::kTouchRows[] = {
    on(&bread_jam_story::skip_state, SkipReady, Began, &bread_jam_story::tapSkip),
    on(kAnyStep, Began, &bread_jam_story::tapStoryHome),
    on(kAnyStep, Began, &bread_jam_story::tapMoreGames),
};

engine::Scene* bread_jam_story::createScene() {
  return common::makeActivityScene<bread_jam_story>();
}

bool bread_jam_story::init() {
  if (!Layer::init()) return false;
  beginBreadJam({}, kIconAt, 10);
  touchRows_ = kTouchRows;
  letter_index = 0;
  typedInk_ = {255, 255, 255};

  intro = common::addSprite(this, "start_popup_1.png", kCentre);
  sparkle = common::spawnParticle(this, "cover_final_.plist", kCentre, 1.0f, 0);
  if (sparkle) sparkle->setDuration(-1.0f);
  text_panel = common::addSprite(this, "text_penal.png", {520.0f, -200.0f});
  text_panel->runAction(easeBackOut(moveTo(1.0f, {550.0f, 60.0f})));
  story_label = engine::Label::createWithTTF(kStory, "arial.ttf", 25.0f, {800.0f, 100.0f},
                                             engine::TextHAlignment::LEFT,
                                             engine::TextVAlignment::TOP);
  if (story_label) {
    story_label->setPosition({566.08f, 55.2f});
    story_label->setColor({255, 255, 255});
    story_label->setOpacity(0);
    addChild(story_label);
  }
  buildTopButtons(kTopY);
  skip_button = common::addSprite(this, "skip.png", {1300.0f, 69.6f});
  skip_button->runAction(slideIn(kSkipIn, 1.0f));
  // A second action beside the slide: one turns the button, the other moves it, so neither
  // disturbs the other.
  skip_button->runAction(repeatForever(sequence(rotateTo(0.8f, 10.0f), rotateTo(0.8f, -10.0f))));
  parkIconImage({946000.0f, 606.0f});
  placeIconAdCorner();

  listenToTouchesAndKeys();
  runAction(delayed(1.0f, callMember(this, ENGINE_SEL(bread_jam_story::bg_start_method))));
  beginActivity(0);
  return true;
}

void bread_jam_story::bg_start_method(float) {
  playOnce("bread jam making view.mp3");
  startTyping(0.1f);
  // Counted from here, the second picture comes at 4 s and the third at 4 + 5 = 9 s.
  intro->runAction(delayed(4.0f, call([this] { intro->setTexture("start_popup_2.png"); }),
                            delay(5.0f),
                            call([this] { intro->setTexture("start_popup_3.png"); })));
}

// The text is typed once: at its end the scene moves on instead of fading it.
void bread_jam_story::typed() { scheduleOnce(ENGINE_SEL(bread_jam_story::level_Change), 0.3f); }

void bread_jam_story::level_Change(float) {
  engine::Director::instance().replaceScene(Bread_Jam_View::createScene());
}

void bread_jam_story::tapSkip(Vec2 point) {
  if (!hits(skip_button, point)) return;
  // Takes skip_state off SkipReady, so a second tap during the fade finds no skip row.
  mark(skip_button, skip_state, SkipTapped);
  engine::AudioEngine::stopAll();
  // A pending bg_start_method or level_Change must not fire during the fade, or the scene could be
  // replaced a second time.
  stopAllActions();
  unscheduleAllCallbacks();
  // Comes after stopAll, which would otherwise cut it off.
  playOnce("change_background_button.mp3");
  engine::Director::instance().replaceScene(Bread_Jam_View::createScene(),
                                            engine::Transition::fadeDown(kFadeDown));
  endThisTouch();
}

// A home tap never reaches More Games, whether or not the pop-up opens. The director is paused
// before the sounds.
void bread_jam_story::tapStoryHome(Vec2 point) {
  if (!hits(home, point)) return;
  endThisTouch();
  if (open_check != 0) return;
  engine::AudioEngine::stopAll();
  playOnce("button_touch.mp3");
  engine::Director::instance().pause();
  common::openGoHome(this, frame_.goHome.homePopUpZ, true, kButtonSound);
}
