#include "wisperlane/Activity_Room_Cleaning.h"

#include <algorithm>
#include <string>

#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "bridges/Velmora.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/Activity_Color_Draw.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/KitchenCloseUp.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

using A = Activity_Room_Cleaning;

namespace {
constexpr Vec2 kLeftBarIn{60.0f, 384.0f};
constexpr Vec2 kLeftBarOut{-200.0f, 384.0f};
constexpr int kBarZ = 200;
constexpr float kToyLift = 110.0f;
constexpr const char* kSnapshot = "Sevrine3.png";
constexpr Vec2 kIconFrameAt{920.0f, 260.0f};
constexpr Vec2 kIconAdAt{920.0f, 270.0f};
constexpr int kIconAdBanner = 21;

struct ToolRow {
  const char* thumb;
  const char* working;
  Vec2 pickedAt;   // from the touch, at the pick
  Vec2 carriedAt;  // from the touch, while moving
  Vec2 tipAt;      // the collider, from the tool
  Vec2 dustAt;     // its particles, from the tool (the sponge's a little beside its collider)
  Vec2 hintTo;     // where the hand moves the tool in its hint (the sponge's first spot)
};
// clang-format off
constexpr ToolRow kTools[] = {
    {"AR_Thumb_Tool_1.png", "AR_Use_Tool_1.png", {}, {}, {}, {}, A::kBoxHint},
    {"AR_Thumb_Tool_2.png", "AR_Thumb_Tool_2.png", {65, -45}, {60, -45}, {40, -45}, {65, -45},
     A::kSpotsAt[0]},
    {"AR_Thumb_Tool_3.png", "AR_Thumb_Tool_3.png", {100, 87}, {100, 87}, {40, 45}, {40, 45},
     A::kCobwebAt},
    {"AR_Thumb_Tool_4.png", "AR_Use_Tool_4.png", {0, 0}, {0, 100}, {0, 0}, {0, 0},
     A::kBoardDustAt},
};
// clang-format on
// A tool's hint: from its home to where its row leads.
wisperlane::HintWay toolToItsHint(int tool) {
  return {A::kToolHomes[size_t(tool - 1)], kTools[tool - 1].hintTo};
}

constexpr common::RubRow kRubs[] = {  // the sponge's, the brush's and the duster's
    wisperlane::roomRub(0.1f, "DT_cotton_rub.mp3", 0.63f),
    wisperlane::roomRub(0.78f, "brush_spider.mp3", 0.76f),
    wisperlane::roomRub(0.78f, "HS_towel_rub.mp3", 0.79f),
};

engine::ActionPtr toyPulse() { return common::pulse(1.05f, 1.0f, 0.2f); }

// The template's row: the quicker panel of "AR_Change_..." pictures, its arrows 50 below the
// items; the bar on the left.
wisperlane::RoomRow activityRow() {
  wisperlane::RoomRow row;
  row.className = "Activity_Room_Cleaning";
  row.coinsToGive = A::kCoinsToGive;
  row.thumbPicture = "AR_Change_Thumb_%d_%d.png";
  row.usePicture = "AR_Change_Use_%d_%d.png";
  row.firstThumbPicture = "AR_Change_Thumb_4_1.png";
  row.arrowLift = -50.0f;
  row.barIn = kLeftBarIn;
  row.barOut = kLeftBarOut;
  row.barZ = kBarZ;
  row.pollLog = "Update Callll";
  return wisperlane::quickPanel(row);
}

wisperlane::SceneRow activitySceneRow() {
  wisperlane::SceneRow row;
  row.startLog = "Activity_Room_Cleaning";
  row.coinsToGive = A::kCoinsToGive;
  row.iconAdType = 2;
  row.handZ = 800;
  row.iconFrameAt = kIconFrameAt;
  row.iconAdAt = kIconAdAt;
  return row;
}
}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
const A::TouchRow A::kTouchRows[] = {
    on<A>(&A::Is_Busy, Idle, Began, &A::pickToyOrTool),
    pickOptionRow(),
    tapChangeItemRow(),
    on(&A::offered_, PosterOffered, Began, &A::tapPoster),
    on(&A::offered_, BrokenToyOffered, Began, &A::tapBrokenToy),
    on(&A::Is_Busy, Idle, Moved, &A::stopTouch),
    on<A>(&A::Current_Tool, ToyBox, Moved, &A::dragToy),
    on<A>(&A::Current_Tool, Sponge, Moved, &A::dragSponge),
    on<A>(&A::Current_Tool, Brush, Moved, &A::dragBrush),
    on<A>(&A::Current_Tool, Duster, Moved, &A::dragDuster),
    on(&A::Is_Busy, Idle, Ended, &A::stopTouch),
    on<A>(&A::Current_Tool, ToyBox, Ended, &A::returnToy),
    on<A>(&A::Current_Tool, {Sponge, Brush, Duster}, Ended, &A::letGoTool),
    on(&A::Is_Busy, Busy, Ended, &A::endHold),
};

