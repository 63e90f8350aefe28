/*
 * Runs a play scene in which a ball, a phone and a teddy are repaired, each following its own
 * state variable through a chain of waiting and held steps. Setup puts the sprites on the layer,
 * binds the tools from one table and only then starts listening for touches. A second table pairs
 * a state and a touch phase with a handler, so a touch reaches the toy whose state matches. The
 * toys share one touch lock, tool plate, progress bar and hint hand, and some tool pictures too.
 * The helpers at the end build the recurring moves, sparkles and dust wiping for those handlers.
 */
#include "tollivan/toy_repearing.h"

#include "base/globals.h"
#include "tollivan/TollivanNames.h"
#include "tollivan/toy_parts.h"

using namespace toy;
using T = toy_repearing;

namespace {

// The first hint: the hand bobs at the table ball, out and back 0.5 s each way, shown after 0.2 s.
const common::HintRow kFirstHint{0, common::HintKind::Bob, {138.82f, 162.0f}, {128.0f, 164.4f},
                                 {.move = 0.5f, .back = 0.5f, .showAfter = 0.2f}};

// After the frame's ten praise clips.
constexpr const char* kPreloads[] = {
    "button_touch.mp3", "cheer.mp3", "Claping.mp3", "panel_come.mp3", "tool_fly_back.mp3",
    "coloring_selected.mp3", "pop_up_open.mp3", "close_popup_2.mp3", "button_touch.mp3",
    "towel_use.mp3", "air_pump.mp3", "water_ball_bubble.mp3", "phonering.mp3", "zip_open.mp3",
    "shower_new_1.mp3", "rubbing_soap.mp3", "brush.mp3", "taka_levena.mp3", "marker.mp3",
    "knife_ball_cut.mp3", "cream.mp3", "return_tool.mp3",
};

using common::plateToolRow;
using common::thumbToolRow;
using common::ToolReturn;

}  // namespace

// One plate tool as data, so that bindTools can treat every tool alike. The members are pointers
// to members, resolved against the scene only at binding, which lets the table be constant while
// the sprites are made later.
struct toy_repearing::PlateToolRow {
  common::HeldTool T::*tool;
  common::ToolRow row;
  // Two rows may name the same picture: the ball's towel and the phone's towel both use
  // ball_towel, and both needles use needle_sprite. A change to such a sprite's place, scale or
  // visibility therefore shows in the other toy's step too.
  Sprite* T::*picture;
  Sprite* T::*thumb;  // null: the picture itself waits
  // Separate from having a thumb: the nose has no thumb yet hides the plate, while the tub, the
  // cracked glass and the new display leave it in view.
  bool onPlate;       // its pick hides the plate, its release shows it
  // Start and end of the hand's path. The shower, soap and brush leave it empty because their
  // released function runs in its place.
  Vec2 hint[2];       // the path hint its release re-arms ...
  bool (T::*rearmsWhile)() const = nullptr;  // ... only while this holds (none: always)
  bool tipped = false;               // the hit sprite works at its tip (the row's head offset)
  void (T::*extra)(bool picked) = nullptr;  // the tool's own change at its pick and its release
  void (T::*released)() = nullptr;  // its own release in place of the hint (a fur pass's tool)
};

