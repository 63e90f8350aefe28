// The living room's frame: its tables, the touch rows, the initialiser, the hint hand, the
// termites' crawl and the shared effects. The tasks live in roomCleanning_door.cpp (the termite
// door and the drawer), roomCleanning_ceiling.cpp, roomCleanning_room.cpp (decoration, garbage,
// broom) and roomCleanning_flower.cpp.
#include "home/roomCleanning.h"

#include "base/globals.h"
#include "home/HomeKit.h"

using namespace home;

namespace {

using Self = roomCleanning;

constexpr common::TopButton kHomeNextMore[] = {common::TopButton::Home, common::TopButton::Next,
                                               common::TopButton::MoreGames};

// init() asks for every entry to be preloaded as its last step. A clip listed twice, such as
// whoosh.mp3, is simply requested twice.
constexpr const char* kPreloads[] = {
    "pw_Change_Sound.mp3", "kill_green.mp3", "kill_purple.mp3", "kill_yellow.mp3",
    "kill_green.mp3", "pw_Change_Sound.mp3", "cheer_Jollipage_Sparkmiss.mp3", "whoosh.mp3",
    "pw_amezing.mp3", "pw_wonderful.mp3", "pw_great.mp3", "pw_wow.mp3", "pw_fantastic.mp3",
    "pw_welldone.mp3", "pw_awesome.mp3", "pw_perfect.mp3", "button_sound.mp3",
    "towel_face_clean.mp3", "button_press.mp3", "button.mp3", "pop_up_open.mp3", "broom1.mp3",
    "spa_essence.mp3", "spa_massage.mp3", "item_dust.mp3", "p7s_paper2.mp3", "clothes2.mp3",
    "pour_water.mp3", "mop2.mp3", "whoosh.mp3", "Screw Fitting.mp3", "P043_screw_putdown.mp3",
    "pw_seeds.mp3", "Tap_Water_Drop.mp3", "pour.mp3", "bubble4.mp3"};

// setParticlesPos picks an entry with a mask of 3, so this table has to keep exactly four entries;
// another length needs another way to pick.
constexpr const char* kStepSparkles[4] = {"pw_fullParticles.plist", "pw_newParticles_2.plist",
                                          "pw_newParticles_3.plist", "pw_newParticles_4.plist"};
// The green squeak stands at both ends of the table, so it is picked for two of the four index
// values and the other two squeaks for one each.
constexpr const char* kTermiteSqueaks[4] = {"kill_green.mp3", "kill_purple.mp3",
                                            "kill_yellow.mp3", "kill_green.mp3"};

// The hint hand: the tap case pulses where the hand stands; the others drag from the tray (or the
// object) to the target (and on to a second), 0.6 s a leg, 0.2 s there, back hidden in 0.6 s. The
// door's, the drawer's and the ceiling's tool hints start 0.1 s late, from the layer (a pick that
// stops the hand meanwhile does not stop that start).
constexpr HintTiming kPulse{.move = 0.3f, .back = 0.3f};
constexpr HintTiming kDrag{.move = 0.6f, .pause = 0.2f, .back = 0.6f};
// handPointer compares hint numbers with this one: those above HintTapHere and up to this number
// start late. A hint added among them, or moved, changes its start with its place in the
// numbering.
constexpr int kLastLateHint = Self::HintCeilingTool;
constexpr float kLateHintStart = 0.1f;
// Both the start of the three tool drags and the place where handPointer parks the hidden hand
// before they begin.
constexpr Vec2 kHintTray{894.20f, 189.60f};
// A path lists the stops after the row's own start. The jug's hint begins at (886.99, 193.20),
// goes to the first point here and then on to the second.
const Vec2 kJugPath[] = {{656.23f, 525.60f}, {516.51f, 392.40f}};
const Vec2 kGarbagePath[] = {{663.44f, 349.20f}, {963.61f, 162.00f}};

// clang-format off
const HintRow kHints[] = {
    {.step = Self::HintTapHere, .kind = HintKind::Pulse, .from = {}, .timing = kPulse, .amount = 0.95f,
     .keepsPlace = true},
    {Self::HintDoorTool,          HintKind::Drag, kHintTray,             {347.04f, 427.20f}, kDrag},
    {Self::HintDrawerScrewdriver, HintKind::Drag, kHintTray,             {245.18f, 525.60f}, kDrag},
    {Self::HintCeilingTool,       HintKind::Drag, kHintTray,             {458.82f, 336.00f}, kDrag},
    {Self::HintTrowelLoad,        HintKind::Drag, {647.21f, 105.60f},    {910.42f, 182.40f}, kDrag},
    {Self::HintPlaster,           HintKind::Drag, {868.96f, 166.80f},    {484.96f, 433.20f}, kDrag},
    {Self::HintSeedBox,           HintKind::Drag, {882.48f, 552.00f},    {503.89f, 375.60f}, kDrag},
    {Self::HintJug,               HintKind::Path, {886.99f, 193.20f},    {},                 kDrag, {}, {}, kJugPath},
    {Self::HintDryFlower,         HintKind::Drag, {520.11f, 482.40f},    {920.34f, 193.20f}, kDrag},
    {Self::HintPillows,           HintKind::Drag, {449.80f, 314.40f},    {643.61f, 366.00f}, kDrag},
    {Self::HintBooks,             HintKind::Drag, {923.04f, 105.60f},    {458.82f, 504.00f}, kDrag},
    {Self::HintGarbage,           HintKind::Path, {226.25f, 223.20f},    {},                 kDrag, {}, {}, kGarbagePath},
    {Self::HintBroom,             HintKind::Drag, {905.01f, 169.20f},    {712.11f, 332.40f}, kDrag},
};

// The termites: where each is put, and its motion (repeated forever).
struct Crawl {
  // The termite is seen on its way to a and then to b; the move to back is made while it is
  // hidden, and the next round starts from there.
  Vec2 a, b, back;
  // The time spent standing at b, and the length of the hidden move.
  float wait, backSeconds;
};
// Each visible leg takes 0.3 s, so the first termite's round lasts 0.3 + 0.3 + 0.3 + 0.3 = 1.2 s
// and the other two need 0.3 + 0.3 + 0.2 + 0.01 = 0.81 s.
const Crawl kCrawls[3] = {
    {{315.49f, 448.80f}, {344.34f, 508.80f}, {348.85f, 312.00f}, 0.3f, 0.3f},
    {{363.27f, 202.80f}, {394.82f, 248.40f}, {435.38f, 164.40f}, 0.2f, 0.01f},
    {{358.76f, 379.20f}, {278.54f, 429.60f}, {430.87f, 358.80f}, 0.2f, 0.01f},
};
// Places for the termites after the three crawling ones: entry 0 belongs to termites[3] and entry
// 6 to termites[9]. More termites would need more entries, since jumsAction reads one for each.
const Vec2 kTermiteAt[7] = {{451.61f, 458.40f}, {264.11f, 367.20f}, {307.38f, 163.20f},
                            {476.85f, 153.60f}, {450.70f, 536.40f}, {264.11f, 367.20f},
                            {293.86f, 535.20f}};
// clang-format on

}  // namespace

