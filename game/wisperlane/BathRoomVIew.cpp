/*
 * Runs the bathroom as a chain of stages, from dust piles dragged into a bin, through five tools
 * that clear dirt, to a lamp repair, a shop purchase and the restyling of four items. toolsComes
 * brings a stage in and sets task_, which together with the tool and cracked bulb states decides
 * which touch row answers. When a stage's dirt is gone, its ending flies the tool home, slides it
 * out and brings the next stage through timed actions. Sprites are kept in table_ by entry number,
 * and state changes are also written as sprite opacities, so the two must move together.
 */
#include "wisperlane/BathRoomVIew.h"

#include <string>
#include <tuple>
#include <vector>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "wisperlane/BathRoomRows.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

using B = BathRoomVIew;
using namespace bathroom;

// A touch's rows by the room's task. A task that moves on lets the next task's row answer the
// same touch (the pop-up opened, its cracked bulb then waits for its own tap).
const B::TouchRow B::kTouchRows[] = {
    on(&B::task_, Binning, Began, &B::takeDustPile),
    toolPick(&B::trayTool_, &B::toolState_),
    on(&B::task_, LampWaits, Began, &B::openLampPopUp),
    on(&B::crackedBulb_, Ready, Began, &B::knockOutCrackedBulb),
    on(&B::task_, Restyling, Began, &B::openOrChoosePanel),
    on(&B::task_, Binning, Moved, &B::dragPile),
    toolCarry(&B::trayTool_, &B::toolState_),
    on(&B::task_, {Mopping, Scrubbing, Dusting, Webbing}, Moved, &B::rub),
    on(&B::task_, Spraying, Moved, &B::sprayWithCleaner),
    on(&B::task_, NewBulbIn, Moved, &B::fitNewBulb),
    on(&B::task_, Binning, Ended, &B::releasePile),
    toolRelease(&B::trayTool_, &B::toolState_),
};

engine::Scene* B::createScene() { return common::makeActivityScene<B>(); }

bool B::init() {
  if (!Layer::init()) return false;
  wisperlane::SceneRow row;
  row.startLog = "BathRoomCleaning";
  row.coinsToGive = kCoinsToGive;
  row.iconFrameAt = {75.0f, 672.0f};
  row.iconAdAt = {75.0f, 682.0f};
  overlays_ = wisperlane::beginScene(this, row, HandBath, coin_BathActivity);
  buildRoom();
  // The first stage is delayed, and buildTrayNodes below must have run before it fires, because
  // the slide-in uses the collider, the arrows and the drag hand made there.
  runAction(common::delayed(kToolsFirstAfter, call([this] { toolsComes(DustBin); })));
  buildTrayNodes();
  touchRows_ = kTouchRows;
  cancelReleases_ = true;
  listenToTouchesAndKeys();
  wisperlane::finishScene(this);
  return true;
}

// ---- building ----

engine::Sprite* B::put(int e, const std::string& image, Vec2 at, int opacity, engine::Node* parent) {
  // Without a parent the sprite goes on the room itself. Later code finds it by its entry number
  // e, so putting the same e twice would drop the first sprite from the table.
  engine::Sprite* s = common::addSprite(parent ? parent : this, image, at);
  s->setOpacity(uint8_t(opacity));
  table_[size_t(e)] = s;
  return s;
}

engine::ParticleSystem* B::addEffect(const char* plist, Vec2 at) {
  // The spawn can give null, which is passed on, so code that shows or hides an effect tests the
  // pointer first. The endless duration lets one system be reused by switching its visibility.
  engine::ParticleSystem* p = common::spawnParticle(this, plist, at, 1.0f, 0);
  if (!p) return nullptr;
  p->setDuration(engine::ParticleSystem::kDurationInfinity);
  p->setVisible(false);
  return p;
}