// A row here only binds a tool. To react to touches the tool also needs its toolPick, toolCarry
// and toolRelease rows in kTouchRows, over the state of the right toy. The shower is one tool for
// two steps: with a count of 2 and a stride of RinseWaits - ShowerWaits, its waiting states are
// ShowerWaits + 0 and ShowerWaits + stride, which is RinseWaits. Changing the order of the states
// in the enum changes that stride, so keep the states around both steps in matching order.
const toy_repearing::PlateToolRow toy_repearing::kPlateTools[] = {
    {&T::ball_towel_, plateToolRow(TowelWaits, kTowelBack, "towel_use.mp3"), &T::ball_towel,
     &T::ball_towel_thumb, true, {{820.28f, 70.8f}, {438.99f, 399.6f}}, &T::nothingRubbed},
    {&T::ball_needle_, plateToolRow(NeedleWaits, kNeedleAt), &T::needle_sprite, &T::needle_thumb,
     true, {{842.82f, 49.2f}, {416.45f, 370.8f}}, nullptr, false, &T::tiltNeedle},
    {&T::pump_, plateToolRow(PumpWaits, kPumpAt), &T::ball_pump, &T::ball_pump_thumb, true,
     {{828.39f, 58.8f}, {598.54f, 343.2f}}},
    {&T::tub_, plateToolRow(TubWaits, kTubThumbAt), &T::ball_tub_thumb, nullptr, false,
     {{813.97f, 40.8f}, {466.03f, 370.8f}}},
    {&T::marker_, thumbToolRow(MarkerWaits), &T::ball_marker, &T::ball_marker_thumb, true,
     {{826.59f, 61.2f}, {391.21f, 379.2f}}, nullptr, false, &T::ringLeak},
    {&T::knife_, plateToolRow(KnifeWaits, kKnifeAt), &T::ball_knife, &T::ball_knife_thumb, true,
     {{848.23f, 61.2f}, {389.41f, 372.0f}}},
    {&T::patch_, plateToolRow(PatchWaits, kPatchAt), &T::ball_patch, &T::ball_patch_thumb, true,
     {{849.13f, 55.2f}, {402.03f, 373.2f}}},
    {&T::ball_tube_, plateToolRow(TubeWaits, kTubeBack), &T::ball_tube, &T::ball_tube_thumb, true,
     {{840.11f, 54.0f}, {442.59f, 456.0f}}},
    {&T::phone_towel_, plateToolRow(PhoneTowelWaits, kTowelBack, "towel_use.mp3"), &T::ball_towel,
     &T::ball_towel_thumb, true, {kPhoneTowelHint[0], kPhoneTowelHint[1]}, &T::nothingRubbed},
    {&T::glass_, plateToolRow(GlassWaits, kDisplayAt), &T::phone_display_crack, nullptr, false,
     {kGlassHint[0], kGlassHint[1]}},
    {&T::display_, plateToolRow(DisplayWaits, kPlateSlotAt), &T::phone_new_display, nullptr, false,
     {kDisplayHint[0], kDisplayHint[1]}},
    {&T::phone_tube_, thumbToolRow(GlueTubeWaits, nullptr, kGlueNozzle), &T::phone_tube,
     &T::phone_tube_thumb, true, {kGlueHint[0], kGlueHint[1]}, &T::noCrackGlued, true},
    {&T::shower_,
     {.waits = ShowerWaits, .stride = RinseWaits - ShowerWaits, .count = 2, .home = kShowerAt,
      .back = ToolReturn::ToPlate, .loop = "shower_new_1.mp3", .headOffset = kShowerTip,
      .pickSound = common::kPlateToolClick},
     &T::teddy_shower, &T::teddy_shower_thumb, true, {}, nullptr, true, nullptr, &T::furToolBack},
    {&T::soap_, plateToolRow(SoapWaits, kPassToolAt, "rubbing_soap.mp3"), &T::teddy_soap,
     &T::teddy_soap_thumb, true, {}, nullptr, false, nullptr, &T::furToolBack},
    {&T::brush_, plateToolRow(BrushWaits, kPassToolAt, "brush.mp3"), &T::teddy_brush,
     &T::teddy_brush_thumb, true, {}, nullptr, false, nullptr, &T::furToolBack},
    {&T::teddy_needle_, plateToolRow(TeddyNeedleWaits, kNeedleAt), &T::needle_sprite,
     &T::needle_thumb, true, {{838.31f, 54.0f}, {419.15f, 235.2f}}},
    {&T::glue_, thumbToolRow(GlueWaits), &T::teddy_glue, &T::teddy_glue_thumb, true,
     {{832.0f, 57.6f}, {471.44f, 426.0f}}},
    {&T::nose_, plateToolRow(NoseWaits, kNoseAt), &T::teddy_nose, nullptr, true,
     {{848.23f, 49.2f}, {467.83f, 427.2f}}},
    {&T::ribbon_, thumbToolRow(RibbonWaits), &T::teddy_ribbon, &T::teddy_ribbon_thumb, true,
     {{838.31f, 58.8f}, {467.83f, 325.2f}}},
};

