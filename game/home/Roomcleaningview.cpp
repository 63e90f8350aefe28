/*
 * Plays a room of repairs as one chain of steps held in step_, from shelving three books to
 * rewiring a switchboard. A touch handler is bound in kTouchRows to a step or to the tool in hand.
 * Once a step's work is finished, advanceFrom looks the step up in kChain, sends its hint numbers
 * to handpointer and sets step_ after the row's delay. Items also keep int states of their own,
 * which guard against a second pick while a delay or a flight is running. init must build the
 * pictures before the bar, the hands and the first hint, which use them.
 */
#include "home/Roomcleaningview.h"

#include <algorithm>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "engine/random.h"
#include "home/HomeKit.h"

using namespace home;

namespace {

using Self = Roomcleaningview;

// ---- the hint hands ----

// A tap hint bobs in place: a jump of 20 onto its own place in 0.5 s. A drag hint goes to its
// target in d seconds and back, hidden, in 0.2 s.
constexpr HintTiming kTapBob{.move = 0.5f};
HintRow tap(int n, Vec2 at, std::optional<float> rotation = {}) {
  return {n, HintKind::Hop, at, {}, kTapBob, rotation, {}, {}, 20.0f};
}
// `back` defaults to the quick 0.2 s return. Hint 42 overrides it with 1.0 s and turns the hand by
// 90.
HintRow drag(int n, Vec2 from, Vec2 to, float d, float back = 0.2f,
             std::optional<float> rotation = {}) {
  return {n, HintKind::Drag, from, to, {.move = d, .back = back}, rotation};
}
// Never hidden: there and back, the two times given.
HintRow swing(int n, Vec2 from, Vec2 to, float there, float back, float rotation) {
  return {n, HintKind::Bob, from, to, {.move = there, .back = back}, rotation};
}

// clang-format off
const HintRow kHints[] = {
    drag(Self::HintBook2,      {580.51f, 147.60f}, {106.00f, 483.00f}, 1.5f),
    tap(3,                     {641.80f, 559.20f}),
    drag(Self::HintScrews,     {309.18f, 357.60f}, {464.23f, 490.80f}, 0.7f),
    tap(5,                     {650.00f, 490.80f}),
    drag(Self::HintRedWire,    {354.25f, 280.80f}, {239.77f, 205.20f}, 1.0f),
    drag(Self::HintYellowWire, {800.45f, 397.20f}, {735.55f, 294.00f}, 1.0f),
    tap(10,                    {641.80f, 384.20f}),
    swing(12,                  {339.83f, 658.80f}, {310.00f, 658.80f}, 0.5f, 0.5f, 90.0f),
    tap(13,                    {497.58f, 631.20f}, 0.0f),
    tap(14,                    {336.23f, 532.80f}),
    tap(15,                    {581.41f, 534.00f}),
    drag(16,                   {737.35f, 343.20f}, {332.62f, 343.20f}, 1.0f),
    tap(17,                    {332.62f, 343.20f}),
    tap(18,                    {899.61f, 325.20f}),
    drag(19,                   {101.86f, 144.00f}, {382.20f, 393.60f}, 1.0f),
    drag(20,                   {100.96f, 145.20f}, {301.97f, 337.20f}, 1.0f),
    drag(21,                   {302.87f, 324.00f}, {380.39f, 370.80f}, 0.5f),
    tap(22,                    {356.96f, 343.20f}),
    drag(23,                   {420.96f, 596.40f}, {805.86f, 616.80f}, 1.0f),
    tap(24,                    {805.86f, 616.80f}),
    drag(25,                   {482.25f, 493.20f}, {802.25f, 549.60f}, 1.0f),
    tap(26,                    {802.25f, 549.60f}),
    drag(27,                   {345.24f, 492.00f}, {804.96f, 484.80f}, 1.0f),
    tap(28,                    {804.96f, 484.80f}),
    drag(29,                   {335.32f, 412.80f}, {804.06f, 422.40f}, 1.0f),
    tap(30,                    {804.06f, 422.40f}),
    drag(31,                   {486.76f, 340.80f}, {797.75f, 356.40f}, 1.0f),
    tap(32,                    {797.75f, 356.40f}),
    drag(33,                   {547.15f, 234.00f}, {803.16f, 288.00f}, 1.0f),
    tap(34,                    {803.16f, 288.00f}),
    tap(35,                    {611.15f, 657.60f}),
    drag(36,                   {305.58f, 237.60f}, {493.97f, 487.20f}, 1.0f),
    tap(37,                    {838.31f, 657.60f}),
    tap(38,                    {501.18f, 404.40f}),
    drag(39,                   {868.06f, 217.20f}, {513.80f, 399.60f}, 1.0f),
    tap(40,                    {205.52f, 456.00f}),
    swing(41,                  {100.06f, 266.40f}, {306.48f, 434.40f}, 1.0f, 0.2f, 0.0f),
    drag(42,                   {565.18f, 290.40f}, {565.18f, 469.20f}, 1.0f, 1.0f, 90.0f),
    drag(Self::HintBook1,      {356.06f, 97.20f},  {460.62f, 417.60f}, 1.0f),
    drag(Self::HintBook3,      {91.94f, 114.00f},  {64.90f, 349.20f},  1.0f),
    drag(105,                  {130.00f, 135.50f}, {225.00f, 208.00f}, 1.0f),
};
// clang-format on

// The second and third hands carry these hints; every other one is the first hand's.
int handOf(int n) {
  // Separate hands let two hints be up together: leaving BackCoverWaits shows HintRedWire on the
  // first hand and HintYellowWire on the second. On a shared hand the later hint would replace the
  // earlier one.
  return n == Self::HintYellowWire || n == Self::HintBook1 ? 2 : n == Self::HintBook3 ? 3 : 1;
}

// ---- the sparkles ----

struct SparkleRow {
  const char* plist;
  Vec2 at;
};
// Row n - 1 belongs to setParticles(n), so the order matters: shelveBook(0) asks for 1 and gets
// the point near the first book's slot. Rows 6 and 9 have an empty point because setParticles puts
// in a position read at run time.
const SparkleRow kSparkles[9] = {
    {"yorb_okicon.plist", {468.73f, 362.40f}},  {"yorb_okicon.plist", {107.27f, 439.20f}},
    {"yorb_okicon.plist", {70.31f, 316.80f}},   {"fullscreen_star.plist", {512, 384}},
    {"Yorb_Computer.plist", {640.90f, 421.20f}}, {"keyboard_Pw.plist", {}},
    {"Yorb_board.plist", {340.73f, 230.40f}},    {"Full_star.plist", {512, 384}},
    {"Bulb_spark_Yorb.plist", {}},
};
// The length is tied to the mask of 3 in setParticlesPos, which yields 0 to 3. A longer or shorter
// list needs another way to choose.
constexpr const char* kPointSparkles[4] = {"fullParticles.plist", "newParticles_2.plist",
                                           "newParticles_3.plist", "newParticles_4.plist"};
// The 1-based number of the "Full_star.plist" row, which setParticles plays without praise.
constexpr int kFullStar = 8;

constexpr const char* kPreloads[] = {
    "yorb_towel_face_clean.mp3", "yorb_eraser.mp3", "yorb_rubbing_cream.mp3", "yorb_cut_wood.mp3",
    "yorb_dryer.mp3", "maker_oven_open.mp3", "cable_repair.mp3", "A_ElectricShavers_Loop.mp3",
    "general_click.mp3", "put_on_tray_metal.mp3", "Screw Fitting.mp3", "Change_Sound.mp3",
    "fill_up_bar.mp3", "yorb_cheer.mp3", "yorb_awesome.mp3", "yorb_welldone.mp3",
    "Button_Drop_Sound.mp3", "button_press.mp3", "button_sound.mp3", "tool_fly_back.mp3",
    "category_selection_1.mp3", "item_back_to_place.mp3", "item_dust.mp3", "item_pick_up.mp3",
    "woosh-03.mp3", "panel_come.mp3", "pop_up_close.mp3", "pop_up_open.mp3", "amezing.mp3",
    "beautiful.mp3", "carefull.mp3", "cool.mp3", "fantastic.mp3", "good.mp3", "gorgeous.mp3",
    "great.mp3", "Nice.mp3", "no.mp3", "oh_no.mp3", "oo try again.mp3", "perfect.mp3",
    "pretty.mp3", "thank_you.mp3", "Thats_Lovely.mp3", "pw_welldone.mp3", "wonderful.mp3",
    "wow.mp3", "you are very telented.mp3", "you_have_got_skills.mp3"};

// The mirror of kBarShown across x = 0, at the same height, so the panel's slide in is purely
// sideways.
constexpr Vec2 kBarParked{-56.79f, 430.0f};
constexpr Vec2 kBarShown{56.79f, 430.0f};
// Where a shelved book comes to rest, about one unit off its shadow: book 0 rests at 466.03,
// 367.20 while its shadow lies at 466.93, 366.00.
constexpr Vec2 kBookShelved[3] = {{466.03f, 367.20f}, {104.56f, 439.20f}, {62.20f, 315.60f}};

// A book's pulse, tagged so that a released book's new pulse replaces the one it kept while held.
constexpr int kBookPulseTag = 0x5b00;
engine::ActionPtr bookPulse() {
  engine::ActionPtr pulse = common::pulse(0.9f, 1.0f);
  pulse->setTag(kBookPulseTag);
  return pulse;
}

}  // namespace