// ---- the touch handlers, block by block, in the handlers' order ----

// clang-format off
const roomCleanning::TouchRow roomCleanning::kTouchRows[] = {
    on(kAnyStep, Began, &Self::keepTouchPoint),
    on(kAnyStep, Began, &Self::touchTopBar),
    toolPick(&Self::broom_, &Self::broomMark),
    on(&Self::garbageReady, GroupOpen, Began, &Self::pickGarbage),
    on(&Self::booksReady, GroupOpen, Began, &Self::pickGroup<Books>),
    on(&Self::pillowsReady, GroupOpen, Began, &Self::pickGroup<Pillows>),
    on(&Self::framesReady, GroupOpen, Began, &Self::pickGroup<Frames>),
    toolPick(&Self::dryFlower_, &Self::dryFlowerMark),
    toolPick(&Self::jug_, &Self::jugMark),
    on(&Self::flowerPopUp, PopUpOpen, Began, &Self::pickSeedBox),   // a seed box ends the touch
    on(&Self::flowerPlantMark, kDue, Began, &Self::openFlowerPot),
    on(&Self::termiteDoorMark, kReady, Began, &Self::openTermiteDoor),
    toolPick(&Self::remover_, &Self::removerMark),
    toolPick(&Self::spray_, &Self::sprayMark),
    toolPick(&Self::napkin_, &Self::napkinMark),
    toolPick(&Self::removeDriver_, &Self::removeDriverMark),
    on(&Self::doorPopUp, PopUpOpen, Began, &Self::pickDrawerParts),  // a new screw or hinge ends the touch
    toolPick(&Self::fitDriver_, &Self::fitDriverMark),
    on(&Self::ceilingDustMark, kDue, Began, &Self::openCeiling),
    toolPick(&Self::colorRemover_, &Self::colorRemoverMark),
    toolPick(&Self::cementBag_, &Self::cementBagMark),
    toolPick(&Self::liquidBottle_, &Self::liquidBottleMark),
    toolPick(&Self::waterBucket_, &Self::waterBucketMark),
    toolPick(&Self::mixer_, &Self::mixingToolMark),
    toolPick(&Self::trowel_, &Self::plasterToolMark),
    toolPick(&Self::loadedTrowel_, &Self::plasterToolMark),

    on(kAnyStep, Moved, &Self::keepTouchPoint),
    toolCarry(&Self::broom_, &Self::broomMark),
    on(&Self::broomMark, kHeld, Moved, &Self::sweepFloor),
    on(&Self::garbageReady, GroupOpen, Moved, &Self::carryGarbage),
    on(&Self::booksReady, GroupOpen, Moved, &Self::carryGroup<Books>),
    on(&Self::pillowsReady, GroupOpen, Moved, &Self::carryGroup<Pillows>),
    on(&Self::framesReady, GroupOpen, Moved, &Self::carryGroup<Frames>),
    toolCarry(&Self::jug_, &Self::jugMark),
    on(&Self::seedState, BoxHeld, Moved, &Self::carrySeedBox),
    toolCarry(&Self::dryFlower_, &Self::dryFlowerMark),
    toolCarry(&Self::remover_, &Self::removerMark),
    on(&Self::removerMark, kHeld, Moved, &Self::rubTermiteDamage),
    toolCarry(&Self::spray_, &Self::sprayMark),
    on(&Self::sprayMark, kHeld, Moved, &Self::sprayTermites),
    toolCarry(&Self::napkin_, &Self::napkinMark),
    on(&Self::napkinMark, kHeld, Moved, &Self::wipeDoorDust),
    toolCarry(&Self::removeDriver_, &Self::removeDriverMark),
    on(&Self::removeDriverMark, kHeld, Moved, &Self::unscrewOldScrews),
    on(&Self::screwDrag, OneHeld, Moved, &Self::carryNewScrew),
    on(&Self::hingeDrag, OneHeld, Moved, &Self::carryNewHinge),
    toolCarry(&Self::fitDriver_, &Self::fitDriverMark),
    on(&Self::fitDriverMark, kHeld, Moved, &Self::driveNewScrews),
    toolCarry(&Self::colorRemover_, &Self::colorRemoverMark),
    on(&Self::colorRemoverMark, kHeld, Moved, &Self::rubPaint),
    toolCarry(&Self::cementBag_, &Self::cementBagMark),
    toolCarry(&Self::liquidBottle_, &Self::liquidBottleMark),
    toolCarry(&Self::waterBucket_, &Self::waterBucketMark),
    on(&Self::mixingToolMark, kHeld, Moved, &Self::stirMix),  // carried by its own stir
    toolCarry(&Self::trowel_, &Self::plasterToolMark),
    on(&Self::plasterToolMark, kHeld, Moved, &Self::loadTrowel),
    toolCarry(&Self::loadedTrowel_, &Self::plasterToolMark),
    on(&Self::plasterToolMark, kLoadedHeld, Moved, &Self::spreadPlaster),

    on(kAnyStep, Ended, &Self::keepTouchPoint),
    toolRelease(&Self::broom_, &Self::broomMark),
    on(&Self::garbageReady, GroupOpen, Ended, &Self::releaseGarbage),
    on(&Self::booksReady, GroupOpen, Ended, &Self::releaseGroup<Books>),
    on(&Self::pillowsReady, GroupOpen, Ended, &Self::releaseGroup<Pillows>),
    on(&Self::framesReady, GroupOpen, Ended, &Self::releaseGroup<Frames>),
    on(&Self::seedState, BoxHeld, Ended, &Self::releaseSeedBox),
    toolRelease(&Self::dryFlower_, &Self::dryFlowerMark),
    toolRelease(&Self::remover_, &Self::removerMark),
    toolRelease(&Self::spray_, &Self::sprayMark),
    toolRelease(&Self::napkin_, &Self::napkinMark),
    toolRelease(&Self::removeDriver_, &Self::removeDriverMark),
    on(&Self::screwDrag, OneHeld, Ended, &Self::releaseNewScrew),
    on(&Self::hingeDrag, OneHeld, Ended, &Self::releaseNewHinge),
    toolRelease(&Self::fitDriver_, &Self::fitDriverMark),
    toolRelease(&Self::colorRemover_, &Self::colorRemoverMark),
    toolRelease(&Self::cementBag_, &Self::cementBagMark),
    toolRelease(&Self::liquidBottle_, &Self::liquidBottleMark),
    toolRelease(&Self::waterBucket_, &Self::waterBucketMark),
    toolRelease(&Self::mixer_, &Self::mixingToolMark),
    toolRelease(&Self::trowel_, &Self::plasterToolMark),
    toolRelease(&Self::loadedTrowel_, &Self::plasterToolMark),
    toolRelease(&Self::jug_, &Self::jugMark),
};
// clang-format on

