/*
 * Turns the room's item prices into a sum of 50, 20 and 10 notes and leads the child through
 * putting them into a cash drawer. init reads the room's row, builds the nodes and starts the
 * timed entrances, unless the coins fall short. From there drawerState_ leads: Enter_Note arms the
 * drawer, a tap opens it, Check_Done arms it again once the placed counts reach the note counts,
 * and a second tap closes it and brings in Next. notes_, noteValues_ and noteDrag_ share one
 * index, so they must be filled in the same order.
 */
#include "wisperlane/Money_Give.h"

#include <algorithm>

#include "base/globals.h"
#include "common/Nodes.h"
#include "common/SceneFactory.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/WisperlaneRoom.h"
#include "wisperlane/coin_panal.h"

using namespace engine::actions;
using common::addSprite;
using common::hits;

namespace {
constexpr const char* kTap = kTapSound;
constexpr const char* kEntry = kEntrySound;

constexpr Vec2 kOnePlace{801.5f, 492.91f};
constexpr std::array<Vec2, 3> kThreePlaces{Vec2{751.5f, 422.91f}, Vec2{870.48f, 496.64f},
                                           Vec2{915.77f, 371.71f}};

// Rooms 4 and 6 have paid per item in the shop: here they pay by notes only.
constexpr Money_Give::RoomRow kRooms[] = {
    {"SS_Bg_3.png", {"KV_Ovan_Use.png"}, 1, {150}, true, 5, {Vec2{810.0f, 440.0f}}},
    {"BCA_buy_screen.png", {"BCA_lamp_table_obj_purchase.png"}, 1, {200}, true, 8, {kOnePlace}},
    {"tv_shop_bgLR.png", {"tvLR.png"}, 1, {180}, false, 8, {kOnePlace}},
    {"SS_Bg_1.png", {"SS_Use_Toy_1.png", "SS_Use_Toy_2.png", "SS_Use_Toy_3.png"}, 3,
     {100, 50, 150}, false, 8, kThreePlaces},
    {"washing-machine-bg.png", {"washing-machine-shop-screen.png"}, 1, {300}, false, 8,
     {kOnePlace}},
    {"SS_Bg_3.png", {"J_BATH_buy_5.png", "J_BATH_buy_2.png", "J_BATH_buy_4.png"}, 3,
     {100, 50, 150}, false, 8, kThreePlaces},
    {"SS_Bg_3.png", {"J_umbrella.png"}, 1, {180}, false, 8, {kOnePlace}},
};

// Where the notes land, in the order they fly in. Room 1 uses the first five, which fits its 150
// (five notes by countNotes); the dearest rooms owe 300, which makes exactly eight.
constexpr Vec2 kHomes[Money_Give::kNoteHomes] = {
    {411.44f, 455.68f}, {539.63f, 451.58f}, {410.67f, 421.89f}, {540.4f, 416.77f},
    {461.34f, 391.17f}, {402.23f, 339.97f}, {427.56f, 309.25f}, {559.59f, 325.63f}};

// The drawer's compartments by value: the note slots, the box that takes a note (left, bottom,
// width, height), the arrow over it and the sparkle of a placed note.
struct Compartment {
  int value;
  Vec2 slots[5];
  engine::Rect box;
  Vec2 arrow;
  Vec2 sparkle;
};
constexpr Compartment kCompartments[] = {
    {10,
     {{291.69f, 173.06f}, {321.63f, 166.91f}, {280.18f, 150.53f}, {313.19f, 142.34f},
      {282.48f, 138.07f}},
     {234, 121, 140, 53}, {287.86f, 154.62f}, {299.0f, 147.0f}},
    {20,
     {{477.46f, 180.22f}, {560.36f, 163.84f}, {475.15f, 143.36f}, {561.13f, 139.17f},
      {524.28f, 138.1f}},
     {423, 121, 176, 37}, {501.25f, 154.62f}, {509.7f, 147.0f}},
    {50,
     {{714.65f, 177.15f}, {746.89f, 158.72f}, {719.26f, 147.46f}, {763.01f, 139.26f},
      {723.86f, 138.0f}},
     {676, 132, 99, 40}, {726.16f, 164.86f}, {724.0f, 147.0f}},
};

// Null for a value without a compartment. A new kind of note needs a row here before it can be
// dropped.
const Compartment* compartment(int value) {
  for (const Compartment& c : kCompartments)
    if (c.value == value) return &c;
  return nullptr;
}

}  // namespace