// ---- the step table: the top bar, the lock, then the ball's, the phone's and the teddy's rows in
// each phase, each over its own toy's state ----
const toy_repearing::TouchRow toy_repearing::kTouchRows[] = {
    on(kAnyStep, Began, &T::touchTopBar),
    on(&T::touchLock_, TouchesLocked, Began, &T::stopWhileLocked),
    on(&T::ball_state_, BallOnTable, Began, &T::openBall),
    toolPick(&T::ball_towel_, &T::ball_state_),
    toolPick(&T::ball_needle_, &T::ball_state_),
    toolPick(&T::pump_, &T::ball_state_),
    on(&T::ball_state_, StrokeWaits, Began, &T::strokePump),
    toolPick(&T::tub_, &T::ball_state_),
    on(&T::ball_state_, LeakTestWaits, Began, &T::startLeakTest),
    on(&T::ball_state_, Bubbling, Began, &T::endLeakTest),
    toolPick(&T::marker_, &T::ball_state_),
    toolPick(&T::knife_, &T::ball_state_),
    toolPick(&T::patch_, &T::ball_state_),
    toolPick(&T::ball_tube_, &T::ball_state_),
    on(&T::ball_state_, PatchedBallWaits, Began, &T::showPatchedBall),
    on(&T::ball_state_, BallDoneWaits, Began, &T::tapBallDone),
    on(&T::phone_state_, PhoneOnTable, Began, &T::openPhone),
    toolPick(&T::phone_towel_, &T::phone_state_),
    toolPick(&T::glass_, &T::phone_state_),
    toolPick(&T::display_, &T::phone_state_),
    on(&T::phone_state_, {CrackedKeyWaits, NewKeyWaits, BrokenDigitWaits, StickerWaits},
       Began, &T::pickPairItem),
    toolPick(&T::phone_tube_, &T::phone_state_),
    on(&T::phone_state_, RingTestWaits, Began, &T::ringPhone),
    on(&T::phone_state_, PhoneDoneWaits, Began, &T::tapPhoneDone),
    on(&T::teddy_state_, TeddyOnTable, Began, &T::openTeddy),
    on(&T::teddy_state_, ZipWaits, Began, &T::unzip),
    on(&T::teddy_state_, StuffingWaits, Began, &T::pullStuffing),
    on(&T::teddy_state_, PlatePieceWaits, Began, &T::pickPieceForPlate),
    toolPick(&T::shower_, &T::teddy_state_),
    toolPick(&T::soap_, &T::teddy_state_),
    toolPick(&T::brush_, &T::teddy_state_),
    on(&T::teddy_state_, RefillWaits, Began, &T::pickPieceForTeddy),
    on(&T::teddy_state_, ZipUpWaits, Began, &T::zipUp),
    toolPick(&T::teddy_needle_, &T::teddy_state_),
    on(&T::teddy_state_, TurnWaits, Began, &T::turnTeddy),
    toolPick(&T::glue_, &T::teddy_state_),
    toolPick(&T::nose_, &T::teddy_state_),
    toolPick(&T::ribbon_, &T::teddy_state_),
    on(&T::teddy_state_, TeddyDoneWaits, Began, &T::tapTeddyDone),

    toolCarry(&T::ball_towel_, &T::ball_state_),
    on(&T::ball_state_, Towelling, Moved, &T::wipeBall),
    toolCarry(&T::ball_needle_, &T::ball_state_),
    on(&T::ball_state_, NeedleHeld, Moved, &T::needleAtTear),
    toolCarry(&T::pump_, &T::ball_state_),
    on(&T::ball_state_, PumpHeld, Moved, &T::pumpAtValve),
    toolCarry(&T::tub_, &T::ball_state_),
    on(&T::ball_state_, TubHeld, Moved, &T::tubAtBall),
    toolCarry(&T::marker_, &T::ball_state_),
    on(&T::ball_state_, MarkerHeld, Moved, &T::markerAtLeak),
    toolCarry(&T::knife_, &T::ball_state_),
    on(&T::ball_state_, KnifeHeld, Moved, &T::knifeAtLine),
    toolCarry(&T::patch_, &T::ball_state_),
    on(&T::ball_state_, PatchHeld, Moved, &T::patchAtCut),
    toolCarry(&T::ball_tube_, &T::ball_state_),
    on(&T::ball_state_, TubeHeld, Moved, &T::tubeAtCream),
    toolCarry(&T::phone_towel_, &T::phone_state_),
    on(&T::phone_state_, PhoneTowelling, Moved, &T::wipePhone),
    toolCarry(&T::glass_, &T::phone_state_),
    on(&T::phone_state_, GlassHeld, Moved, &T::glassAtSlot),
    toolCarry(&T::display_, &T::phone_state_),
    on(&T::phone_state_, DisplayHeld, Moved, &T::displayAtPhone),
    on(&T::phone_state_, {CrackedKeyHeld, NewKeyHeld, BrokenDigitHeld, StickerHeld},
       Moved, &T::carryPairItem),
    toolCarry(&T::phone_tube_, &T::phone_state_),
    on(&T::phone_state_, GlueTubeHeld, Moved, &T::tubeAtCracks),
    on(&T::teddy_state_, PieceToPlate, Moved, &T::carryPieceToPlate),
    toolCarry(&T::shower_, &T::teddy_state_),
    toolCarry(&T::soap_, &T::teddy_state_),
    toolCarry(&T::brush_, &T::teddy_state_),
    on(&T::teddy_state_, {Showering, Soaping, Brushing, Rinsing}, Moved, &T::rubFur),
    on(&T::teddy_state_, PieceToTeddy, Moved, &T::carryPieceToTeddy),
    toolCarry(&T::teddy_needle_, &T::teddy_state_),
    on(&T::teddy_state_, TeddyNeedleHeld, Moved, &T::needleAtSeam),
    toolCarry(&T::glue_, &T::teddy_state_),
    on(&T::teddy_state_, GlueHeld, Moved, &T::glueAtFace),
    toolCarry(&T::nose_, &T::teddy_state_),
    on(&T::teddy_state_, NoseHeld, Moved, &T::noseAtGlue),
    toolCarry(&T::ribbon_, &T::teddy_state_),
    on(&T::teddy_state_, RibbonHeld, Moved, &T::ribbonAtNeck),

    toolRelease(&T::ball_towel_, &T::ball_state_),
    toolRelease(&T::ball_needle_, &T::ball_state_),
    toolRelease(&T::pump_, &T::ball_state_),
    toolRelease(&T::tub_, &T::ball_state_),
    toolRelease(&T::marker_, &T::ball_state_),
    toolRelease(&T::knife_, &T::ball_state_),
    toolRelease(&T::patch_, &T::ball_state_),
    toolRelease(&T::ball_tube_, &T::ball_state_),
    toolRelease(&T::phone_towel_, &T::phone_state_),
    toolRelease(&T::glass_, &T::phone_state_),
    toolRelease(&T::display_, &T::phone_state_),
    on(&T::phone_state_, {CrackedKeyHeld, NewKeyHeld, BrokenDigitHeld, StickerHeld},
       Ended, &T::releasePairItem),
    toolRelease(&T::phone_tube_, &T::phone_state_),
    on(&T::teddy_state_, PieceToPlate, Ended, &T::releasePieceToPlate),
    toolRelease(&T::shower_, &T::teddy_state_),
    toolRelease(&T::soap_, &T::teddy_state_),
    toolRelease(&T::brush_, &T::teddy_state_),
    on(&T::teddy_state_, PieceToTeddy, Ended, &T::releasePieceToTeddy),
    toolRelease(&T::teddy_needle_, &T::teddy_state_),
    toolRelease(&T::glue_, &T::teddy_state_),
    toolRelease(&T::nose_, &T::teddy_state_),
    toolRelease(&T::ribbon_, &T::teddy_state_),
};