// ---- construction ----

engine::Scene* roomCleanning::createScene() { return common::makeActivityScene<roomCleanning>(); }

// The settings come first, then the sprites, then the tools that are bound to them, and the touch
// listener near the end, when the things the touch rows work on have been built. A false result
// means the base layer failed, and nothing has been built.
bool roomCleanning::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::kHome;
  // A reference into frame_, so the lines below change frame_.topBar itself, which
  // buildHomeAndMore and buildNext read further down. Changes made after those calls would come
  // too late for them.
  common::TopBarRow& bar = frame_.topBar;
  bar.order = kHomeNextMore;
  bar.home = {46, 673};
  bar.more = {47.77f, 574.80f};
  bar.nextParked = {1200, 673};
  bar.homeClick = kButtonSound;
  bar.moreClick = kButtonSound;
  bar.nextPulse = 0.95f;
  bar.nextPulseSeconds = 0.3f;
  frame_.next = {.click = kButtonSound,
                 .transition = engine::Transition::none(),
                 .hides = false,
                 .readyOpacity = 255,
                 .markOpacity = 254};
  frame_.iconAd.frameAt = {176, 640};
  frame_.iconAd.adAt = {176, 650};
  frame_.praise = common::frames::kLivingRoomPraise;
  next_ = {&Which_Level_Home, 3};
  // The hint and touch tables are handed over before beginActivity, together with the frame
  // settings.
  hintRows_ = kHints;
  touchRows_ = kTouchRows;
  beginActivity(kTag);

  addSprite(this, "pw_room_background.png", {512, 384});
  buildRoom();
  buildDoorPopUp();
  buildCeilingPopUps();
  buildFlowerPopUp();
  buildHitSprites();
  // bindMarked copies the sprite's pointer into its callbacks, so a tool's sprite must exist
  // before the tool is bound. This is why the build calls stand above the bind calls.
  bindDrivers();
  bindCeilingTools();
  bindBroom();
  bindDryFlowerAndJug();
  buildBar();
  bindRubs();
  hint_.build(this, {.image = kHintHand, .at = {453.41f, 379.20f}, .rotation = 0.0f,
                     .z = 20, .flippedY = true, .visible = true});
  // The hand has to be built before it can be told to show a hint. The tap hint takes
  // handPointer's immediate branch.
  handPointer(HintTapHere);
  buildEffectsAndWatch();
  bindDoorTools();  // after the effects: the spray carries its mist
  topBar_.buildHomeAndMore(this, frame_.topBar);
  placeIconAdCorner();
  startDripLoop();
  topBar_.buildNext(this, frame_.topBar);
  listenToTouchesAndKeys();
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);
  return true;
}