A::Activity_Room_Cleaning() : RoomTemplate(activityRow()) {}

engine::Scene* A::createScene() { return common::makeActivityScene<A>(); }

bool A::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  engine::log("A1111111");
  beginRoom(activitySceneRow(), Hand_Activity_Room, coin_Activity_Room);
  background_ = common::addSprite(this, "AR_Bg.png", kCentre);
  rubStage_.paceBy(background_);
  buildGuard();
  engine::log("A3333333");
  buildTools();
  engine::log("A44444444");
  for (int n = 1; n <= kToys; ++n) {
    engine::Sprite* t =
        common::addSprite(this, common::numbered("AR_Tool_Dirt_1_%d.png", n), kToyHomes[size_t(n - 1)], 1);
    t->runAction(toyPulse());
    toys_[size_t(n - 1)] = t;
    pieces_.add(t, kToyHomes[size_t(n - 1)]);
  }
  engine::log("A5555555");
  buildDirt();
  buildChangeItems();
  engine::log("A100000000");
  buildBar();
  buildCollider();
  for (int t = Sponge; t <= Duster; ++t)
    carryWith(t, kTools[t - 1].tipAt, particlesOf(t), kTools[t - 1].dustAt);
  engine::log("A1100000000");
  engine::log("A120000000");
  listenToTouchesAndKeys();
  wisperlane::finishScene(this);
  after("EnabledKeyBack", wisperlane::kKeyBackAfter, [this] { EnabledKeyBack(0); });
  Enter_Tool(ToyBox, kFirstToolAfter);
  return true;
}

// ---- building ----

void A::buildTools() {
  for (int t = 1; t <= 4; ++t) addToolThumb(t, kToolHomes[size_t(t - 1)], kTools[t - 1].thumb, 2);
  toolThumb(Duster)->setPosition(kToolHomes[Duster - 1]);
  markThumb(Duster, NotOffered);
  for (int t = 1; t <= 4; ++t)
    addToolUse(t, kTools[t - 1].working, 300, kTools[t - 1].carriedAt);
  Tool_Use_Start = kToolHomes[ToyBox - 1];
}

void A::buildDirt() {
  for (int n = 1; n <= kSpots; ++n)
    spots_[size_t(n - 1)] =
        common::addSprite(this, common::numbered("AR_Tool_Dirt_2_%d.png", n), kSpotsAt[size_t(n - 1)], 1);
  dust_ = common::addStoppedParticle(this, "HS_Dust_Particle.plist", 2);
  if (dust_) dust_->setPosition({45.0f, 60.0f});
  engine::log("A66666666");
  cobweb_ = common::addSprite(this, "AR_Tool_Dirt_3_1.png", kCobwebAt);
  web_ = common::addStoppedParticle(this, "SC_Spider_Dirt.plist", 2);
  common::addSprite(this, "AR_Board.png", {125.89f, 635.9f});
  boardDust_ = common::addSprite(this, "AR_Tool_Dirt_4_1.png", kBoardDustAt);
  chalk_ = common::addStoppedParticle(this, "L1_Dust.plist", 2);
  if (chalk_) {
    chalk_->setStartColor({1, 1, 1, 1});
    chalk_->setEndColor({1, 1, 1, 1});
  }
  for (engine::ParticleSystem* p : {dust_, web_, chalk_})
    if (p) {
      if (p != dust_) p->setPosition(kParked);
      p->setVisible(false);
    }
}

void A::buildChangeItems() {
  common::addSprite(this, "AR_Change_Use_1_0_1.png", kItemPlaces[0]);
  engine::log("A77777777");
  brokenToy_ = common::addSprite(this, "AR_Broken_Toy.png", kBrokenToyAt);
  for (int n = 1; n <= kNewToys; ++n) {
    engine::Sprite* t = common::addSprite(this, common::numbered("SS_Use_Toy_%d.png", n),
                                          kNewToyPlaces[size_t(n - 1)] - Vec2(0, 500), 10, 0.7f);
    newToys_[size_t(n - 1)] = t;
  }
  engine::log("A88888888");
  setChangeAnchors(kItemPlaces, kThumbTargets);
  for (int i = 1; i <= kOptions; ++i) {
    addChangeThumb(i);
    if (i > kChangeItems) break;
    setChangeItem(i, common::addSprite(this, common::numbered("AR_Change_Use_%d_0.png", i),
                                       kItemPlaces[size_t(i - 1)], 2));
  }
  engine::log("A9999999");
}

engine::ParticleSystem* A::particlesOf(int tool) const {
  return tool == Sponge ? dust_ : tool == Brush ? web_ : tool == Duster ? chalk_ : nullptr;
}