engine::Scene* toy_repearing::createScene() { return common::makeActivityScene<toy_repearing>(); }

// Returns false at once if the base layer fails, before anything is built. After that the order
// matters: the builders fill the sprite members, bindTools reads them, and touches are connected
// last, so no handler can meet a tool that is not yet bound.
bool toy_repearing::init() {
  if (!Layer::init()) return false;
  beginTollivan({.frame = common::frames::tollivanAt(kHome, kMore, &kNext, kIconAd),
                 .nextLevel = kNextLevel,
                 .rows = kTouchRows,
                 .preloads = kPreloads,
                 .preloadsPraise = true,
                 .tag = kTag});
  // Only the ball can be opened at first. The phone and the teddy start in kLocked, which no touch
  // row names, so their table rows stay silent until their state is changed to PhoneOnTable or
  // TeddyOnTable.
  ball_state_ = BallOnTable;
  phone_state_ = kLocked;
  teddy_state_ = kLocked;

  buildTable();
  buildBallCloseUp();
  buildPlateAndBar();
  buildBallTools();
  buildPhone();
  buildTeddy();
  // A hidden helper sprite that marks the working point of tools held by their body but used at
  // their tip. It must exist before bindTools, which hands it to the tipped rows: the phone's glue
  // tube and the shower.
  hit_sprite = add("CloseNormal.png", {905.92f, 66.0f}, 1.0f, false);
  hit_sprite->setLocalZOrder(50);
  buildFrame();
  bindTools();
  listenToTouchesAndKeys();
  return true;
}