// Serves both as the place a book starts from and as the place returnBook flies it to, so the two
// cannot drift apart.
const Vec2 Roomcleaningview::kBookHome[3] = {
    {356.06f, 46.80f}, {585.01f, 86.40f}, {89.24f, 55.20f}};
// Centres of the shadows. A dragged book is tested against the shadow sprite placed here, so
// moving a slot moves the drop target too.
const Vec2 Roomcleaningview::kBookSlot[3] = {
    {466.93f, 366.00f}, {104.56f, 438.00f}, {62.20f, 314.40f}};

// ---- the step chain ----

// clang-format off
const Roomcleaningview::ChainRow Roomcleaningview::kChain[] = {
    // from             to               after  hint  (hint after, also)
    {BooksWait,         ComputerWaits,   0.0f,  3},
    {ComputerWaits,     ScrewsOut,       1.7f,  4},
    {ScrewsOut,         BackCoverWaits,  1.0f,  5},
    {BackCoverWaits,    WireEnds,        2.0f,  HintRedWire, 1.7f, HintYellowWire},
    {WireEnds,          Soldering,       0.0f,  105, 1.0f, CueRedWire},
    {Soldering,         ScrewsIn,        3.5f,  ComputerRearmed},
    {ScrewsIn,          KeyboardWaits,   1.7f,  10, 2.0f},
    {KeyboardWaits,     KeysIn,          1.7f,  KeyHint},
    {KeysIn,            AcWaits,         1.5f,  12, 2.0f},
    {AcWaits,           AcBodyWaits,     0.5f,  13},
    {AcBodyWaits,       Net1Waits,       0.2f,  14},
    {Net1Waits,         Net1Drying,      2.7f,  16},
    {Net1Drying,        Net1Back,        0.7f,  17},
    {Net1Back,          Net2Waits,       1.0f,  15},
    {Net2Waits,         Net2Drying,      2.7f,  16},
    {Net2Drying,        Net2Back,        0.7f,  17},
    {Net2Back,          AcCloses,        1.5f,  13},
    {AcCloses,          ChairWaits,      1.0f,  18},
    {ChairWaits,        Sawing,          1.5f,  19},
    {Sawing,            Gluing,          2.0f,  20},
    {Gluing,            LegPlacing,      3.0f,  21},
    {LegPlacing,        GuitarWaits,     1.0f,  22},
    {GuitarWaits,       String1,         0.5f,  23},
    {String1,           Screw1,          0.0f,  24},
    {Screw1,            String2,         0.5f,  25},
    {String2,           Screw2,          0.0f,  26},
    {Screw2,            String3,         0.5f,  27},
    {String3,           Screw3,          0.0f,  28},
    {Screw3,            String4,         0.5f,  29},
    {String4,           Screw4,          0.0f,  30},
    {Screw4,            String5,         0.5f,  31},
    {String5,           Screw5,          0.0f,  32},
    {Screw5,            String6,         0.5f,  33},
    {String6,           Screw6,          0.0f,  34},
    {Screw6,            BoardWaits,      2.5f,  35},
    {BoardWaits,        Dusting,         1.5f,  36},
    {Dusting,           LampWaits,       3.0f,  37},
    {LampWaits,         OldBulb,         0.5f,  38},
    {OldBulb,           NewBulb,         2.2f,  39},
    {NewBulb,           Lamp2Waits,      3.0f,  40},
    {Lamp2Waits,        SwitchScrewsOut, 1.5f,  41},
    {SwitchScrewsOut,   SwitchWires,     1.0f,  42},
    {SwitchWires,       SwitchScrewsIn,  2.0f,  41},
    {SwitchScrewsIn,    SwitchScrewsIn,  2.0f,  Finishing},
};
// clang-format on