const Money_Give::RoomRow* Money_Give::roomRow(int room) {
  return room >= 1 && room <= int(std::size(kRooms)) ? &kRooms[room - 1] : nullptr;
}

// The strict > breaks the last 50 and the last 20 into smaller notes: 150 becomes 50, 50, 20, 20,
// 10, where >= would give three 50s, and 300 becomes five 50s, two 20s and a 10. A remainder under
// 10 gets no note.
Money_Give::NoteCount Money_Give::countNotes(int amount) {
  NoteCount n;
  int rest = amount;
  for (; rest > 50; rest -= 50) ++n.fifty;
  for (; rest > 20; rest -= 20) ++n.twenty;
  for (; rest >= 10; rest -= 10) ++n.ten;
  return n;
}

Vec2 Money_Give::compartmentPoint(int value) {
  const Compartment* c = compartment(value);
  return c ? c->arrow : Vec2();
}

engine::Scene* Money_Give::createScene() { return common::makeScene<Money_Give>(); }

bool Money_Give::init() {
  if (!Layer::init()) return false;
  wisperlane::SceneRow frame;
  frame.iconAdType = -1;
  frame.opensStory = false;
  frame.coinZ = wisperlane::kShopCoinZ;
  frame.iconFrameAt = {75.0f, 672.0f};
  frame.iconAdAt = {75.0f, 682.0f};
  wisperlane::beginScene(this, frame, Hand_Money_Give, coin_Money_Give);

  const RoomRow* row = roomRow(Which_Level_Wisperlane);
  buildCounter(row);
  // The row must be read before the items and notes are built: buildItems needs the names, places
  // and prices, and buildNotes needs the total.
  takeRoomsItems(row);
  buildItems();
  buildNotes();
  hintNote_ = addSprite(this, "SS_Note_1.png", {2000.0f, 2000.0f}, 4);
  if (hintNote_) hintNote_->setOpacity(200);
  for (int k = 1; k <= homeCount_; ++k) homes_[k] = kHomes[k - 1];
  next_ = addSprite(this, "Next_Button.png", {880.0f, -500.0f}, 100);
  buildNoCoinPopUp();
  wisperlane::listenTouches(this, false, [this](Vec2 at) { onTouchBegan(at); },
                            [this](Vec2 at) { onTouchMoved(at); },
                            [this](Vec2 at) { onTouchEnded(at); });
  wisperlane::finishScene(this);
  scheduleOnce(ENGINE_SEL(Money_Give::EnabledKeyBack), wisperlane::kKeyBackAfter);
  engine::log("A70 %d", int(money_cut));

  if (row && row->takesCoins) {
    engine::log("Total_Coin %d,Total_Rs_Given %d", Total_Coin, Total_Rs_Given);
    // Coins still on their way count: a payment in flight is spent already.
    if (coin_panal::spendable() < Total_Rs_Given) {
      // Leaves before any entrance is scheduled: the notes stay hidden and the drawer stays in
      // kDrawerIncoming, where taps on it do nothing. The result is still true, since the scene
      // has to exist to show the pop-up.
      No_Coin_Popup_Open();
      return true;
    }
    // The test above is strict, so exactly 150 coins pay for 150.
    if (coin_Money_Give) coin_Money_Give->Coin_Reduce(kCoinsTo, Total_Rs_Given);
  }
  Entry_Effect();
  scheduleOnce(ENGINE_SEL(Money_Give::Enter_Purchased_Item), 1.5f);
  scheduleOnce(ENGINE_SEL(Money_Give::Enter_Note), 4.0f);
  return true;
}

// The room's items, prices and note homes, and the total to pay.
void Money_Give::takeRoomsItems(const RoomRow* row) {
  // The row's count and prices overwrite the globals that the shop filled. Without a row the
  // globals are used as they stand.
  if (row) {
    No_Of_Item_Purchase_By_User = row->itemCount;
    for (int k = 0; k < row->itemCount; ++k) {
      Final_Price[k + 1] = row->prices[size_t(k)];
      itemNames_[k + 1] = row->items[size_t(k)];
      itemPlaces_[k + 1] = row->places[size_t(k)];
    }
    homeCount_ = row->noteHomes;
  }
  const int n = No_Of_Item_Purchase_By_User;
  // A count outside 1 to 3 leaves itemCount_ and the total at zero and keeps the loops inside
  // their arrays. Room 4 adds up 100 + 50 + 150 = 300.
  if (n >= 1 && n <= kMaxItems) {
    itemCount_ = n;
    for (int k = 1; k <= n; ++k) Total_Rs_Given += Final_Price[k];
  }
  engine::log("Total_Rs_Given %d", Total_Rs_Given);
  engine::log("value=%d,value1=%d", Total_Rs_Given / 10, Total_Rs_Given % 10);
}