// Every tool waits on the plate over its toy's state: a pick takes the lock, a release re-arms
// its path hint (a rubbing tool's only while nothing is rubbed yet) and frees the lock.
void toy_repearing::bindTools() {
  // Taken by reference on purpose: the callbacks below keep the address of the row and use it long
  // after this loop. The table is static, so the address stays good; a copy made in the loop would
  // be gone by the first pick.
  for (const PlateToolRow& row : kPlateTools) {
    common::HeldTool& tool = this->*row.tool;
    // Null stands for "does not take part" in the last three arguments: no thumb, no plate to
    // hide, no separate hit sprite.
    tool.bindOnPlate(row.row, this->*row.picture, row.thumb ? this->*row.thumb : nullptr,
                     row.onPlate ? tool_plate : nullptr, row.tipped ? hit_sprite : nullptr);
    // The lock row in kTouchRows is listed for Began only, so the lock taken here holds back new
    // touches while the held tool still gets its Moved and Ended rows.
    tool.onPick([this, &row] {
      if (row.extra) (this->*row.extra)(true);
      lockTouches();
    });
    // The tool's own change is undone first, for example the needle's tilt. Then exactly one of
    // two endings runs: the row's released function, or toolBack with the hint. A row that takes
    // the first must see to the lock itself, since toolBack is skipped.
    tool.onRelease([this, &row] {
      if (row.extra) (this->*row.extra)(false);
      if (row.released)
        (this->*row.released)();
      else
        toolBack(row.hint, !row.rearmsWhile || (this->*row.rearmsWhile)());
    });
  }
  // The target lists are read here, so the builders must have filled them already. Each pass is
  // tied to the tube that does the work.
  creaming_.bind({}, {ball_cream_targets.begin(), ball_cream_targets.end()}, nullptr, &ball_tube_);
  glueing_.bind({}, {phone_cracks.begin(), phone_cracks.end()}, nullptr, &phone_tube_);
}

// ---- building ----