const Roomcleaningview::ChainRow* Roomcleaningview::chainRow(int from) {
  // The first row with this `from` wins, so a step may have one row here. The last row leads from
  // SwitchScrewsIn to itself: the step stays put and just the Finishing hint has an effect.
  for (const ChainRow& row : kChain)
    if (row.from == from) return &row;
  // A step without a row is not an error: advanceFrom then leaves both the hint and step_ as they
  // are.
  return nullptr;
}

// With zero or negative seconds fn runs inside this call, before the caller's next line; otherwise
// it runs from an action on this layer. Callers must therefore be ready for its effects at once,
// as shelveBook is when it leaves BooksWait with a delay of 0.
void Roomcleaningview::later(float seconds, std::function<void()> fn) {
  if (seconds <= 0.0f) {
    fn();
    return;
  }
  runAction(common::delayed(seconds, call(std::move(fn))));
}

// Call it with the step just finished. For BooksWait the row has no delay, so hint 3 is shown and
// step_ becomes ComputerWaits before this returns. For ComputerWaits both happen 1.7 s later.
void Roomcleaningview::advanceFrom(int from) {
  const ChainRow* row = chainRow(from);
  if (!row) return;
  const int to = row->to, hint = row->hint, also = row->also;
  // A hintAfter of zero or more gives the hint a timer apart from the step's, and either may fire
  // first. BackCoverWaits shows its hints at 1.7 s and moves on at 2.0 s; ScrewsIn moves on at 1.7
  // s and shows hint 10 at 2.0 s.
  if (row->hintAfter >= 0.0f) {
    later(row->hintAfter, [this, hint, also] {
      handpointer(hint);
      if (also) handpointer(also);
    });
    // Until this fires step_ still holds `from`, so the finished step's handlers must be held off
    // by the items' own states.
    later(row->after, [this, to] { step_ = to; });
    return;
  }
  // The hint runs before step_ changes. Some hint numbers, such as KeyHint and ComputerRearmed,
  // are handlers and not pictures, and they see the old step here. An `also` of 0 means no second
  // hint.
  later(row->after, [this, to, hint, also] {
    handpointer(hint);
    if (also) handpointer(also);
    step_ = to;
  });
}