void Money_Give::buildCounter(const RoomRow* row) {
  background_ = addSprite(this, "SS_Bg_1.png", {512.0f, 384.0f}, 1);
  if (background_ && row) background_->setTexture(row->background);
  girl_ = engine::SkeletonNode::createWithJsonFile("girl.json", "girl.atlas", 1.0f);
  if (girl_) {
    girl_->setPosition({10.0f, 780.0f});
    girl_->setScale(0.5f);
    girl_->setTimeScale(0.7f);
    girl_->setAnimation(0, "happy_animation", false);
    girl_->addAnimation(0, "normal_animation", true);
    addChild(girl_, 2);
  }
  addSprite(this, "SS_Table_1.png", {512.0f, 144.0f}, 2);
  drawer_ = addSprite(this, "SS_Drawer_Close.png", kDrawerAt, 2);
  addSprite(this, "SS_Table_2.png", {512.0f, 376.0f}, 2);
  book_ = addSprite(this, "SS_book.png", {-200.0f, 448.51f}, 2);
  calendar_ = addSprite(this, "SS_Calender.png", {-300.0f, 346.11f}, 2);
}

void Money_Give::buildItems() {
  for (int k = 1; k <= itemCount_; ++k) {
    const char* name = itemNames_[k] ? itemNames_[k] : "SS_Use_Toy_1.png";
    engine::Sprite* item =
        addSprite(this, name, {itemPlaces_[k].x + 500.0f, itemPlaces_[k].y}, 3);
    if (!item) continue;
    items_[k] = item;
    wisperlane::addPriceTag(item, Final_Price[k]);
  }
}

void Money_Give::buildNotes() {
  const NoteCount count = countNotes(Total_Rs_Given);
  Total_note_Of_50_Rs = count.fifty;
  Total_note_Of_20_Rs = count.twenty;
  Total_note_Of_10_Rs = count.ten;
  Total_Note = count.total();
  engine::log("Total_Note %d", Total_Note);
  engine::log("Total_note_Of_50_Rs %d", Total_note_Of_50_Rs);
  engine::log("Total_note_Of_20_Rs %d", Total_note_Of_20_Rs);
  engine::log("Total_note_Of_10_Rs %d", Total_note_Of_10_Rs);
  // Both vectors get an entry together or not at all, so an index means the same note in each.
  auto add = [this](int notes, const char* image, int value) {
    for (int i = 0; i < notes; ++i) {
      engine::Sprite* note = addSprite(this, image, {273.0f, 687.0f}, 1);
      if (!note) continue;
      note->setVisible(false);
      note->setTag(value);
      notes_.push_back(note);
      noteValues_.push_back(value);
    }
  };
  add(Total_note_Of_50_Rs, "SS_Note_1.png", 50);
  add(Total_note_Of_20_Rs, "SS_Note_2.png", 20);
  add(Total_note_Of_10_Rs, "SS_Note_3.png", 10);
}

void Money_Give::buildNoCoinPopUp() { noCoin_.build(this); }

engine::Sprite* Money_Give::note(int k) const {
  return k >= 1 && k <= int(notes_.size()) ? notes_[size_t(k - 1)] : nullptr;
}

Vec2 Money_Give::noteHome(int k) const {
  // A note without a home of its own gets the point where the notes start, so it would only turn
  // on the spot.
  return k >= 1 && k <= homeCount_ ? homes_[k] : Vec2(273.0f, 687.0f);
}

// ---- the visit ----

void Money_Give::Entry_Effect() {
  auto slideIn = [](engine::Sprite* s, float wait, Vec2 to) {
    if (!s) return;
    s->runAction(sequence(delay(wait), spawn(easeBackOut(moveTo(0.5f, to)),
                                             call([] { common::playOnce(kEntry); }))));
  };
  slideIn(book_, 0.5f, {122.05f, 448.51f});
  slideIn(calendar_, 1.0f, {103.63f, 346.11f});
}