Sprite* toy_repearing::add(const char* image, Vec2 at, float scale, bool visible) {
  // A picture that cannot be made gives null, which is passed on to the caller; visibility is set
  // only on a real sprite.
  Sprite* sprite = common::addSprite(this, image, at, 0, scale);
  if (sprite) sprite->setVisible(visible);
  return sprite;
}

// The clean pictures lie hidden at the same places as the dirty ones, so a repaired toy can be
// swapped in without moving anything. The popup panel starts at scale 0, present but not to be
// seen until it is scaled up.
void toy_repearing::buildTable() {
  background = add("teddy_fixing_view_bg.png", kCentre);
  boy_character = engine::SkeletonNode::createWithJsonFile("toy-fixing-boy.json",
                                                           "toy-fixing-boy.atlas", 1.0f);
  boy_character->setPosition({474.14f, 170.4f});
  // Plays the looping animation at a fifth of its speed: one second of it lasts five on screen.
  boy_character->setTimeScale(0.2f);
  boy_character->setAnimation(0, "toy-fixing-boy-happy", true);
  addChild(boy_character, 0);
  ball_table_sprite = add("small-ball_.png", kBallAt);
  phone_table_sprite = add("small-phone_.png", kPhoneAt);
  teddy_table_sprite = add("small-teddy_.png", kTeddyAt);
  ball_clean_sprite = add("clean_ball.png", kBallAt, 1.0f, false);
  phone_clean_sprite = add("clean_phone.png", kPhoneAt, 1.0f, false);
  teddy_clean_sprite = add("clean_teddy.png", kTeddyAt, 1.0f, false);
  popup_backdrop = add("black_bg.png", kCentre, 1.0f, false);
  popup_panel = add("XV_panel.png", kCentre, 0.0f);
}

void toy_repearing::buildPlateAndBar() {
  tool_plate = add("thum_tool_plate.png", kPlateParked);
  // The plate's keeper takes the sprite pointer now, so the sprite has to be created on the line
  // before.
  plate_ = {tool_plate, kPlateParked};
  stage_bar.build(this, common::tollivanBarPanel(398.8f));
}

void toy_repearing::buildFrame() {
  buildTopBar();
  placeIconAdCorner();
  hint_.build(this, {.image = "Handpuppy.png", .at = kFirstHint.from, .z = 50});
  // The same row gives the hand its place above and its motion here; from x 138.82 to 128.0 it
  // bobs about 11 units to the left and 2.4 up.
  hint_.show(kFirstHint);
}

// ---- shared pieces ----

void toy_repearing::toolBack(const Vec2 (&hint)[2], bool rearm) {
  // The hint is handed over even when rearm is false; the flag decides whether it is to come back.
  releaseHint(hint[0], hint[1], rearm);
  // Touches return 0.6 s after the release, not with it, so the next pick cannot begin in the same
  // instant.
  touchManageAfter(0.6f);
}

// Does one move's worth of towel rubbing and returns true once every spot is done. The count
// belongs to the caller and grows across calls, so it must be 0 when a stage starts. With an empty
// list and a count of 0 the result is true at once. A further call after the end would return true
// again, so the caller should leave the wiping state on the first true.
bool toy_repearing::wipeDust(std::span<Sprite* const> spots, float share, int& count,
                             const common::LoopSound& rub) {
  common::forEachRubbed(
      common::rubSpots(ball_towel, spots, {.step = -1, .share = share}, stage_bar.bar()),
      [&](size_t) { rub.resume(); },
      [&](size_t spot) {
        // Counts finished spots, not rubs: with five spots the stage ends on the call that brings
        // this to 5.
        ++count;
        // The rubbing sound stops when a spot is finished and starts again with the next rub,
        // leaving room for the reward sound.
        rub.pause();
        sparkle("okicon.plist", spots[spot]->getPosition());
        playOnce("coloring_selected.mp3");
        appreciateAfter(0.1f);
      });
  if (count != int(spots.size())) return false;
  // Gives the whole set one final opacity, whatever value the last rub left on each spot.
  for (Sprite* spot : spots) spot->setOpacity(RubbedAway);
  return true;
}