// Siblings of equal z draw in the order they are added, so the order of these calls is the
// layering of the room.
void B::buildRoom() {
  background_ = common::addSprite(this, "J_BATH_bg.png", kCentre);
  put(Mirror, "J_BATH1_default_mirror_use.png", {70.31f, 445.2f}, Locked);
  put(Lamp, "broken_lamp.png", {489.46f, 685.2f}, Locked);
  put(Hanky, "J_BATH1_default_hanky_use.png", {228.96f, 368.4f}, Locked);
  put(Frame, "J_BATH_default_frame_use.png", {958.20f, 510.0f}, Locked);
  // The three bought items stand hidden at half size until update() sees the payment and shows
  // them.
  for (auto [e, n, at] : {std::tuple{Buy5, 5, Vec2(732.85f, 439.2f)},
                          std::tuple{Buy4, 4, Vec2(735.55f, 348.0f)},
                          std::tuple{Buy2, 2, Vec2(731.04f, 258.0f)}}) {
    engine::Sprite* item = put(e, common::numbered("J_BATH_buy_%d.png", n), at, Locked);
    item->setVisible(false);
    item->setScale(0.5f);
  }
  auto dirtFamily = [this](const DirtRow& row) {
    // Dirt numbers run from 1 while places is indexed from 0: pile 1 is stored at PileBase + 1 and
    // stands at places[0], (536.34, 212.4). Rows with fewer than five pieces leave the rest of
    // places unused, so count is the bound.
    for (int k = 1; k <= row.count; ++k)
      put(row.base + k, common::numbered(row.image, k), row.places[size_t(k - 1)], row.opacity);
  };
  // Later stages are added first, so their dirt lies behind that of earlier stages.
  dirtFamily(dirtRow(SpiderTool));
  dirtFamily(dirtRow(Duster));
  dirtFamily(dirtRow(Cleaner));
  dirtFamily(dirtRow(Brush));
  dirtFamily(dirtRow(Mop));
  // The bin's back goes in before the piles and its front after them, so a binned pile drops
  // between the two. Each tool starts kParkShift to the left of its working place, the same
  // distance trayToolComes slides it right.
  put(BinBack, "J_BATH_dust_bin_back.png", kBinAt + kWaitShift);
  dirtFamily(dirtRow(DustBin));
  pile(5)->setScale(0.7f);
  put(BinFront, "J_BATH_dust_bin_front.png", kBinAt + kWaitShift);
  put(MopTool, "J_BATH_mop_use_bath_view.png", kMopAt + kWaitShift)->setAnchorPoint({0.37f, 0.8f});
  dustCloud_ = addEffect("DustParticle.plist", {417.35f, 63.6f});
  put(BrushTool, "J_brush.png", kBrushAt + kWaitShift)->setAnchorPoint({0.8f, 0.8f});
  perfumeMist_ = addEffect("Perfume.plist", {276.0f, 717.52f});
  put(CleanerTool, "J_BATH_toilet_cleaner_use.png", kCleanerAt + kWaitShift)
      ->setAnchorPoint({0.5f, 0.4f});
  put(DusterTool, "dust tool.png", kDusterAt + kWaitShift)->setAnchorPoint({0.5f, 0.4f});
  netSparkle_ = addEffect("netParticle.plist", {276.0f, 717.52f});
  put(SpiderToolEntry, "J_BATH_remove_spider_tool_use.png", kSpiderAt + kWaitShift)
      ->setAnchorPoint({0.2f, 0.2f});
  // The dimmer is added after the room's sprites and before the pop-up, so it darkens the room but
  // not the pop-up.
  put(Dimmer, "J_popup_back.png", kCentre, 0);
  buildPopUp();
  buildThumbs();
}

void B::buildPopUp() {
  // The pop-up waits to the side at scale 0; openLampPopUp moves it to the origin before growing
  // it.
  popUp_ = engine::Layer::create();
  popUp_->setPosition(kPopUpWait);
  popUp_->setScale(0.0f);
  addChild(popUp_);
  put(Board, "J_BATH_popup2.png", {511.10f, 458.4f}, Waiting, popUp_);
  put(Shelf, "J_BATH_panel.png", {505.69f, 88.8f}, Waiting, popUp_);
  put(BackLamp, "J_BATH_back_lamp_popup.png", {525.52f, 451.2f}, 255, popUp_);
  // Both bulbs are added between the lamp's back and front so that they appear to sit inside it.
  // The bulb tray comes last and covers the new bulb's resting place.
  put(CrackedBulb, "J_BATH_crack_bulb_popup.png", {530.93f, 457.2f}, NotReached, popUp_);
  put(NewBulb, "J_BATH_repair_bulb_popup.png", kTrayDownAt, 255, popUp_)->setVisible(false);
  put(FrontLamp, "J_BATH_front_lamp_popup.png", {527.32f, 562.8f}, 255, popUp_);
  put(BulbTray, "J_BATH_bulb_panel_.png", kTrayDownAt, 255, popUp_)->setVisible(false);
}

// Interleaved by number: lamp 1, mirror 1, hanky 1, frame 1, lamp 2, ...
void B::buildThumbs() {
  for (int n = 1; n <= 5; ++n)
    for (int panel : {LampPanel, MirrorPanel, HankyPanel, FramePanel}) {
      const PanelRow& row = kPanels[panel];
      // Thumbs lie at their panel's home at scale 0, folded away until the panel opens.
      put(row.thumbBase + n, common::numbered(row.thumbImage, n), row.home)->setScale(0.0f);
    }
  // This has to follow the loops, since it takes the thumb and item pointers out of table_.
  bindPanel();
}

void B::buildTrayNodes() {
  stageBar_.build(this, wisperlane::trayBarPanel(kBarAt + kWaitShift));
  toolCollider_ = common::addSprite(this, "A_dummy_dot.png", kToolColliderAt, 0, {0.5f, 0.5f}, false);
  // One collider serves two steps: finishRubStage lays it over the lamp as a tap target, then
  // newBulbComes moves it to the socket as the place the new bulb must meet.
  lampCollider_ =
      common::addSprite(this, "A_dummy_dot.png", kLampColliderWait, 0, {0.5f, 0.5f}, false);
  lampCollider_->setOpacity(Waiting);
  lampCollider_->setScale(4.0f);
  dragHand_ = common::addSprite(this, "A_Hand_Indication.png", kDragHandAt, kOverlayZ, {0.5f, 0.5f},
                                false);
  dragHand_->setScale(0.5f);
  tapHand_.buildPulsing(this, {.image = "A_Hand_Indication.png", .at = kTapHandAt, .rotation = 0.0f,
                               .z = kOverlayZ});
  // The arrows pulse from the start even while hidden, so showing or hiding one later needs no
  // action to be started or stopped.
  for (int k = 1; k <= 10; ++k) {
    engine::Sprite* a = put(ArrowBase + k, "arrow.png", {});
    a->setVisible(false);
    a->runAction(pulseForever(1.1f));
  }
  tray_.setDragHand(dragHand_);
  // The ten arrows are handed over as one span, so their entries must stay consecutive in table_.
  tray_.setArrows(std::span<engine::Sprite* const>(&table_[ArrowBase + 1], 10));
}