std::span<engine::Sprite* const> A::patchesOf(int tool) const {
  if (tool == Sponge) return spots_;
  return {tool == Brush ? &cobweb_ : &boardDust_, 1};
}

// ---- touch began, in the dispatch's order ----

// Only loose toys are taken: one in the box keeps a point box at scale 0.
void A::pickToyOrTool(Vec2 point) {
  for (int n = 1; n <= kToys; ++n) {
    if (common::hits(toy(n), point) && guardIdle() && takePiece(n, ToyBox)) return;
    if (n < Sponge || n > Duster) continue;
    if (common::hits(toolThumb(n), point) && guardIdle() && thumbState(n) == Ready)
      return takeTool(n, point);
  }
}

void A::takeTool(int tool, Vec2 point) {
  tapSound();
  Current_Tool = tool;
  if (hand()) hand()->HideHand();
  armGuard(0.5f);
  heldTool(tool).take(point + kTools[tool - 1].pickedAt);
  if (tool == Sponge) Collider_Dot->setScaleX(4.0f);
  bindRub(kRubs[tool - Sponge], patchesOf(tool));
  Is_Busy = Busy;
  show_arrow_hint();
  Enter_Progress_Bar();
}

// The poster comes back from its coloured place to be restyled.
void A::optionChosen(int category, int) {
  if (category != 1) return;
  poster()->setScale(1.0f);
  poster()->setRotation(0.0f);
  poster()->setPosition(kItemPlaces[0]);
}

void A::tapPoster(Vec2 point) {
  if (!common::hits(poster(), point)) return;
  offered_ = NothingOffered;
  tapSound();
  if (hand()) hand()->HideArrow1();
  poster()->runAction(sequence(
      scaleTo(0.1f, 1.1f), scaleTo(0.1f, 1.0f),
      call([] { engine::Director::instance().pushScene(Activity_Color_Draw::createScene()); }),
      delay(0.1f), call([this] { colouringReturned(); })));
}

void A::colouringReturned() {
  Set_Draw_Pic();
  if (hand()) hand()->Particle(kItemPlaces[0], 0, false);
  poster()->setPosition(kColouredPosterAt);
  poster()->setScale(0.37f);
  poster()->setRotation(-10.0f);
  if (coinOverlay()) coinOverlay()->Coin_Add(kItemPlaces[0]);
  offered_ = BrokenToyOffered;
  if (hand()) hand()->Arrow1Indi(kBrokenToyAt, 0.5f, 1, -1);
}

// The page empties the texture cache before it saves, so this load reads the newest picture.
void A::Set_Draw_Pic() {
  const std::string path = engine::FileUtils::instance().getWritablePath() + kSnapshot;
  if (engine::FileUtils::instance().isFileExist(path)) poster()->setTexture(path);
}

void A::tapBrokenToy(Vec2 point) {
  if (!common::hits(brokenToy_, point)) return;
  offered_ = NothingOffered;
  MoneyStoryVar = 1;
  tapSound();
  if (hand()) hand()->HideArrow1();
  brokenToy_->runAction(
      sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f), delay(0.1f),
               call([this] { wisperlane::openPurchaseStory(coinOverlay(), true); }), delay(1.0f),
               call([this] { pollPayment(); })));
}

void A::paymentReceived() {
  placeIconAdAgain();
  brokenToy_->setVisible(false);
  Show_Change_Item_Hint(0);
  const int bought = std::clamp(No_Of_Item_Purchase_By_User, 0, kNewToys);
  for (int n = 1; n <= bought; ++n)
    newToy(n)->runAction(moveTo(0.5f, kNewToyPlaces[size_t(n - 1)]));
}

// The ad alone is placed again after the shop (the frame stays as it was).
void A::placeIconAdAgain() {
  Velmora::hideIconAd();
  if (!Velmora::isIconADLoaded() || Velmora::getBannerHeight() < kIconAdBanner) return;
  Velmora::showIconAd(kIconAdAt.x, bannerLoweredY(kIconAdAt.y, Velmora::getBannerHeight()), 100.0f,
                      100.0f);
}

// ---- touch moved and ended ----

// No drag moves the tool on while the touch is down, so one tool's row answers each move.
void A::dragToy(Vec2 point) {
  carryPiece(point + Vec2(0, kToyLift), ToyBox, kDropZone, 1.0f, kToyEntry, cleaned_, kBoxHint,
             [this] { toyFellIn(); });
}

void A::dragSponge(Vec2 point) {
  heldTool(Sponge).follow(point);
  Tool2_Action();
}

void A::dragBrush(Vec2 point) {
  heldTool(Brush).follow(point);
  Tool3_Action();
}

void A::dragDuster(Vec2 point) {
  heldTool(Duster).follow(point);
  Tool4_Action();
}