// ---- the touch handlers, block by block ----

// clang-format off
const Roomcleaningview::TouchRow Roomcleaningview::kTouchRows[] = {
    on(kAnyStep, Began, &Self::touchTopBar),
    on(BooksWait, Began, &Self::pickBooks),
    on(ComputerWaits, Began, &Self::openComputer),
    on({ScrewsOut, ScrewsIn}, Began, &Self::pickScrewdriver),
    on(BackCoverWaits, Began, &Self::openBackCover),
    on(WireEnds, Began, &Self::pickWireEnd),
    on(Soldering, Began, &Self::pickSolderTool),
    on(KeyboardWaits, Began, &Self::openKeyboard),
    on(KeysIn, Began, &Self::pickKey),
    on(AcWaits, Began, &Self::openAc),
    on(AcBodyWaits, Began, &Self::openAcBody),
    on(Net1Waits, Began, &Self::takeOutNet1),
    on({Net1Drying, Net2Drying}, Began, &Self::pickDryer),
    on(Net1Back, Began, &Self::putBackNet1),
    on(Net2Waits, Began, &Self::takeOutNet2),
    on(Net2Back, Began, &Self::putBackNet2),
    on(AcCloses, Began, &Self::closeAcBody),
    on(ChairWaits, Began, &Self::openChair),
    on(Sawing, Began, &Self::pickSaw),
    on(Gluing, Began, &Self::pickGlue),
    on(LegPlacing, Began, &Self::pickNewLeg),
    on(GuitarWaits, Began, &Self::openGuitar),
    on({String1, String2, String3, String4, String5, String6}, Began, &Self::pickStringEnd),
    on({Screw1, Screw2, Screw3, Screw4, Screw5, Screw6}, Began, &Self::tightenGuitarScrew),
    on(BoardWaits, Began, &Self::openBoard),
    on(Dusting, Began, &Self::pickDuster),
    on(LampWaits, Began, &Self::openLamp),
    on(OldBulb, Began, &Self::takeOutOldBulb),
    on(NewBulb, Began, &Self::pickNewBulb),
    on(Lamp2Waits, Began, &Self::openSwitchboard),
    on({SwitchScrewsOut, SwitchScrewsIn}, Began, &Self::pickSwitchScrewdriver),
    on(SwitchWires, Began, &Self::pickSwitchWireEnd),

    on({ScrewsOut, ScrewsIn}, Moved, &Self::dragScrewdriver),  // held only while its pass lasts
    on(WireEnds, Moved, &Self::dragWireEnds),
    on(WireEnds, Moved, &Self::testWiresJoined),  // both joined move the step on at once
    on(&Self::holding_, HoldsSolderTool, Moved, &Self::solder),
    on({String1, String2, String3, String4, String5, String6}, Moved, &Self::dragStringEnd),
    on(&Self::holding_, HoldsLeg, Moved, &Self::dragNewLeg),
    on(&Self::holding_, HoldsGlue, Moved, &Self::dragGlue),
    on(&Self::holding_, HoldsSaw, Moved, &Self::saw),
    on(&Self::holding_, HoldsDryer, Moved, &Self::dry),
    on(KeysIn, Moved, &Self::dragKey),
    on(&Self::holding_, HoldsDuster, Moved, &Self::dust),
    on(&Self::holding_, HoldsBulb, Moved, &Self::dragBulb),
    on({SwitchScrewsOut, SwitchScrewsIn}, Moved, &Self::dragSwitchScrewdriver),
    on(SwitchWires, Moved, &Self::joinSwitchWires),
    on(BooksWait, Moved, &Self::dragBook),  // the last book moves the step on

    on(&Self::holding_, HoldsScrewdriver, Ended, &Self::returnScrewdriver),
    on(&Self::holding_, HoldsSolderTool, Ended, &Self::returnSolderTool),
    on(WireEnds, Ended, &Self::returnWireEnd),
    on({String1, String2, String3, String4, String5, String6}, Ended, &Self::returnStringEnd),
    on(&Self::holding_, HoldsLeg, Ended, &Self::returnNewLeg),
    on(&Self::holding_, HoldsGlue, Ended, &Self::returnGlue),
    on(&Self::holding_, HoldsSaw, Ended, &Self::returnSaw),
    on(&Self::holding_, HoldsDryer, Ended, &Self::returnDryer),
    on(KeysIn, Ended, &Self::returnKey),
    on(&Self::holding_, HoldsDuster, Ended, &Self::returnDuster),
    on(&Self::holding_, HoldsBulb, Ended, &Self::returnBulb),
    on(&Self::holding_, HoldsSwitchScrewdriver, Ended, &Self::returnSwitchScrewdriver),
    on(SwitchWires, Ended, &Self::returnSwitchWireEnd),
    on(BooksWait, Ended, &Self::returnBook),
    on(kAnyStep, Ended, &Self::letGo),
};
// clang-format on

// ---- construction ----

engine::Scene* Roomcleaningview::createScene() {
  return common::makeActivityScene<Roomcleaningview>();
}