engine::Sprite* B::toolOf(int stage) const {
  // Stages run from 1 to 6 and index kTrayTools from 0; any other number gives null instead of
  // reading outside the table.
  if (stage < DustBin || stage > SpiderTool) return nullptr;
  return entry(kTrayTools[stage - 1].tool);
}
engine::Sprite* B::dirt(int stage, int k) const { return entry(dirtRow(stage).base + k); }
int B::dirtCount(int stage) { return dirtRow(stage).count; }
bool B::cleared(int stage, int k) const { return cleared_[size_t(dirtRow(stage).base + k)]; }
void B::markCleared(int stage, int k) {
  // cleared_ shares its numbering with table_. showUnfinishedArrows reads this flag so that a
  // finished piece does not get its arrow back after a release.
  cleared_[size_t(dirtRow(stage).base + k)] = true;
  dirt(stage, k)->setRotation(1.0f);  // the dumps show a cleared piece turned by a degree
}
// Panel numbers here index kPanels from 0, while panel_ and its callbacks count from 1, which is
// why the callbacks read kPanels[c - 1].
engine::Sprite* B::changeItem(int panel) const { return entry(kPanels[panel].item); }
engine::Sprite* B::thumb(int panel, int n) const { return entry(kPanels[panel].thumbBase + n); }
Vec2 B::slot(int panel, int n) { return kPanels[panel].slots[size_t(n - 1)]; }

// ---- the tray ----

// What each stage brings in: a tray tool, the new bulb, the arrows on the change items.
const B::Comes B::kComes[] = {
    {DustBin, &B::trayToolComes}, {Mop, &B::trayToolComes},    {Brush, &B::trayToolComes},
    {Cleaner, &B::trayToolComes}, {Duster, &B::trayToolComes}, {SpiderTool, &B::trayToolComes},
    {LampRepair, &B::newBulbComes}, {Restyle, &B::restyleArrowsCome},
};

void B::toolsComes(int n) {
  // A stage number without a row in kComes does nothing.
  for (const Comes& row : kComes)
    if (row.stage == n) return (this->*row.comes)(n);
}

// The stage's tool and its partner, as the tray slides them.
std::array<engine::Node*, 2> B::trayParts(int n) const {
  const TrayTool& tool = kTrayTools[n - 1];
  return {entry(tool.tool), tool.partner == kNoPart ? nullptr : entry(tool.partner)};
}

void B::trayToolComes(int n) {
  // The task changes before the slide starts, so touches already go to the new stage while its
  // tool is still moving in.
  task_ = n;
  // In the bin stage the finger holds piles, not the tool, so there is no held tool to bind.
  if (n != DustBin) bindTrayTool(n);
  const ComesRow& row = kComesRows[n - 1];
  // pathStart is more than the start of the hint hand's path: flyHome and the stage endings also
  // send the tool there. Changing it in kComesRows moves the tool's resting place too.
  tray_.pathStart = row.pathStart;
  tray_.pathEnd = row.pathEnd;
  // Without a colliderAt the collider stays where the last stage left it until the new tool
  // carries it along.
  if (row.colliderAt) toolCollider_->setPosition(*row.colliderAt);
  if (row.stopsFirst) toolOf(n)->stopAllActions();
  wisperlane::ToolTray::slide({trayParts(n), {wisperlane::ToolTray::kParkShift, 0.0f}, 1.0f,
                               wisperlane::TrayEase::BackIn},
                              [this, n, &row] {
                                // The arrows appear when the slide has landed. For puddle 1 at
                                // (109.97, 128.4) the mop's offset of 20 puts the arrow at
                                // (109.97, 148.4).
                                for (int k = 1; k <= dirtCount(n); ++k) {
                                  engine::Sprite* s = dirt(n, k);
                                  tray_.showArrow(k, s->getPosition() + Vec2(0, row.arrowOffsetY));
                                  if (!row.dirtPulses) continue;
                                  // Piles join the draggable list here, so none can be taken
                                  // before the bin has arrived. They are added in order, which
                                  // makes list index i stand for pile i + 1.
                                  piles_.add(s, kPilePlaces[size_t(k - 1)]);
                                  showPile(size_t(k - 1));
                                  s->runAction(pulseForever(0.95f));
                                }
                                handRun();
                                handAction(row.handDirection);
                              });
}

void B::newBulbComes(int) {
  task_ = NewBulbIn;
  bindNewBulb();
  // As with the tray tools, this is also where a released bulb flies back to.
  tray_.pathStart = {522.82f, 138.0f};
  tray_.pathEnd = {535.44f, 469.2f};
  lampCollider_->setPosition(kSocketAt);
  // The tray is shown but the bulb itself stays hidden; it appears when it is picked.
  entry(BulbTray)->setVisible(true);
  entry(NewBulb)->stopAllActions();
  entry(BulbTray)->stopAllActions();
  std::array<engine::Node*, 2> parts{entry(NewBulb), entry(BulbTray)};
  wisperlane::ToolTray::slide({parts, {0.0f, wisperlane::ToolTray::kParkShift}, 1.0f,
                               wisperlane::TrayEase::BackIn},
                              [this] { handAction(1); });
}

void B::restyleArrowsCome(int) {
  task_ = Restyling;
  // Arrow numbers must match the arrow field in kPanels, which the opened callback uses to hide
  // them. That field is needed because the rows are not in arrow order: hanky comes second with
  // arrow 3, mirror third with arrow 2.
  tray_.showArrow(1, changeItem(LampPanel)->getPosition() + Vec2(0, 20));
  tray_.showArrow(2, changeItem(MirrorPanel)->getPosition() + Vec2(30, 20));
  tray_.showArrow(3, changeItem(HankyPanel)->getPosition() + Vec2(0, 20));
  tray_.showArrow(4, changeItem(FramePanel)->getPosition() + Vec2(-30, 20));
  handRun();
}