void roomCleanning::buildRoom() {
  // The particle may come back null, and then the room goes on without the visible drip. Otherwise
  // it is set to run without end.
  ceilingDrip = common::spawnParticle(this, "sealing_drop.plist", {442.59f, 628.80f}, 1.0f, 0);
  if (ceilingDrip) ceilingDrip->setDuration(engine::ParticleSystem::kDurationInfinity);
  buildDecoration();
  buildTermiteDoor();
  buildPillows();
  buildFloor();
  buildFlowerPlantAndCeilingDust();
}

void roomCleanning::buildHitSprites() {
  screwTipHit = addHitSprite(this, {640.80f, 499.38f}, 1.0f, 1.0f, 0, 0.0f, "CloseSelected.png");
  dropHit = addHitSprite(this, {290.40f, 546.25f}, 3.0f, 3.0f, 0, 0.0f, "CloseSelected.png");
  tipHit = addHitSprite(this, {589.20f, 478.65f}, 1.0f, 1.0f, 0, 0.0f, "CloseSelected.png");
  // This sprite serves startDripLoop as the owner of the repeating drip sound, so stopping its
  // actions ends the loop without touching the actions of other nodes.
  dripTimer = addHitSprite(this, {589.20f, 478.65f}, 1.0f, 1.0f, 0, 0.0f, "CloseSelected.png");
}