void Money_Give::Enter_Purchased_Item(float) {
  for (int k = 1; k <= itemCount_; ++k) {
    if (!items_[k]) continue;
    items_[k]->runAction(sequence(delay(float(k) * 0.26f),
                                  spawn(moveTo(0.26f, itemPlaces_[k]),
                                        call([] { common::playOnce(kEntry); }))));
  }
}

void Money_Give::Enter_Note(float) {
  // Note k leaves after k half seconds and flies for another half. It is shown and joins noteDrag_
  // as it leaves, so it can be taken in flight. The growing waits make the group's order match
  // notes_ and noteValues_, which the drag callbacks rely on. Its order rises to 3 a moment later,
  // above the tables at 2.
  for (int k = 1; k <= int(notes_.size()); ++k) {
    engine::Sprite* n = notes_[size_t(k - 1)];
    n->runAction(sequence(
        delay(float(k) * 0.5f), call([this, n, k] {
          n->setVisible(true);
          noteDrag_.add(n, noteHome(k));
        }),
        spawn(moveTo(0.5f, noteHome(k)), rotateBy(0.5f, 360.0f),
              call([] { common::playOnce("SS_Money_Fly.mp3"); }),
              sequence(delay(0.1f), call([n] { n->setLocalZOrder(3); })))));
  }
  // With eight notes the drawer is armed after 5 seconds, when the last note has landed at 4.5.
  // With five it is armed after 2, while notes still come in until 3. Below three notes max holds
  // the wait at zero.
  if (background_)
    background_->runAction(sequence(delay(std::max(0.0f, float(Total_Note - 3))), call([this] {
                                      setDrawer(kDrawerArmedOpen);
                                      if (Hand_Money_Give)
                                        Hand_Money_Give->Arrow1Indi(kDrawerAt, 0.0f, 1.0f, -1);
                                    })));
}

void Money_Give::Show_Hint_To_Put_Money(float) {
  // The hint shows the 50 picture going from the first home to the 50 compartment, which fits
  // because notes_ starts with the 50s when the sum is over 50. If a note was taken before this
  // timer fires, the loop must not start any more.
  if (!hintNote_ || hintNoteDone_) return;
  hintNote_->runAction(repeatForever(sequence(show(), place(noteHome(1)),
                                              moveTo(2.0f, compartmentPoint(50)), delay(0.1f),
                                              hide())));
}

void Money_Give::check_indication() {
  const int k = noteDrag_.held();
  const Compartment* c = k >= 0 ? compartment(noteValues_[size_t(k)]) : nullptr;
  if (c && Hand_Money_Give) Hand_Money_Give->Arrow1Indi(c->arrow, 0.0f, 1.0f, -1);
}

// The note k over its value's compartment, placed there (the group placed it).
void Money_Give::Money_Goes_To_Drawer(size_t k) {
  // Expects a note whose value has a compartment, as the test in onTouchMoved ensures; c is not
  // checked again. placed refers to the counter of this value and is raised first, so the first 50
  // takes slots[0]. The five 50s of a 300 payment fill all the slots, and more would pile up on
  // the last one.
  engine::Node* n = noteDrag_[k].node;
  const Compartment* c = compartment(noteValues_[k]);
  int& placed = c->value == 50 ? placed50_ : c->value == 20 ? placed20_ : placed10_;
  ++placed;
  common::playOnce("put_sfx.mp3");
  n->setPosition(c->slots[std::clamp(placed, 1, 5) - 1]);
  if (Hand_Money_Give) {
    Hand_Money_Give->HideArrow1();
    Hand_Money_Give->Particle(c->sparkle, 0.2f, false);
  }
  n->setTag(kPlacedTag);
  Check_Done();
}

void Money_Give::Check_Done() {
  // Runs after each placed note and counts by value, so the order of placing does not matter: 150
  // is complete at two 50s, two 20s and one 10. The new state is what lets tapDrawer act again.
  if (placed50_ < Total_note_Of_50_Rs || placed20_ < Total_note_Of_20_Rs ||
      placed10_ < Total_note_Of_10_Rs)
    return;
  engine::log("check complete");
  if (background_)
    background_->runAction(sequence(delay(0.2f), call([this] {
                                      setDrawer(kDrawerArmedClose);
                                      if (Hand_Money_Give)
                                        Hand_Money_Give->Arrow1Indi(kDrawerAt - Vec2(0, 80), 0.0f,
                                                                    1.0f, -1);
                                    })));
}