void B::toolsGoes(int n) {
  // The rows are indexed by n - 1, so numbers outside the six tray stages must stop here.
  if (n < DustBin || n > SpiderTool) return;
  const GoesRow& row = kGoesRows[n - 1];
  if (row.stopsFirst) toolOf(n)->stopAllActions();
  // The shift undoes the one of the slide-in and is relative, so the tool should already be back
  // at its home place when this is called.
  wisperlane::ToolTray::slide(
      {trayParts(n), {-wisperlane::ToolTray::kParkShift, 0.0f}, row.seconds, row.ease}, nullptr,
      row.sound);
}

void B::progressBar(int mode) {
  // A mode that matches none of the three, such as NoBar, leaves the bar where it is.
  if (mode == BarInLeft) stageBar_.slideInTo(kBarInLeft);
  if (mode == BarInRight) stageBar_.slideInTo(kBarInRight);
  if (mode == BarOut) stageBar_.slideOutTo(kBarOut);
}

void B::award(Vec2 from) {
  if (overlays_.coin) overlays_.coin->Coin_Add(from);
}

void B::handAction(int direction) { tray_.handAction(direction); }
void B::handRun() { tray_.handRun(); }
void B::randomSound() { wisperlane::ToolTray::praise(app_cnt); }

void B::ParticleCallTools(int n) {
  engine::ParticleSystem* p = wisperlane::ToolTray::sparkle(this, n);
  // Sparkle 2 is remembered because its callers move it to the right spot after it has been made.
  if (n == 2 && p) toolSparkle2_ = p;
}

// A praise clip with the second sparkle placed at `at`.
void B::praiseAt(Vec2 at) {
  ParticleCallTools(2);
  randomSound();
  if (toolSparkle2_) toolSparkle2_->setPosition(at);
}

// The payment poll, on from the shop step until it sees the payment.
void B::update(float) {
  engine::log("Updaye Callll");
  // Until the payment arrives each update ends here. The reward below runs once, because the same
  // call then unschedules the update.
  if (!wisperlane::paymentArrived()) return;
  praiseAt(kBoughtSparkleAt);
  for (int e : {Buy2, Buy4, Buy5}) entry(e)->setVisible(true);
  // The items become choosable half a second after the praise, together with their arrows.
  runAction(common::delayed(0.5f, call([this] {
                              showChoices(Choosable);
                              toolsComes(Restyle);
                            })));
  polling_ = false;
  unscheduleUpdate();
}

// ---- touch began ----

void B::takeDustPile(Vec2 point) {
  const int i = piles_.pickFirstAt(point);
  if (i < 0) return;
  engine::Sprite* p = pile(i + 1);
  common::playOnce("button_touch.mp3");
  showPile(size_t(i));
  p->stopAllActions();  // its pulse, or its way home after a release
  tray_.stopHand();
  // The pulse scales between 0.95 and 1, so the smaller fifth pile has to be set back to its own
  // size when taken.
  if (i + 1 == 5) p->setScale(0.7f);
  arrow(i + 1)->setVisible(false);
}

// The stage's tool comes in: it waits for the finger from the start of its slide.
void B::bindTrayTool(int stage) {
  trayTool_.bind(trayToolRow(stage), toolOf(stage));
  // The last tool's companions are dropped before this stage's collider and effect are attached
  // with their own offsets.
  trayTool_.dropBeside();
  if (const RubbingRow* row = rubbingRow(stage)) {
    trayTool_.carriesBeside(toolCollider_, row->colliderOffset);
    trayTool_.carriesBeside(effectOf(row->effect), row->effectOffset);
  } else if (stage == Cleaner) {
    // The cleaner has no row in kRubbingRows, so its offsets stand here. Its contact test is bound
    // once as it comes in, with no bar and no loop, whereas the rubbing stages bind theirs at each
    // pick.
    trayTool_.carriesBeside(toolCollider_, {-30.0f, 100.0f});
    trayTool_.carriesBeside(perfumeMist_, {-50.0f, 120.0f});
    rubStage_.bind({}, dirtsOf(Cleaner), nullptr, toolCollider_, nullptr);
  }
  trayTool_.onPick([this, stage] { trayToolTaken(stage); });
  trayTool_.onRelease([this, stage] { trayToolLetGo(stage); });
  // This writes the opacity of the bound node, so it has to come after the bind.
  setToolState(ToolWaits);
}

void B::setToolState(int state) {
  // Indexed by the tool state, so a new state needs its mark here at the same position. Two states
  // may share one mark, so the state cannot be read back from the opacity.
  static constexpr int kMarks[] = {Ready, Ready, Held, Finished, Finished};
  toolState_ = state;
  trayTool_.node()->setOpacity(uint8_t(kMarks[state]));
}

// Shown as it is taken off its tray, hidden and the tray full again once it is home.
void B::bindNewBulb() {
  engine::Sprite* bulb = entry(NewBulb);
  trayTool_.bind(kNewBulbRow, bulb, entry(BulbTray));
  trayTool_.dropBeside();
  trayTool_.onPick([this] {
    tray_.stopHand();
    // The bulb borrows the brush's sound slot; its release and fitNewBulb must stop that same
    // slot.
    rubSounds_[BrushSound].start("rubbing_soap.mp3", true);
    setToolState(ToolHeld);
    entry(BulbTray)->setOpacity(0);
  });
  trayTool_.onRelease([this, bulb] {
    setToolState(ToolWaits);
    rubSounds_[BrushSound].stop();
    // A new pick during this flight stops it along with its ending, so the bulb is not hidden
    // while the finger holds it.
    bulb->runAction(flyHome([this, bulb] {
      handAction(1);
      bulb->setVisible(false);
      entry(BulbTray)->setOpacity(Ready);
    }));
  });
  setToolState(ToolWaits);
}