// The order is binding: frame, hint rows and touch rows first, then the pictures, then the bar and
// hands that hold pointers to them, and last the first hint and the listeners.
bool Roomcleaningview::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::kHome;
  frame_.topBar.home = {975, 706};
  frame_.topBar.more = {975, 596};
  frame_.topBar.nextParked = {858, 702};
  frame_.topBar.nextHidden = true;
  frame_.topBar.homeClick = kButtonSound;
  frame_.topBar.moreClick = kButtonSound;
  frame_.iconAd.frameAt = {953, 472};
  frame_.iconAd.adAt = {953, 482};
  frame_.praise = common::frames::kStudyRoomPraise;
  next_ = {&Which_Level_Home, 7};
  hintRows_ = kHints;
  touchRows_ = kTouchRows;
  beginActivity(kTag);
  // A fresh start for this room's many pictures; what the scene still showing holds stays alive.
  engine::TextureCache::instance().removeAllTextures();

  buildRoom();
  buildBooks();
  // Added after the room and books and before the pop-ups. Among siblings of equal z the later one
  // is drawn on top, so moving this line changes what the black page covers.
  blackPage = addSprite(this, "black_page.png", {512, 384}, 0, {0.5f, 0.5f}, false);
  buildComputer();
  buildSoldering();
  buildKeyboard();
  buildAc();
  buildChair();
  buildGuitar();
  buildBoard();
  buildLamp();
  buildSwitchboard();
  buildBarAndHands();
  buildTopBar();
  if (engine::Sprite* next = topBar_.next()) common::pulseForever(next, 1.1f, 1.0f);
  common::placeIconAdCorner(this, frame_.iconAd);
  // The pop-ups are shrunk to nothing once they are built, and openPopup later grows one to
  // kFullScale. A new pop-up must join this list or it will be showing from the start.
  for (engine::Layer* popup : {computerPopupLayer, solderingPopupLayer, keyboardPopupLayer,
                               acPopupLayer, chairPopupLayer, guitarPopupLayer, boardPopupLayer,
                               lampPopupLayer, switchboardPopupLayer})
    popup->setScale(0.0f);
  // Set after all the builders, because handpointer returns without showing anything if the hand
  // has no node yet.
  step_ = BooksWait;
  handpointer(HintBook2);
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);
  // Listening starts last, so the handlers find their sprites built and step_ set.
  listenToTouchesAndKeys();
  return true;
}

void Roomcleaningview::buildRoom() {
  addSprite(this, "study_view_bg.png", {512, 384});
  roomBoard = addSprite(this, "bg_board.png", {596.73f, 595.20f});
  // Shares the board's exact point so that it lies over it, as the chair's line does over the
  // chair. If one of a pair is moved, its partner must move by the same amount.
  roomBoardDust = addSprite(this, "bg_board_dust.png", {596.73f, 595.20f});
  roomComputer = addSprite(this, "bg_computer.png", {648.11f, 430.80f});
  roomKeyboard = addSprite(this, "bg_keyboard.png", {646.31f, 338.40f});
  roomAc = addSprite(this, "bg_ac.png", {165.86f, 660.00f});
  roomChair = addSprite(this, "bg_chair.png", {823.89f, 139.20f});
  roomChairLine = addSprite(this, "bg_chair_line.png", {823.89f, 139.20f});
  roomGuitar = addSprite(this, "bg_guitar.png", {356.96f, 292.80f});
  roomLamp = addSprite(this, "bg_lamp_close.png", {836.51f, 606.00f});
  roomLamp2 = addSprite(this, "bg_lamp_2.png", {204.62f, 201.60f});
}

void Roomcleaningview::buildBooks() {
  for (size_t k = 0; k < 3; ++k)
    books[k] = addSprite(this, common::numbered("book_%d.png", int(k) + 1), {});
  // Books are registered in index order, since bookDrag hands the same index back to dragBook and
  // returnBook, which use it for books, bookStates and bookShadows alike.
  for (size_t k = 0; k < 3; ++k) {
    books[k]->setPosition(kBookHome[k]);
    books[k]->runAction(bookPulse());
    bookDrag.add(books[k], kBookHome[k]);
  }
  for (size_t k = 0; k < 3; ++k)
    bookShadows[k] = addSprite(this, common::numbered("book_%d_shadow.png", int(k) + 1), {});
  for (size_t k = 0; k < 3; ++k) bookShadows[k]->setPosition(kBookSlot[k]);
  // Hidden until shelveBook swaps it in for book 1, which has a different picture once it is on
  // the shelf.
  bookFinal = addSprite(this, "book_2_final.png", {104.56f, 439.20f}, 0, {0.5f, 0.5f}, false);
}