void Money_Give::Enter_Money_Give_Next_Btn(float wait) {
  wisperlane::slideNextIn(next_, kNextAt, wait);
}

void Money_Give::change_scene(float) {
  // Set before the pop, so the flag is already up when the scene underneath comes back.
  is_payment_done = true;
  engine::Director::instance().popScene();
}

// ---- touches ----

void Money_Give::onTouchBegan(Vec2 at) {
  if (tapDrawer(at)) return;
  if (pickNote(at)) return;
  tapNext(at);
}

bool Money_Give::tapDrawer(Vec2 at) {
  if (!drawer_ || !hits(drawer_, at)) return false;
  // An unarmed drawer declines the touch, so onTouchBegan can still offer it to the notes. Both
  // branches below leave the armed state at once, so a quick second tap ends here.
  if (drawerState_ != kDrawerArmedOpen && drawerState_ != kDrawerArmedClose) return false;
  common::playOnce(kTap);
  if (Hand_Money_Give) Hand_Money_Give->HideArrow1();
  if (drawerState_ == kDrawerArmedOpen) {
    setDrawer(kDrawerOpen);
    drawer_->setTexture("SS_Drawer_Open.png");
    scheduleOnce(ENGINE_SEL(Money_Give::Show_Hint_To_Put_Money), 0.5f);
  } else {
    setDrawer(kDrawerClosed);
    drawer_->setTexture("SS_Drawer_Close.png");
    Enter_Money_Give_Next_Btn(0.5f);
    // The notes are children of the layer, not of the drawer, so changing the drawer's picture
    // would not make them disappear.
    for (engine::Sprite* n : notes_) n->setVisible(false);
  }
  common::playOnce("CM_door_open.mp3");
  if (Hand_Money_Give) Hand_Money_Give->Particle(kDrawerAt, 0.5f, false);
  return true;
}

void Money_Give::setDrawer(DrawerTag state) {
  drawerState_ = state;
  if (drawer_) drawer_->setTag(state);
}

// Only a note that has come in (shown) can be taken; taking it stops its flight, so a note
// picked while the last ones fly in stays under the finger.
bool Money_Give::pickNote(Vec2 at) {
  const int k = wisperlane::pickForShop(noteDrag_, background_, at, 20);
  if (k < 0) return false;
  // Taking a note in flight cuts its rotateBy short, which would leave it tilted.
  noteDrag_[size_t(k)].node->setRotation(0.0f);
  if (hintNote_) {
    hintNote_->stopAllActions();
    hintNote_->setVisible(false);
    hintNoteDone_ = true;
  }
  check_indication();
  return true;
}

void Money_Give::onTouchMoved(Vec2 at) {
  // The note rides 60 above the finger. The first move that brings its box against the compartment
  // of its own value counts as the drop, without waiting for the finger to lift; over another
  // compartment it keeps following.
  noteDrag_.followUntil(
      at + Vec2(0, 60),
      [this](size_t k) {
        const Compartment* c = compartment(noteValues_[k]);
        return c && noteDrag_[k].node->getBoundingBox().intersectsRect(c->box);
      },
      [this](size_t k) { Money_Goes_To_Drawer(k); });
}

void Money_Give::onTouchEnded(Vec2) {
  noteDrag_.releaseHeld([this](size_t k) {
    // A note let go short of its compartment jumps straight back to its home and to order 3, which
    // Enter_Note gave it.
    noteDrag_[k].node->setPosition(noteDrag_[k].home);
    noteDrag_[k].node->setLocalZOrder(3);
    if (Hand_Money_Give) Hand_Money_Give->HideArrow1();
  });
}

void Money_Give::tapNext(Vec2 at) {
  if (!wisperlane::tapShopNext(next_, nextState_, at, nullptr)) return;
  // The cheer comes after 1 second and the pop after 4, which leaves the particles 3 seconds on
  // screen.
  if (background_)
    background_->runAction(sequence(delay(1.0f), call([] {
                                      common::playOnce("cheer.mp3");
                                      if (Hand_Money_Give)
                                        Hand_Money_Give->Particle({512.0f, 384.0f}, 0.0f, true);
                                    })));
  scheduleOnce(ENGINE_SEL(Money_Give::change_scene), kPopAfterNext);
}

// ---- no coins ----

void Money_Give::No_Coin_Popup_Open() {
  engine::log("No Coin");
  noCoin_.open(false);
}