void roomCleanning::buildBar() {
  // The parked and shown places mirror each other across the left edge of the screen, x -56.79 and
  // 56.79. A change rate of {0, 1} with the midpoint at y 0 makes the bar fill upwards from its
  // foot at full width.
  barPanel_.build(this, {.panel = kBarPanelBack,
                         .bar = kBarFill,
                         .top = kBarPanelTop,
                         .parked = {-56.79f, 310.80f},
                         .shown = {56.79f, 310.80f},
                         .z = 0,
                         .barAt = {7.21f, 0},
                         .barZ = 1,
                         .barAnchor = {0.1f, 0.0f},
                         .midpoint = {1.0f, 0.0f},
                         .changeRate = {0.0f, 1.0f},
                         .topAt = {41.46f, 144.0f},
                         .inSeconds = 0.7f,
                         .outSeconds = 0.8f,
                         .ease = common::BarEase::BackOut,
                         .outEase = common::BarEase::None,
                         .topZ = 10});
}

void roomCleanning::buildEffectsAndWatch() {
  // The mist runs endlessly but is invisible and stands at x 1200 until it is wanted, so using it
  // means showing and moving it, not spawning it again. It can be null, so its users must test it
  // as is done here.
  sprayFx = common::spawnParticle(this, "PW_sprayParticle.plist", {1200, 490.37f}, 1.0f, 5);
  if (sprayFx) {
    sprayFx->setDuration(engine::ParticleSystem::kDurationInfinity);
    sprayFx->setVisible(false);
  }
  // The offset puts the water at x 575.92, 10 units left of the base point.
  wateringFx = common::spawnParticle(this, "watering.plist", Vec2{585.92f, 448.80f} + Vec2{-10, 0},
                                     1.0f, 5);
  if (wateringFx) {
    wateringFx->setDuration(engine::ParticleSystem::kDurationInfinity);
    wateringFx->setVisible(false);
  }
  watchLayer = engine::Layer::create();
  // The whole watch waits off the screen with its layer. In the layer's own coordinates the shift
  // puts the face at (907.20, 599.49), so that is where it appears once the layer stands at x 0.
  watchLayer->setPosition(1200, 0);
  addChild(watchLayer);
  const Vec2 shift{780, -100};
  addSprite(watchLayer, "watch.png", Vec2{127.20f, 699.49f} + shift);
  // The anchor sits a tenth of the way up the pin, so that a rotation swings it about its lower
  // end rather than its middle. The minute pin has the same anchor.
  hourPin = addSprite(watchLayer, "watch_pin_1.png", Vec2{124.80f, 697.69f} + shift, 0,
                      {0.5f, 0.1f});
  minutePin = addSprite(watchLayer, "watch_pin_2.png", Vec2{125.50f, 697.00f} + shift, 0,
                        {0.5f, 0.1f});
}