// Must run after the other builders: the rubs and held tools below are bound to the net dust,
// board dust, cut line, dryer, duster and saw as they are at this moment.
void Roomcleaningview::buildBarAndHands() {
  // The change rate of 0, 1 lets just the height of the fill vary, and the midpoint's y of 0 keeps
  // its foot still, so the bar grows upward. The top picture has z 10 against the fill's 1 and so
  // covers it.
  barPanel.build(this, {.panel = kBarPanelBack,
                        .bar = kBarFill,
                        .top = kBarPanelTop,
                        .parked = kBarParked,
                        .shown = kBarShown,
                        .z = 0,
                        .barAt = {7.21f, 0.0f},
                        .barZ = 1,
                        .barAnchor = {0.1f, 0.0f},
                        .midpoint = {1.0f, 0.0f},
                        .changeRate = {0.0f, 1.0f},
                        .topAt = {41.46f, 144.0f},
                        .inSeconds = 1.0f,
                        .ease = common::BarEase::BackOut,
                        .topZ = 10});
  // The circles begin hidden on the computer's screws. The first two are moved later to the wire
  // joints by cueRedWire and cueYellowWire, so their positions here do not last for the whole
  // room.
  for (size_t k = 0; k < 4; ++k) {
    cueCircles[k] = addSprite(this, "yorbk_circle.png", {}, 0, {0.5f, 0.5f}, false);
    cueCircles[k]->setPosition(kComputerScrewAt[k]);
    cueCircles[k]->runAction(common::pulse(0.9f, 1.0f));
  }
  const common::HintStyle hand{.image = kHintHand, .at = {500, 500}, .rotation = 0.0f,
                               .z = 0, .flippedY = true, .visible = false};
  hint_.build(this, hand);
  hintHand2.build(this, hand);
  hintHand3.build(this, hand);
  // Created once and kept hidden with an endless duration, so one stream can serve both nets. It
  // is null if it could not be spawned, hence the check.
  dryerParticle =
      common::spawnParticle(this, "yorb_dryer_particle.plist", {70.31f, 316.80f}, 1.0f, 0);
  if (dryerParticle) {
    dryerParticle->setDuration(engine::ParticleSystem::kDurationInfinity);
    dryerParticle->setVisible(false);
  }
  // Comes after the particle is made, since the particle is passed as the dryer's tip. Hint 16
  // points back at the dryer when it lands.
  bindFlownHome(dryerTool, dryer, kDryerWaits, dryerState, 16, dryerParticle,
                kDryerParticleOffset);
  // The dryer's loop plays from the pick.
  const common::RubRow netRow{.kind = common::RubKind::Fade,
                              .share = 0.6,
                              .floor = 5,
                              .stepDown = 3,
                              .wakes = common::LoopWake::Never};
  // Both nets share the row, the bar and the dryer and differ in their dust picture alone, so a
  // change to netRow retunes both.
  netRub1.bind(netRow, {acNetDust1}, stageBar(), &dryerTool);
  netRub2.bind(netRow, {acNetDust2}, stageBar(), &dryerTool);
  bindFlownHome(dusterTool, duster, kDusterRest, dusterState, 36);
  boardRub.bind({.kind = common::RubKind::Fade, .share = 0.5, .floor = 0, .stepDown = 1,
                 .barGate = true},
                {boardDust}, stageBar(), &dusterTool);
  // the saw's own picture cuts (its head is the wood dust), each cutting move waking its loop
  cutRub.bind({.kind = common::RubKind::Count, .share = 0.5, .loopWakes = true, .barGate = true},
              {chairCutLine}, stageBar(), sawTool, &sawHeld.loop());
}

// ---- the pop-ups, the bar, the hands ----

void Roomcleaningview::openPopup(engine::Node* popup) {
  // zoomedIn is set when the 0.5 s growth ends, not here, so during the growth it does not name
  // this pop-up yet.
  blackPage->setVisible(true);
  popup->runAction(sequence(scaleTo(0.5f, kFullScale), call([this, popup] { zoomedIn = popup; })));
  playOnce(kPopUpOpen);
}

void Roomcleaningview::closePopup(engine::Node* popup, float delay) {
  later(delay, [this, popup] {
    // Clears zoomedIn only if it still names this pop-up; a delayed close would otherwise wipe out
    // one opened in the meantime.
    if (zoomedIn == popup) zoomedIn = nullptr;
    popup->runAction(scaleTo(0.5f, 0.0f));
    playOnce(kPopUpClose);
  });
}

void Roomcleaningview::slideBarOut(float delay, bool sound) {
  engine::Sprite* panel = barPanel.panel();
  // The height is read now, not when the delay ends, so a vertical move of the panel during the
  // delay would be undone by the slide.
  const Vec2 out{-300.0f, panel->getPosition().y};
  panel->runAction(sound ? common::slideWithSound(out, 0.5f, "tool_fly_back.mp3", delay)
                         : common::delayed(delay, moveTo(0.5f, out)));
}

engine::ActionPtr Roomcleaningview::panelCome(float wait, engine::ActionPtr move) {
  // Move and sound sit in one spawn behind the wait, so they start together.
  return common::delayed(wait, spawn(std::move(move), call([] { playOnce(kPanelCome); })));
}

// Writes the state into the picture as well: opacity is 255 - doing, so state 1 shows at 254,
// which the eye cannot tell from full. Keep `doing` within 0 to 255, as the cast to uint8_t would
// wrap anything beyond.
void Roomcleaningview::mark(engine::Node* node, int& state, int doing) {
  state = doing;
  node->setOpacity(uint8_t(255 - doing));
}