void A::returnToy(Vec2) { sendPieceHome(toyPulse, false); }

// ---- tools, hints, bar ----

// The duster stands at its home from the start: its turn only frees it.
void A::Enter_Tool(int tool, float delay) {
  if (tool != Duster) return RoomTemplate::Enter_Tool(tool, delay);
  markThumb(Duster, Ready);
  show_hand_hint(Duster);
}

// Each tool's hand hint: a waiting toy to the box, a tool from its home to where its hint leads.
const A::HandHintRow<A> A::kHandHints[] = {
    {ToyBox,
     [](const A& a) -> Way {
       if (const Place at = a.firstPieceLeft()) return HintWay{*at, kBoxHint};
       return std::nullopt;
     }},
    {Sponge, [](const A&) -> Way { return toolToItsHint(Sponge); }},
    {Brush, [](const A&) -> Way { return toolToItsHint(Brush); }},
    {Duster, [](const A&) -> Way { return toolToItsHint(Duster); }},
};

// The arrow stands where the tool's hint leads, while something there is left to do.
const A::ArrowRow<A> A::kArrows[] = {
    {ToyBox,
     [](const A& a) -> Place {
       if (!a.firstPieceLeft()) return std::nullopt;
       return kTools[ToyBox - 1].hintTo;
     }},
    {Sponge,
     [](const A& a) {
       return wisperlane::firstOpenPoint(a.spots_, kSpotsAt, wisperlane::notRubbedAway);
     }},
    {Brush, [](const A&) -> Place { return kTools[Brush - 1].hintTo; }},
    {Duster, [](const A&) -> Place { return kTools[Duster - 1].hintTo; }},
};

void A::show_hand_hint(int tool) { showHandHint(kHandHints, tool); }

void A::show_arrow_hint() { showArrow(kArrows, Current_Tool); }

// ---- stage 1: the toys into the box ----

void A::toyFellIn() {
  if (cleaned_ < kToys) return show_hand_hint(ToyBox);
  endStage(dropStageEnd(ToyBox, Sponge, cleaned_, kToyEntry, 2.5f, 1.5f));
}

// ---- stages 2 to 4: rubbing ----

// One rub step on a dirty piece; true when it is now clean.
void A::Tool2_Action() {
  rubWith(dust_, [this](size_t spot) {
    if (hand()) hand()->Particle(kSpotsAt[spot], 0.5f, false);
    ++cleaned_;
    show_arrow_hint();
    if (cleaned_ < kSpots) return;
    Collider_Dot->setScale(1.0f);
    rubbingDone(Sponge, Brush, dust_);
  });
}

void A::Tool3_Action() { rubAway(Brush, Duster, kCobwebAt); }
void A::Tool4_Action() { rubAway(Duster, 0, kBoardDustAt); }

void A::rubAway(int tool, int next, Vec2 at) {
  engine::ParticleSystem* particles = particlesOf(tool);
  rubWith(particles, [this, tool, next, at, particles](size_t) {
    if (hand()) hand()->Particle(at, 0.5f, false);
    if (coinOverlay()) coinOverlay()->Coin_Add(at);
    rubbingDone(tool, next, particles);
  });
}

// The used tool flies home and its thumb comes back, finished at once: a pick of the shown thumb
// before it leaves would replay the bar's entry and leave the tool at scale 0. After the last
// tool, the poster's turn.
void A::rubbingDone(int tool, int next, engine::ParticleSystem* particles) {
  engine::Sprite* w = toolUse(tool);
  const Vec2 home = kToolHomes[size_t(tool - 1)];
  common::OnceHome onceHome{[this, tool, home] { thumbBack(tool, home); }, 2.0f,
                            [this, tool, next, w] {
                              handOver(tool, next, 1.0f);
                              w->setScale(0.0f);
                            }};
  if (next == 0)
    onceHome = {[this, tool, home, w] {
                  thumbBack(tool, home);
                  w->setScale(0.0f);
                },
                1.0f, [this] { Show_Poster_Click_Hint(); }};
  endStage({.next = 0,
            .state = &cleaned_,
            .writes = {{thumbStateOf(tool), Finished}},
            .out = {useHome(tool)},
            .onceHome = onceHome,
            .own = [this, particles] {
              if (hand()) hand()->HideArrow1();
              rubStage_.stopPacedSound();
              rubStage_.restartCount();
              if (bar()) bar()->setPercentage(100.0f);
              wisperlane::stopAndHide(particles);
              Is_Busy = Idle;
            }});
}

// ---- the poster, the purchase and the restyling ----

void A::Show_Poster_Click_Hint() {
  offered_ = PosterOffered;
  if (hand()) hand()->Arrow1Indi(kItemPlaces[0], 0, 1, -1);
}