void B::trayToolTaken(int stage) {
  const PickRow& row = pickRow(stage);
  tray_.stopHand();
  setToolState(ToolHeld);
  // The old loop stops before the new one starts, so no paused loop is left for good.
  rubSounds_[size_t(row.slot)].start(row.rubSound, true);
  // The bar slides in at the first pick of a stage; barShown_ keeps later picks of the same tool
  // from sliding it again.
  if (row.barMode != NoBar && !barShown_[size_t(row.stage)]) {
    progressBar(row.barMode);
    barShown_[size_t(row.stage)] = true;
  }
  // The rub is bound afresh at each pick, but the count of finished pieces lives in doneCounts_
  // and so survives a release.
  if (const RubbingRow* rubbing = rubbingRow(row.stage)) bindRub(*rubbing);
}

void B::openLampPopUp(Vec2 point) {
  if (!common::hits(lampCollider_, point)) return;
  tapHand_.conceal();
  // Moving the task on at once keeps a second tap from opening the pop-up again.
  task_ = CrackedBulbOut;
  popUp_->setPosition({0.0f, 0.0f});
  // The dimmer starts to fade at 0.1 s, the pop-up grows from 0.5 s to 1.2 s, and at 1.7 s the
  // cracked bulb turns Ready, which is what lets its touch row answer.
  popUp_->runAction(sequence(
      delay(0.1f), call([this] { entry(Dimmer)->runAction(fadeTo(0.5f, 255)); }), delay(0.4f),
      spawn(scaleTo(0.7f, 1.0f), sound("pop_up_open.mp3")), delay(0.5f), call([this] {
        tapHand_.pointAt(kCrackedHintAt);
        markCrackedBulb(Ready);
      })));
}

void B::markCrackedBulb(int mark) {
  // The field drives the touch row and the opacity mirrors it, so both are set together here.
  crackedBulb_ = mark;
  entry(CrackedBulb)->setOpacity(uint8_t(mark));
}

void B::knockOutCrackedBulb(Vec2 point) {
  engine::Sprite* bulb = entry(CrackedBulb);
  if (!common::hits(bulb, point)) return;
  // Leaving Ready makes the touch row ignore further taps while the bulb falls.
  markCrackedBulb(Held);
  tapHand_.conceal();
  common::playOnce("bulb.mp3");
  const Vec2 at = bulb->getPosition();
  // The bulb drops 500 units and is hidden at 1.4 s, where the praise plays; the new bulb is
  // called in at 2.2 s.
  bulb->runAction(sequence(delay(0.2f), jumpTo(0.7f, {at.x, at.y - 500.0f}, 100.0f, 1), delay(0.5f),
                           hide(), call([this] {
                             randomSound();
                             ParticleCallTools(2);
                             if (toolSparkle2_) toolSparkle2_->setPosition(kCrackedSparkleAt);
                           }),
                           delay(0.8f), call([this] { toolsComes(LampRepair); })));
}

// ---- the choice panels: a wisperlane::ChangePanel of each item's own thumbs (kPanels, kPanelWay)
// and what the room adds to it: the items dimmed while one stands open, its arrow hidden, the hint
// hand once a panel, the praise at each restyle and Next at the fourth choice ----

void B::bindPanel() {
  for (int p = LampPanel; p <= FramePanel; ++p) {
    const PanelRow& row = kPanels[p];
    // Items and callbacks of the panel count from 1, hence p + 1. The fan opens onto the row's
    // slots, and foldTo is given as the place of the item.
    panel_.item(p + 1) = {.node = changeItem(p), .targets = row.slots, .at = row.foldTo,
                          .usePicture = row.newImage, .firstFlight = row.firstFlight,
                          .sparkleFlight = row.sparkleFlight};
    for (int n = 1; n <= 5; ++n) panel_.item(p + 1).thumbs[size_t(n - 1)] = thumb(p, n);
  }
  panel_.bind(kPanelWay, this, panelOpen_, nullptr,
              {.opened = [this](int c) {
                 showChoices(PanelOpen);
                 arrow(kPanels[c - 1].arrow)->setVisible(false);
               },
               .ready = [this](int c) {
                 // The hint hand is shown at the first opening of each panel and skipped
                 // afterwards.
                 if (panelHinted_[size_t(c - 1)]) return;
                 tapHand_.pointAt(kPanels[c - 1].hint);
                 panelHinted_[size_t(c - 1)] = true;
               },
               .restyled = [this](int c) { praiseAt(kPanels[c - 1].sparkleAt); },
               .folded = [this](int) { showChoices(Choosable); },
               .chosen = [this](int, int) {
                 tapHand_.conceal();
                 // The test is for equality, so Next is called in at that exact count and not
                 // again by later choices.
                 if (panel_.choices() == kChoicesForNext && overlays_.coin)
                   overlays_.coin->Enter_Next_Btn();
               }});
}

void B::openOrChoosePanel(Vec2 point) {
  // A tap is first tried as opening a panel; if it opened none, it is tried as a choice among the
  // thumbs.
  if (!panel_.openAt(point)) panel_.chooseAt(point);
}