// The state changes after the 0.1 s fade, so an item cannot be picked again before then. It is
// held by reference and must outlive the action: pass a member, not a local.
engine::ActionPtr Roomcleaningview::fadeBack(int& state, int doing) {
  return sequence(fadeTo(0.1f, uint8_t(255 - doing)), call([&state, doing] { state = doing; }));
}

// Does nothing at all unless the point hits and the state is exactly `from`. On success the state
// becomes from + 1, so a second tap on the same item fails: 0 turns into 1, and the next test
// against 0 returns false.
bool Roomcleaningview::tapped(engine::Node* node, int& state, Vec2 p, int from, const char* click) {
  if (!hits(node, p) || state != from) return false;
  handpointer(HideHint);
  playOnce(click);
  mark(node, state, from + 1);
  return true;
}

engine::ActionPtr Roomcleaningview::withFlyBack(engine::ActionPtr move) {
  return spawn(std::move(move), call([] { playOnce("tool_fly_back.mp3"); }));
}

engine::ActionPtr Roomcleaningview::flyTo(Vec2 to, float seconds) {
  return withFlyBack(moveTo(seconds, to));
}

// Hides all three because which hands are up depends on the order in which the player worked.
void Roomcleaningview::hideAllHands() {
  hint_.hide();
  hintHand2.hide();
  hintHand3.hide();
}

// The tool flies, fades back to `ready`, and then shows the hint. As `ready` is set after landing,
// a tool in flight keeps its old state and cannot be taken. A hint of 0 means none.
void Roomcleaningview::flyHome(engine::Node* tool, int& state, Vec2 home, int hint, int ready) {
  // Stops every clip, not just the tool's loop. It comes before the flight starts, so the fly-back
  // sound is not cut off.
  engine::AudioEngine::stopAll();
  std::vector<engine::ActionPtr> steps{flyTo(home), fadeBack(state, ready)};
  if (hint) steps.push_back(call([this, hint] { handpointer(hint); }));
  tool->runAction(sequence(std::move(steps)));
}

// The HeldTool counterpart of flyHome: the same stop, flight, fade and hint, set up once and
// repeated at each release. A thumb makes the tool hide after its flight.
void Roomcleaningview::bindFlownHome(common::HeldTool& tool, engine::Node* node, Vec2 home,
                                     int& state, int hint, engine::Node* tip, Vec2 tipFrom,
                                     int ready, engine::Node* thumb) {
  const auto back = thumb ? common::ToolReturn::FlyAndHide : common::ToolReturn::Fly;
  tool.bind({.home = home, .back = back, .releaseStopsAll = true,
             .backSound = "tool_fly_back.mp3", .homeAtThumb = true, .backSoundOnTheWay = true},
            node, thumb, tip);
  tool.carriesBeside(tip, tipFrom);
  // Builds new actions at each landing. It keeps a reference to `state`, which therefore has to
  // live as long as the tool.
  tool.landsWith([this, &state, hint, ready] {
    if (!hint) return fadeBack(state, ready);
    return sequence(fadeBack(state, ready), call([this, hint] { handpointer(hint); }));
  });
}

// clang-format off
const Roomcleaningview::HandRow Roomcleaningview::kHandRows[] = {
    {HideHint,           &Self::hideHint},
    {HideSecondHand,     &Self::hideSecondHand},
    {CueRedWire,         &Self::cueRedWire},
    {CueYellowWire,      &Self::cueYellowWire},
    {KeyHint,            &Self::hintTheKey},
    {ComputerScrewWorks, &Self::workComputerScrew},
    {ComputerPassDone,   &Self::completeComputerPass},
    {ComputerRearmed,    &Self::rearmComputer},
    {KeyboardDone,       &Self::completeKeyboard},
    {SwitchScrewWorks,   &Self::workSwitchScrew},
    {SwitchPassDone,     &Self::completeSwitchPass},
    {WiringDone,         &Self::completeWiring},
    {Finishing,          &Self::finish},
};
// clang-format on

void Roomcleaningview::handpointer(int n) {
  // Handlers are looked up before pictures, so a number listed in both tables would run its
  // handler and its kHints row would not be shown.
  for (const HandRow& row : kHandRows)
    if (row.n == n) return (this->*row.run)();
  common::HintHand& hand = handOf(n) == 2 ? hintHand2 : handOf(n) == 3 ? hintHand3 : hint_;
  auto row = std::find_if(std::begin(kHints), std::end(kHints),
                          [n](const HintRow& r) { return r.step == n; });
  // An unknown number is dropped silently, so a hint that fails to appear may simply have no row.
  if (row == std::end(kHints) || !hand.node()) return;
  hand.reveal();
  hand.show(*row);
  // A string hint also lights the guide line at the same index, so kStringHints and guideLines
  // must keep one order: the hint at index 2 shows guideLines[2].
  const auto string = std::find(std::begin(kStringHints), std::end(kStringHints), n);
  if (string != std::end(kStringHints))
    guideLines[size_t(string - std::begin(kStringHints))]->setVisible(true);
}