// Only describes the moves; nothing happens until the caller runs the list. The caller picks the
// plate's x, while y stays at the parked height, so the plate slides in level. All three entries
// carry the same 1.5 s to keep plate, thumb and towel together.
std::vector<common::NodeMove> toy_repearing::towelOntoPlate(float plateX) {
  return {{{tool_plate}, common::plateIn({plateX, kPlateParked.y}), 1.5f},
          {{ball_towel_thumb}, common::ontoPlate(kTowelThumbAt), 1.5f},
          {{ball_towel}, common::ontoPlate(kTowelAt), 1.5f}};
}

// Unlike towelOntoPlate this acts at once as well: the bar and the plate change during the call,
// and only the towel, thumb and plate moves wait in the returned list. Call it once, at the end of
// the wiping.
std::vector<common::NodeMove> toy_repearing::towelLeaves() {
  // Fills the bar to the end first, so it leaves full whatever the rubs had added up to.
  stage_bar.bar()->setPercentage(100.0f);
  stage_bar.slideOutAndEmpty(1.0f, "tool_fly_back.mp3");
  // The towel's pick hid the plate, and the wiping ends with the towel still in hand, so the plate
  // must be shown before it can be seen sliding. It goes out at 2.0 s and comes back at 3.0 s for
  // the next tool.
  plate_.show();
  return {{{ball_towel}, common::toolOffPlate(kTowelBack, {1500.0f, 103.2f}), 0.5f},
          {{ball_towel_thumb}, common::thumbOffPlate(1.0f, {1500.0f, 91.2f}), 1.0f},
          {{tool_plate}, common::plateOut(kPlateParked), 2.0f},
          {{tool_plate}, common::plateIn(kPlateAt), 3.0f}};
}

void toy_repearing::sparkle(const char* plist, Vec2 at) {
  if (engine::ParticleSystem* system = common::spawnParticle(this, plist, at, 1.0f, 10))
    system->setDuration(0.5f);
}

void toy_repearing::flash(Vec2 at, float wait, const char* plist) {
  engine::ParticleSystem* system = common::spawnParticle(this, plist, at, 1.0f, 10);
  if (!system) return;
  // Endless, so that it still emits when it is shown.
  system->setDuration(engine::ParticleSystem::kDurationInfinity);
  // Hidden before the action starts, or the effect would be seen during the wait.
  system->setVisible(false);
  system->runAction(delayed(wait, show(), delay(0.5f), hide()));
}

// Moves a tool by itself along a path, then home and off screen, as one sequence. It takes 1.4 s
// plus points times each: four points at 0.3 s hide the tool at 2.1 s and end at 2.6 s. The path
// must hold at least that many points, but is read only during this call. With 0 points the tool
// goes from start to home.
void toy_repearing::followPath(Node* tool, Vec2 start, const Vec2* path, int points, float each,
                               Vec2 home, Vec2 parked) {
  tool->setPosition(start);
  std::vector<engine::ActionPtr> steps{delay(0.2f)};
  for (int k = 0; k < points; ++k) steps.push_back(moveTo(each, path[k]));
  steps.push_back(delay(0.2f));
  steps.push_back(moveTo(0.5f, home));
  // Hidden before the last move so the trip to the parking place is not seen. The tool stays
  // hidden afterwards and must be shown before its next use.
  steps.push_back(hide());
  steps.push_back(moveTo(0.5f, parked));
  tool->runAction(sequence(std::move(steps)));
}

// Move and scaling run side by side, so the whole change takes 1 s, not 2.
void toy_repearing::bringCloseUp(Node* node, Vec2 to, float scale) {
  node->runAction(spawn(moveTo(1.0f, to), scaleTo(1.0f, scale)));
}

// The reverse of bringCloseUp. The node ends at scale 0 but is not hidden or removed, so bringing
// it back means scaling it up again; showing it is not enough.
void toy_repearing::shrinkOnto(Node* node, Vec2 to) {
  node->runAction(spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, to)));
}