// The drip sounds at once and every 4 s until the ceiling is mended.
void roomCleanning::startDripLoop() {
  // Each play overwrites dripSoundId, so the id names just the latest drop. Silencing the drip for
  // good takes both stopping this action and stopping that sound.
  dripTimer->runAction(repeatForever(sequence(
      call([this] { dripSoundId = engine::AudioEngine::play2d("pw_water-dripping-1.mp3"); }),
      delay(4.0f))));
}

// ---- the hint hand and the termites ----

void roomCleanning::handPointer(int n) {
  // A number outside the known hints is ignored, and a hint already on show stays as it is.
  if (n < HintTapHere || n > HintBroom) return;
  if (n == HintTapHere || n > kLastLateHint) {
    hint_.showFor(n, kHints);
    return;
  }
  // The hand is hidden and moved to the tray at once, so the former hint is not left on the screen
  // during the 0.1 s before the new one starts.
  parkHint(kHintTray);
  at(kLateHintStart, [this, n] { hint_.showFor(n, kHints); });
}

void roomCleanning::jumsAction() {
  for (size_t k = 0; k < 3; ++k) {
    const Crawl& c = kCrawls[k];
    // The hide comes before the move to the start of the next round and the show after it, so the
    // termite seems to come out anew each time instead of running back.
    termites[k]->runAction(repeatForever(
        sequence(show(), moveTo(0.3f, c.a), moveTo(0.3f, c.b), delay(c.wait), hide(),
                 moveTo(c.backSeconds, c.back))));
  }
  // These places must be set before the hops below are made, because each jump is given the
  // termite's position as read at that moment. The termites at indices 3 and 4 get a place but no
  // motion here.
  for (size_t k = 3; k < kTermites; ++k) termites[k]->setPosition(kTermiteAt[k - 3]);
  // Termites 6 and 8 hop in place (one hop each), 7 swells, 9 and 10 shrink first.
  for (size_t k : {5u, 7u})
    termites[k]->runAction(repeatForever(jumpTo(0.3f, termites[k]->getPosition(), 10.0f, 1)));
  // Index 6 is the seventh termite. It grows while the ninth and tenth shrink, so they swell in
  // turn, each round lasting 0.6 s.
  termites[6]->runAction(repeatForever(sequence(scaleTo(0.3f, 1.1f), scaleTo(0.3f, 0.9f))));
  for (size_t k : {8u, 9u})
    termites[k]->runAction(repeatForever(sequence(scaleTo(0.3f, 0.9f), scaleTo(0.3f, 1.1f))));
}

// The mask keeps the two lowest bits, which gives an index from 0 to 3 for any random number; 7,
// for example, gives 3.
void roomCleanning::jumsSound() { playOnce(kTermiteSqueaks[engine::platformRandom32() & 3]); }

// ---- the shared effects ----

void roomCleanning::setRandom_Sound() { common::playPraise(frame_.praise); }

// Marks progress at a place with one of four random sparkles, a praise clip and a chime. If the
// particle cannot be made, the sounds still play.
void roomCleanning::setParticlesPos(float x, float y) {
  const char* list = kStepSparkles[engine::platformRandom32() & 3];
  if (auto* p = common::spawnParticle(this, list, {x, y}, 1.0f, 5)) p->setDuration(0.9f);
  setRandom_Sound();
  playOnce("pw_Change_Sound.mp3");
}

// Works like setParticlesPos, but with one fixed burst that lasts 0.8 s instead of 0.9 s.
void roomCleanning::completeParticlePos(float x, float y) {
  if (auto* p = common::spawnParticle(this, "pw_Second_completeParticles.plist", {x, y}, 1.0f, 5))
    p->setDuration(0.8f);
  setRandom_Sound();
  playOnce("pw_Change_Sound.mp3");
}

void roomCleanning::toolsComes(float) { playOnce("whoosh.mp3"); }

// One pending whoosh: a new request replaces the pending one, counted from now.
void roomCleanning::requestToolsComes(float delay) {
  // The fixed name is what makes one request replace another. A request for 1.0 s followed by the
  // same request half a second later gives a single whoosh, 1.5 s after the first.
  after("toolsComes", delay, [this] { toolsComes(0.0f); });
}

// Ends the room: the hint hand is hidden so that it no longer points at a task, and the Next
// button is brought from its parked place at x 1200 to kNextAt.
void roomCleanning::setEndParticle(float) {
  common::spawnParticle(this, "Quorvin_Zudaz_Fullscreen.plist", {512, 384}, 1.0f, 5);
  hint_.hide();
  playOnce("cheer_Jollipage_Sparkmiss.mp3");
  topBar_.placeNext(kNextAt);
}