void Roomcleaningview::cueRedWire() {
  cueCircles[0]->setVisible(true);
  // Measured from the end point of HintRedWire, 30 lower, which gives 239.77, 175.20. If that hint
  // moves, this must follow.
  cueCircles[0]->setPosition({239.77f, 205.20f - 30.0f});
}

void Roomcleaningview::cueYellowWire() {
  cueCircles[1]->setVisible(true);
  // Measured from the start point of HintYellowWire, which gives 750.45, 267.20.
  cueCircles[1]->setPosition({800.45f - 50.0f, 397.20f - 130.0f});
  yellowJointOpen = true;
}

void Roomcleaningview::hintTheKey() {
  // Read from the key at call time, as a fixed kHints row could not follow it, and raised by 100.
  // It goes straight to hint_, because handpointer(KeyHint) would lead back into this method.
  hint_.show(tap(KeyHint, keys[0]->getPosition() + Vec2(0.0f, 100.0f)));
}

// ---- sparkles ----

void Roomcleaningview::setParticles(int n) {
  // n counts from 1. Outside 1 to 9 there is no sparkle or praise, but the sound still plays.
  if (n >= 1 && n <= 9) {
    const SparkleRow& row = kSparkles[n - 1];
    Vec2 at = row.at;
    if (n == 6) at = keySparklePoint;
    if (n == 9) at = socketHit->getPosition();
    engine::ParticleSystem* p = common::spawnParticle(this, row.plist, at, 1.0f, 0);
    if (p) p->setDuration(1.0f);
    if (n != kFullStar) praiseAfter(0.3f);
  }
  playOnce("Change_Sound.mp3");
}

void Roomcleaningview::setParticlesPos(float x, float y) {
  // Keeps the low two bits of the random number, so 7 gives 3 and 8 gives 0: a valid index without
  // a range check.
  const size_t r = engine::platformRandom32() & 3u;
  engine::ParticleSystem* p = common::spawnParticle(this, kPointSparkles[r], {x, y}, 1.0f, 5);
  if (p) p->setDuration(0.9f);
  playOnce("Change_Sound.mp3");
  praiseAfter(0.3f);
}

// ---- the touch: what this touch picked ----

void Roomcleaningview::letGo(Vec2) { holding_ = HoldsNothing; }

// ---- step 0: the books ----

void Roomcleaningview::pickBooks(Vec2 p) {
  for (size_t k = 0; k < 3; ++k) {
    engine::Sprite* book = books[k];
    // A book flying home is still Taken until its fade ends, so it cannot be caught in mid-air,
    // and a shelved one cannot be lifted again.
    if (!hits(book, p) || bookStates[k] != Waiting) continue;
    playOnce("fill_up_bar.mp3");
    mark(book, bookStates[k], Taken);
    bookDrag.take(k);
    // Each book has its hint on a different hand: book 0 on the second, book 1 on the first, book
    // 2 on the third. These lines must agree with handOf.
    if (k == 0) hintHand2.hide();
    if (k == 1) handpointer(HideHint);
    if (k == 2) hintHand3.hide();
  }
}

void Roomcleaningview::dragBook(Vec2 p) {
  bookDrag.followToOwnTarget(p, [this](size_t k) { return bookShadows[k]; },
                             [this](size_t k) { shelveBook(k); });
}

void Roomcleaningview::shelveBook(size_t k) {
  engine::Sprite* book = books[k];
  mark(book, bookStates[k], Done);
  bookShadows[k]->setVisible(false);
  // Books 0 and 2 stop pulsing and stay as they are; book 1 is hidden and replaced by bookFinal.
  if (k != 1) {
    book->stopAllActions();
    book->setPosition(kBookShelved[k]);
  } else {
    book->setVisible(false);
    bookFinal->setVisible(true);
  }
  setParticles(int(k) + 1);
  // Hints lead from book 1 to book 0 to book 2. A player who shelves in another order may be shown
  // a book already in place, as when book 1 comes last; hideAllHands below clears that.
  if (k == 0) handpointer(HintBook3);
  if (k == 1) handpointer(HintBook1);
  // Counts the books that are exactly Done, so this must come before the GroupDone mark on the
  // next line.
  if (std::count(bookStates.begin(), bookStates.end(), Done) != 3) return;
  // Takes book 0 out of the Done count, which can then not reach 3 again, so the step is left just
  // once.
  mark(books[0], bookStates[0], GroupDone);
  setParticles(4);
  // Must come before advanceFrom: the BooksWait row has no delay and shows hint 3 at once, and
  // hiding afterwards would take it away.
  hideAllHands();
  advanceFrom(BooksWait);
}

void Roomcleaningview::returnBook(Vec2) {
  bookDrag.releaseHeld([this](size_t k) {
    // Landing brings the hint back for book 1 alone; the others pass 0.
    flyHome(books[k], bookStates[k], kBookHome[k], k == 1 ? 2 : 0);
    // Stops the old pulse by its tag, because stopping all actions would also end the flight begun
    // on the line above.
    books[k]->stopAllActionsByTag(kBookPulseTag);
    books[k]->runAction(bookPulse());
  });
}