void B::showChoices(int mark) {
  choices_ = mark;
  for (int p = 0; p < 4; ++p) changeItem(p)->setOpacity(uint8_t(mark));
}

// ---- touch moved ----

void B::dragPile(Vec2 point) {
  // The pile rides 30 units above the finger. trayToolComes has set the collider at the bin's
  // mouth, and a pile that meets it is binned.
  piles_.follow(point + Vec2(0, kPileHeldAbove), toolCollider_,
                [this](size_t i) { binPile(int(i) + 1); });
}

void B::binPile(int k) {
  engine::Sprite* p = pile(k);
  ++binnedPiles_;
  markCleared(DustBin, k);
  p->setPosition(kBinnedAt);
  showPile(size_t(k - 1));
  common::playOnce("item_dust.mp3");
  // The spin runs as an action of its own beside the hop: it turns from 0 to 0.3 s, while the hop
  // lasts from 0.2 to 0.5 s, after which the pile is hidden and moved far away.
  p->runAction(rotateTo(0.3f, 720.0f));
  p->runAction(
      sequence(delay(0.2f), jumpTo(0.3f, kBinnedAt, 30.0f, 1), hide(), place(kBinnedPileAway)));
  for (int e : {BinFront, BinBack})
    entry(e)->runAction(sequence(scaleTo(0.3f, 1.1f), scaleTo(0.3f, 1.0f)));
  // Run on the room, so the praise does not depend on the actions of the pile that is being put
  // away.
  runAction(common::delayed(0.7f, call([this] {
                              praiseAt(kBinSparkleAt);
                            })));
  // The fifth pile alone starts the hand-over. Its delay of 1 s lets that pile's praise at 0.7 s
  // come first.
  if (binnedPiles_ != 5) return;
  runAction(sequence(wisperlane::thenHandOver(
      this, {delay(1.0f)},
      {.coinFrom = entry(BinFront), .goesAfter = 1.0f, .goes = DustBin, .comesAfter = 1.0f,
       .comes = Mop})));
}

void B::rub(Vec2) {
  const int stage = task_;
  // The touch row lets in just the four rubbing tasks, and trayToolComes makes the task equal to
  // the stage number. A stage without a row, such as the cleaner, would give a null pointer here.
  const RubbingRow& row = *rubbingRow(stage);
  if (toolState_ != ToolHeld) return;
  tray_.stopHand();
  engine::ParticleSystem* effect = effectOf(row.effect);
  common::LoopSound& rub = rubSounds_[size_t(row.slot)];
  int& done = doneCounts_[size_t(stage)];
  rubStage_.rubEach([&](const common::RubStage::PatchRub& rubbed) {
    const int k = int(rubbed.patch) + 1;
    arrow(k)->setVisible(false);
    // The effect shows while a piece is wearing away and is hidden at the moment it is wiped.
    if (effect) effect->setVisible(!rubbed.wiped);
    if (!rubbed.wiped) return;
    // Paused rather than stopped, because the next piece met wakes the same loop.
    rub.pause();
    markCleared(stage, k);
    praiseAt(row.sparkleAtArrow ? arrow(k)->getPosition() : dirt(stage, k)->getPosition());
    if (++done != dirtCount(stage)) return;
    // Set before the ending starts, so that later moves are turned away by the ToolHeld test
    // above.
    setToolState(ToolDone);
    // The steps need not add up to a full bar. A mud stain at 255 losing 2 a time reaches 5 after
    // 125 steps; at 0.266 each that is 33.25, or 99.75 for three stains.
    if (row.fillsBar && bar()) bar()->setPercentage(100.0f);
    rub.stop();
    finishRubStage(stage);
  });
}

// A rubbing stage's tool picked: its rub over the stage's dirt, met by the collider, waking the
// stage's loop.
void B::bindRub(const RubbingRow& row) {
  rubStage_.bind(rubOf(row), dirtsOf(row.stage), bar(), toolCollider_, &rubSounds_[size_t(row.slot)]);
}

std::vector<engine::Node*> B::dirtsOf(int stage) const {
  std::vector<engine::Node*> dirts;
  // The order matters: patch index i in the rub is dirt i + 1, and the callbacks rely on it for
  // arrows and cleared marks.
  for (int k = 1; k <= dirtCount(stage); ++k) dirts.push_back(dirt(stage, k));
  return dirts;
}

void B::stageBurst(const char* plist, Vec2 at) {
  stageBurst_ = common::spawnParticle(this, plist, at, 0.5f, kBurstZ);
  if (stageBurst_) stageBurst_->setDuration(0.7f);
}

void B::finishRubStage(int stage) {
  engine::Sprite* tool = toolOf(stage);
  if (stage == Mop) return finishMopStage(tool);
  // Clears any slide or flight still running, which would otherwise pull against the flight home
  // below.
  tool->stopAllActions();
  const auto flownHome = [this] {
    common::playOnce("tool_fly_back.mp3");
    stageBurst("BAckgrpund_1.plist", {382.8f, 608.45f});
    common::playOnce("Change_Sound.mp3");
  };
  // After the spider tool, the lamp waits for its tap.
  const auto lampWaits = [this] {
    task_ = LampWaits;
    // The collider is laid over the lamp and enlarged to take the tap that openLampPopUp tests.
    lampCollider_->setPosition(kLampTapAt);
    lampCollider_->setScale(6.0f);
    lampCollider_->setOpacity(Ready);
    tapHand_.pointAt(kLampHandAt);
  };
  // The tool flies home, the burst plays, and after a pause the hand-over pays the coin and brings
  // stage + 1. After the spider tool comesInstead is set, so the lamp waits for its tap instead of
  // another tool coming in.
  tool->runAction(sequence(wisperlane::thenHandOver(
      this, {easeBackIn(moveTo(0.5f, tray_.pathStart)), call(flownHome), delay(1.0f)},
      {.coinFrom = tool, .goesAfter = 1.0f, .goes = stage, .barOut = true, .comesAfter = 0.7f,
       .comes = stage + 1,
       .comesInstead = stage == SpiderTool ? std::function<void()>(lampWaits) : nullptr})));
}