// ---- small shared steps ----

void roomCleanning::keepTouchPoint(Vec2 p) { touchPoint = p; }

// The wait is an action of the layer. Calls do not replace one another, so two of them both run,
// and stopping the layer's actions drops those still waiting.
void roomCleanning::at(float seconds, std::function<void()> fn) {
  runAction(delayed(seconds, call(std::move(fn))));
}

// The mark and the sprite's opacity are kept equal, so both should be changed through here. The
// value has to lie between 0 and 255: 256 would be stored as the mark but become opacity 0 in the
// cast.
void roomCleanning::setMark(engine::Sprite* node, int& mark, int value) {
  mark = value;
  node->setOpacity(uint8_t(value));
}

// The same pairing for parts, with the state shown as a rotation in degrees: state 2 turns the
// sprite by 2 degrees. Rotating such a sprite elsewhere would break the match.
void roomCleanning::setPart(engine::Sprite* node, int& state, int value) {
  state = value;
  node->setRotation(float(value));
}

// While the pop-up grows its state is PopUpOpening, so touch rows that ask for PopUpOpen do not
// match yet. The callback holds a reference to the state, which must therefore outlive the action,
// as a member of this layer does; a local variable would not.
void roomCleanning::zoomIn(engine::Node* popUp, int& state, float seconds) {
  state = PopUpOpening;
  popUp->runAction(sequence(scaleTo(seconds, 1.0f), call([&state] { state = PopUpOpen; })));
}

void roomCleanning::parkHint(Vec2 place) {
  // Hidden first, so the hand is not seen jumping to its new place.
  hint_.hide();
  hint_.placeAt(place);
}

void roomCleanning::bindMarked(common::HeldTool& tool, engine::Sprite* node, int& mark,
                              common::ToolRow row, std::function<void()> pick,
                              std::function<void()> release, engine::Node* head) {
  // The row is a copy, so these changes do not reach the caller's table. A tool either stays where
  // it is let go or snaps back; any other kind of return is turned into a snap, without a sound.
  if (row.back != common::ToolReturn::Stays) row.back = common::ToolReturn::Snap;
  row.backSound = nullptr;
  row.pickBy = -1;
  tool.bind(row, node, nullptr, head);
  // The mark is held by reference and read at the time of the call. The pick callback runs first,
  // so a mark it changes is the one shown. An empty pick is allowed.
  tool.onPick([node, &mark, pick = std::move(pick)] {
    if (pick) pick();
    node->setOpacity(uint8_t(mark));
  });
  // Here the opacity is restored before the callback, so whatever the release then does to the
  // sprite or its mark stands. Unlike pick, release is called without a test and so must not be
  // empty.
  tool.onRelease([node, &mark, release = std::move(release)] {
    node->setOpacity(uint8_t(mark));
    release();
  });
}

// The panel comes in after `wait` (the bar emptied as it starts when asked).
void roomCleanning::barIn(float wait, bool empties) {
  // Nothing happens when there is no panel.
  if (!barPanel()) return;
  // The emptying waits as long as the slide does. With a wait of 0.5 s the old level stays until
  // 0.5 s and is cleared as the panel starts to move.
  if (empties)
    barPanel()->runAction(delayed(wait, call([this] { barPanel_.empty(); })));
  barPanel_.slideIn(wait);
}

void roomCleanning::barOut() { barPanel_.slideOut(); }

// A tool slides into the tray: after `wait` the whoosh, a back-out move in 0.7 s and a grow to
// full size in 0.3 s.
void roomCleanning::bringToolIn(engine::Sprite* tool, Vec2 to, float wait) {
  // The whoosh belongs to the tool's own action, so stopping the tool before the wait is over
  // silences it too. It is separate from the pending whoosh of requestToolsComes, and neither
  // replaces the other.
  tool->runAction(delayed(wait, call([] { playOnce("whoosh.mp3"); }),
                          spawn(easeBackOut(moveTo(0.7f, to)), scaleTo(0.3f, 1.0f))));
}