// The mop's end is the tray's unhurried one; its burst comes with the change sound.
void B::finishMopStage(engine::Sprite* mop) {
  endStage(wisperlane::unhurriedEnd(
      this, {mop, tray_.pathStart, [] { common::playOnce("tool_fly_back.mp3"); },
             [this, mop] { award(mop->getPosition()); },
             [this] {
               stageBurst("BAckgrpund_3.plist", {554.37f, 403.2f});
               common::playOnce("Change_Sound.mp3");
             },
             Mop, [this] { toolsComes(Brush); }}));
}

// Each stain the collider meets is sprayed once (the rub bound as the cleaner comes).
void B::sprayWithCleaner(Vec2) {
  if (toolState_ != ToolHeld) return;
  // The count is checked on a move that has just taken a stain, so later moves cannot start the
  // ending a second time.
  if (rubStage_.takeEach([this](size_t i) { sprayStain(int(i) + 1); }) > 0 &&
      doneCounts_[Cleaner] == 4)
    finishCleanerStage();
}

void B::sprayStain(int k) {
  engine::Sprite* cleaner = toolOf(Cleaner);
  engine::Sprite* s = dirt(Cleaner, k);
  if (perfumeMist_) perfumeMist_->setVisible(true);
  // Leaving ToolHeld makes further moves ignored until the timed call below sets the next state.
  setToolState(ToolSpraying);
  s->stopAllActions();
  arrow(k)->setVisible(false);
  ++doneCounts_[Cleaner];
  rubSounds_[CleanerSound].resume();
  markCleared(Cleaner, k);
  // The cleaner is parked beside the stain instead of following the finger. For the stain at
  // (134.31, 302.4) it stands at (224.31, 192.4) and the mist at (184.31, 312.4).
  const Vec2 spot = s->getPosition() + Vec2(90.0f, -110.0f);
  const Vec2 mistSpot = s->getPosition() + Vec2(50.0f, 10.0f);
  cleaner->setPosition(spot);
  // Four bobs of 0.6 s last 2.4 s, the same as the stain's fade, so spray and stain end together.
  // Change one and the other has to follow.
  auto bobs = [](Vec2 at) {
    return repeat(sequence(show(), moveTo(0.3f, at - Vec2(0, 3)), moveTo(0.3f, at + Vec2(0, 3))),
                  4);
  };
  cleaner->runAction(sequence(bobs(spot), call([this, k] {
                                randomSound();
                                ParticleCallTools(2);
                                if (toolSparkle2_)
                                  toolSparkle2_->setPosition(arrow(k)->getPosition());
                              })));
  if (perfumeMist_) {
    perfumeMist_->setPosition(mistSpot);
    perfumeMist_->runAction(bobs(mistSpot));
  }
  s->runAction(
      sequence(fadeTo(2.4f, 0), hide(), call([this] { rubSounds_[CleanerSound].pause(); })));
  // Run on the room because it stops the cleaner's own actions. At 3 s it tidies up and sends the
  // cleaner home.
  runAction(common::delayed(3.0f, call([this, s, cleaner] {
                              cleaner->stopAllActions();
                              s->setVisible(false);
                              if (perfumeMist_) perfumeMist_->setVisible(false);
                              cleaner->runAction(sequence(moveTo(0.3f, tray_.pathStart),
                                                          sound("toolls_goesOut.mp3")));
                              // After the first three stains the tool must be picked up again;
                              // after the fourth it is done.
                              setToolState(doneCounts_[Cleaner] <= 3 ? ToolWaits : ToolDone);
                            })));
}

// The cleaner waits out its last spray, then flies home late; the burst comes before the coin,
// and its loop is stopped once more as it slides out (the tray's hand-over has no place for that).
void B::finishCleanerStage() {
  engine::Sprite* cleaner = toolOf(Cleaner);
  // Counted from the moment the fourth stain is taken: the flight home is started at 2.5 s, just
  // after the 2.4 s spray, the burst and coin follow at 4 s, the tool leaves at 4.6 s and the
  // duster comes at 5.6 s.
  runAction(sequence(delay(2.5f), call([this, cleaner] { endStage(cleanerGoesHome(cleaner)); }),
                     delay(1.5f), call([this, cleaner] {
                       stageBurst("BAckgrpund_1.plist", {484.96f, 414.0f});
                       common::playOnce("Change_Sound.mp3");
                       award(cleaner->getPosition());
                     }),
                     delay(0.6f), call([this] {
                       rubSounds_[CleanerSound].stop();
                       toolsGoes(Cleaner);
                     }),
                     delay(1.0f), call([this] { toolsComes(Duster); })));
}

common::StageEnd B::cleanerGoesHome(engine::Sprite* cleaner) {
  return {.hide = {perfumeMist_},
          .loop = &rubSounds_[CleanerSound],
          .out = {{{cleaner},
                   sequence(moveTo(0.3f, tray_.pathStart), sound("tool_fly_back.mp3")),
                   1.2f,
                   true}}};
}

void B::fitNewBulb(Vec2) {
  engine::Sprite* bulb = entry(NewBulb);
  if (toolState_ != ToolHeld) return;
  tray_.stopHand();
  // Nothing happens until the bulb meets the collider that newBulbComes put at the socket.
  if (!common::meets(bulb, lampCollider_)) return;
  bulb->setPosition(kBulbInAt);
  // Changing the task here keeps further moves from fitting the bulb twice.
  task_ = Shopping;
  setToolState(ToolDone);
  endStage({.writes = {{&MoneyStoryVar, 1}},
            .out = {{{bulb}, jumpTo(0.5f, kBulbInAt, 10.0f, 1)}, {{popUp_}, lampPopUpCloses()}},
            // its click before the brush's loop ends, then the lamp lit with its praise
            .own = [this] {
              common::playOnce("popcorn_out.mp3");
              rubSounds_[BrushSound].stop();
              praiseAt(kBulbSparkleAt);
              // The room's lamp is swapped while the pop-up is still open, so the repaired one is
              // there when it closes.
              changeItem(LampPanel)->setTexture("Finallamp.png");
            }});
}

// The coin from the bulb, the pop-up closed, the lamp's sparkle, then the shop's story and its poll.
engine::ActionPtr B::lampPopUpCloses() {
  // Runs on the pop-up beside the bulb's hop: coin at 0.7 s, closing from 1.7 s to 2.4 s, praise
  // at 3.2 s, the story at 4 s. Shrinking to scale 0 does not end the sequence, so the later steps
  // still run.
  return sequence(
      delay(0.7f), call([this] {
        if (overlays_.coin) overlays_.coin->Coin_Add(entry(NewBulb)->getPosition());
      }),
      delay(1.0f), spawn(scaleTo(0.7f, 0.0f), sound("popup_close.mp3")),
      call([this] { entry(Dimmer)->runAction(fadeTo(0.5f, 0)); }), delay(0.8f), call([this] {
        praiseAt(kLampSparkleAt);
      }),
      delay(0.8f),
      call([this] { wisperlane::openPurchaseStory(overlays_.coin, /*itemShop=*/true); }),
      delay(1.0f), call([this] {
        polling_ = true;
        // Starts the calls to update(), which wait for the payment and end themselves.
        scheduleUpdate();
      }));
}

// ---- touch ended (a cancelled touch ends here too) ----

engine::ActionPtr B::flyHome(std::function<void()> arrived) {
  engine::ActionPtr flight = sequence(easeBackIn(moveTo(kReleaseFlight, tray_.pathStart)),
                                      sound("tool_fly_back.mp3"), call(std::move(arrived)));
  // The tag covers the whole sequence, so a pick that stops the flight also cancels its sound and
  // the arrived callback.
  flight->setTag(kReturnFlightTag);
  return flight;
}

void B::releasePile(Vec2) {
  piles_.releaseHeld([this](size_t i) {
    const int k = int(i) + 1;
    engine::Sprite* p = pile(k);
    showPile(i);
    // Stops whatever the pile was running before the flight starts, so two actions do not set its
    // position or scale at once.
    p->stopAllActions();
    engine::ActionPtr flight =
        sequence(easeBackInOut(moveTo(0.3f, kPilePlaces[i])), call([this, p, k] {
                   common::playOnce("tool_fly_back.mp3");
                   // The pulse and the arrow come back on landing. If the pile is taken again in
                   // mid-flight, takeDustPile stops the flight and neither returns under the
                   // finger.
                   p->runAction(repeatForever(sequence(scaleTo(0.3f, 0.95f), scaleTo(0.3f, 1.0f))));
                   arrow(k)->setVisible(true);
                 }));
    flight->setTag(kReturnFlightTag);
    p->runAction(std::move(flight));
  });
}

// Waiting, held, binned.
void B::showPile(size_t i) {
  // Indexed by the state kept in piles_, so the state must be changed before this is called.
  static constexpr int kMarks[] = {Ready, Held, Finished, Finished};
  pile(int(i) + 1)->setOpacity(uint8_t(kMarks[piles_[i].state]));
}

engine::ParticleSystem* B::effectOf(int effect) const {
  // Null means that the stage has no effect, as with the mop, or that its particles could not be
  // made; callers that show or hide it test for that.
  return effect == DustCloud ? dustCloud_ : effect == NetSparkle ? netSparkle_ : nullptr;
}

void B::trayToolLetGo(int stage) {
  const ReleaseRow& row = releaseRow(stage);
  // Set at once rather than on landing, so the tool can be picked again while it is still flying
  // home.
  setToolState(ToolWaits);
  if (engine::ParticleSystem* effect = effectOf(row.effect)) effect->setVisible(false);
  // Every rub loop stops at the release; the next pick starts a fresh one.
  rubSounds_[size_t(row.slot)].stop();
  // The arrows return on arrival, and a pick during the flight cancels that too. The cleaner's row
  // asks for none.
  trayTool_.node()->runAction(flyHome([this, stage, arrows = row.showsArrows] {
    if (arrows) showUnfinishedArrows(stage);
  }));
}

void B::showUnfinishedArrows(int stage) {
  // Arrow k belongs to dirt k of the current stage. This shows arrows but hides none, relying on
  // the rub having hidden those of cleared pieces.
  for (int k = 1; k <= dirtCount(stage); ++k)
    if (!cleared(stage, k)) arrow(k)->setVisible(true);
}
