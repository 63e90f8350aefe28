#pragma once
// Tollivan level 2: the dinner table. The child pulls out four chairs, seats a boy and his father,
// chooses a table cloth, lays the table with seven families of two things from a side panel,
// serves soup, pizza and juice, and feeds the boy and the father in turns. Next (stored as
// Tollivan 3) comes with the finish burst 5 s after the last drink.
//
// The chairs, the cloth, each family, the serving, the juice and the feeding keep a state of their
// own, and the touch rows read them by name; each stage's end is a stage-end row. The touch lock
// is the frame's (set by picks, cleared by touch_manage).
#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/DragGroup.h"
#include "common/HintHand.h"
#include "common/RubStage.h"
#include "common/StageEnd.h"
#include "common/TollivanFrame.h"

namespace dinner {
struct TableHint;
}

class dinner_time : public common::TollivanFrame {
 public:
  // The states of a table family (candles ... ready food).
  enum FamilyState : int {
    Open = 0,      // a thumb may be picked
    Dragging = 1,  // a thing follows the finger
    Placed = 2,    // placed, settling (0 again after 0.5 s)
    Closed = 3,    // both things placed (the ready food's 3 is the soup pot waiting)
    Chosen = 4,    // the cloth's: one is laid, another may be chosen or Done tapped
    Locked = 10,   // the family before has not closed yet
  };
  // The ready food's state goes on through the serving.
  enum ServingState : int {
    PotWaits = 3,
    PotHeld = 4,
    Pouring = 5,
    PizzaWaits = 6,
    FirstSliceHeld = 7,
    SecondPizzaWaits = 8,
    SecondSliceHeld = 9,
    FoodServed = 10,
  };
  enum JuiceState : int {
    JugWaits = 0,
    JugHeld = 1,
    JuicePouring = 2,
    JuiceDone = 3,
    JuiceLocked = 10,
  };
  enum ChairPhase : int { ChairsWait = 0, ChairJustPulled = 1, CharactersWait = 3 };
  // feed_state: each turn's thing waits for a tap, then is held; Fed is the end.
  enum FeedState : int {
    BoySoupWaits = 0,
    BoySoupHeld = 1,
    DadSoupWaits = 2,
    DadSoupHeld = 3,
    BoyPizzaWaits = 4,
    BoyPizzaHeld = 5,
    DadPizzaWaits = 6,
    DadPizzaHeld = 7,
    BoyDrinkWaits = 8,
    BoyDrinkHeld = 9,
    DadDrinkWaits = 10,
    DadDrinkHeld = 11,
    Fed = 12,
    FeedLocked = 50,
  };
  enum Family : int { Candles, Plates, Cutlery, Jugs, Glasses, Bowls, Food, kFamilies };

  static engine::Scene* createScene();
  bool init() override;

  // The scheduled members (the trace names them).
  void character_come(float);
  void table_panel_cloth(float);
  void cloth_change(float);

  static constexpr int kTag = 300;
  // Next stores Tollivan 3, which no scene answers: the loading screen goes back to the level screen.
  static constexpr int kNextLevel = 3;
  static constexpr engine::Vec2 kHome{965.41f, 667.20f};
  static constexpr engine::Vec2 kMore{965.41f, 547.20f};
  static constexpr engine::Vec2 kNext{965.41f, 424.80f};
  static constexpr engine::Vec2 kIconAd{834.0f, 638.0f};

  // ---- places the tests read ----
  static constexpr engine::Vec2 kChairAt[4] = {
      {116.28f, 148.80f}, {339.83f, 300.00f}, {640.00f, 301.20f}, {913.13f, 138.00f}};
  static constexpr engine::Vec2 kSlotA{68.51f, 501.60f};
  static constexpr engine::Vec2 kSlotB{68.51f, 309.60f};
  static constexpr float kClothX = 69.41f;
  static constexpr float kClothY[5] = {553.20f, 475.20f, 393.60f, 316.80f, 234.00f};
  static constexpr engine::Vec2 kDoneButton{64.00f, 88.80f};
  // Where each family's things go (index 0 and 1 for things 1 and 2): the plates, the glasses,
  // the ready food's pot (0) and pizza (1) stand there through the meal.
  static constexpr engine::Vec2 kPlaceAt[kFamilies][2] = {
      {{184.79f, 63.60f}, {840.11f, 61.20f}},    // candles
      {{342.54f, 183.60f}, {649.92f, 183.60f}},  // plates
      {{478.65f, 165.60f}, {792.34f, 182.40f}},  // knife-and-spoon sets
      {{735.55f, 100.80f}, {292.06f, 88.80f}},   // jugs
      {{208.23f, 181.20f}, {560.68f, 157.20f}},  // glasses
      {{381.30f, 127.20f}, {634.59f, 114.00f}},  // soup bowls
      {{414.65f, 39.60f}, {589.52f, 67.20f}},    // ready food
  };
  // The serving targets: a drag whose box holds either point of a pair serves that target.
  static constexpr engine::Vec2 kBowlPoints[2][2] = {{{298.37f, 214.80f}, {343.44f, 225.60f}},
                                                     {{565.18f, 171.60f}, {612.06f, 198.00f}}};
  static constexpr engine::Vec2 kSlicePoints[2][2] = {{{257.80f, 210.00f}, {316.39f, 236.40f}},
                                                      {{619.27f, 216.00f}, {677.86f, 217.20f}}};
  static constexpr engine::Vec2 kGlassPoints[2][2] = {{{199.21f, 337.20f}, {250.59f, 309.60f}},
                                                      {{589.52f, 343.20f}, {611.15f, 274.80f}}};
  static constexpr engine::Vec2 kSpoonAt[2] = {{425.46f, 136.80f}, {676.96f, 124.80f}};
  static constexpr engine::Vec2 kSliceAt[2] = {{347.04f, 187.20f}, {656.23f, 184.80f}};

  // The courses, in the order they are eaten.
  enum Course : int { Soup, Pizza, Drink, kCourses };
  // One feeding turn: the state it waits at (the thing tapped) and is held at (the thing carried
  // to the mouth), and what the feed does.
  struct Turn {
    FeedState waits, held;
    Course course;
    bool boy;
    engine::Vec2 mouth[2];  // a carried thing whose box holds either point is at the mouth
    engine::Vec2 feedAt;    // where it stands while eaten
    const char* animation;  // the character's, as the thing is eaten
    bool loops;
    float moodDelay;
    engine::Vec2 nextHintFrom{}, nextHintTo{};  // the next turn's hint (the last turn has none)
    float nextHintDelay = 0.0f;
    float lock;                                 // the touch lock freed this long after the feed
    engine::Vec2 returnHintFrom, returnHintTo;  // the hint once the thing is let go
    engine::Vec2 home;
    engine::Vec2 wishAt;  // where the turn's wish picture stands in its bubble
    float nextWishAfter;  // the next turn's wish opens this long after the feed
  };
  static constexpr int kTurnCount = 6;
  static constexpr int kLastTurn = kTurnCount - 1;
  static const Turn kTurns[kTurnCount];

  int feedState() const { return feed_state; }
  int familyState(Family f) const { return this->*kFamilyStates[f]; }
  int familyCount(Family f) const { return families_[f].count; }
  int juiceState() const { return juice_state; }
  int chairsPulled() const { return chairs_pulled; }
  int soupCount() const { return soup_count; }

 private:
  struct FamilyNodes {
    int count = 0;
    std::array<engine::Sprite*, 6> thumbs{};  // from index 1
    std::array<engine::Sprite*, 3> places{};  // from index 1 (the plates' two places too)
    std::array<bool, 3> full{};               // a place shown full, from index 1
    std::array<engine::Sprite*, 6> copies{};  // the copy each thing is carried as, where one is
    std::array<engine::Sprite*, 6> with{};    // what shows with a thing (a bowl's spoon, a plate)
    // The thumbs from index 0, each carried (as its copy) to its place, its ghost.
    common::DragGroup things;
  };

  // ---- building ----
  void buildCharacters();
  void buildChairs();
  void buildPanel();
  void buildTableFamilies();
  void buildServing();
  void buildBubbles();
  void buildFrame();
  engine::Sprite* add(const std::string& image, engine::Vec2 at, bool visible = true,
                      int opacity = 255, float scale = 1.0f);

  // ---- touch-began ----
  void pullChair(engine::Vec2 p);
  void seatCharacters(engine::Vec2 p);
  void chooseCloth(engine::Vec2 p);
  void tapClothDone(engine::Vec2 p);
  void pickTableThing(Family f, engine::Vec2 p);
  // ---- touch-moved ----
  void dragTableThing(Family f, engine::Vec2 p);
  void pourSoup(engine::Vec2 p);
  void carrySlice(engine::Vec2 p);
  void pourJuice(engine::Vec2 p);
  void feed(int turn, engine::Vec2 p);
  // ---- touch-ended ----
  void returnTableThing(Family f, engine::Vec2 p);
  // A family's three rows, each for the family it names (yieldedRows).
  template <Family F>
  void pickFrom(engine::Vec2 p) { pickTableThing(F, p); }
  template <Family F>
  void carryFrom(engine::Vec2 p) { dragTableThing(F, p); }
  template <Family F>
  void returnTo(engine::Vec2 p) { returnTableThing(F, p); }
  // A feeding turn's carry to the mouth, for the turn it names (yieldedRows).
  template <int T>
  void feedTurn(engine::Vec2 p) { feed(T, p); }
  template <int... F, int... T>
  static std::vector<TouchRow> yieldedRows(std::integer_sequence<int, F...>,
                                           std::integer_sequence<int, T...>);
  static std::span<const TouchRow> touchRows();

  // ---- the held things of the serving and the feeding ----
  void bindServingTools();
  void bindFeeders();

  // ---- the parts of those ----
  void placeThing(Family f, size_t k, int slot);
  void fillPlace(Family f, size_t k, int slot);
  void sparkle(const char* list, engine::Vec2 at, float seconds);
  void pourSoundThenWait(int* state, int waiting);
  void closeFamily(Family f);
  void armHint(const dinner::TableHint& hint, float showAfter);
  void beckon();
  void flashCloth();
  std::vector<common::NodeMove> panelWithCloths(bool in, float seconds);
  std::vector<common::NodeMove> panelWithThumbs(Family f, float after);
  common::StageEnd familyEnd(Family f);
  void pourSoupInto(int bowl);
  void pourJuiceInto(int glass);
  void openWish(const Turn& t, float delay);
  void closeWish(const Turn& t, float delay);
  void changeWishes(int turn);
  std::vector<engine::Sprite*> wishPictures(const Turn& t) const;
  void setAnimation(engine::SkeletonNode* who, const char* animation, bool loop);
  void moodAfter(engine::SkeletonNode* who, bool boy, float delay);
  void eatSoup(const Turn& t, engine::Sprite* spoon);
  void eatSlice(const Turn& t, engine::Sprite* slice);
  void drinkJuice(const Turn& t, engine::Sprite* glass);
  engine::Sprite* feedingThing(const Turn& t) const;
  common::StageEnd turnEnd(int turn, engine::Sprite* thing);
  // The served things where the table holds them: the ready food's pot and pizza, the juice's jug.
  engine::Sprite* pot() const { return families_[Food].places[1]; }
  engine::Sprite* pizza() const { return families_[Food].places[2]; }
  engine::Sprite* juiceJug() const { return families_[Jugs].places[2]; }

  // What a course's feed is: the thing's picture once tapped (the spoon with soup; none: kept),
  // the praise after it, the juice carried with the glass, when its wish closes, the wish
  // pictures (a second one or none) and what eating it does.
  struct CourseRow {
    const char* loaded;
    bool praised;
    bool withJuice;
    float wishClosesAfter;
    std::array<engine::Sprite*, 3> dinner_time::*wish[2];
    void (dinner_time::*eat)(const Turn&, engine::Sprite*);
  };
  static const CourseRow kCourseRows[kCourses];
  static const TouchRow kOpeningRows[];
  static const TouchRow kServingRows[];

  // ---- nodes, in creation order ----
  engine::Sprite* background = nullptr;
  engine::Sprite* boy_standing = nullptr;
  engine::Sprite* dad_standing = nullptr;
  std::array<common::HintHand, 2> character_hands{};  // each beckoning to his chair
  std::array<engine::Sprite*, 4> chairs{};
  engine::SkeletonNode* boy_skeleton = nullptr;
  engine::SkeletonNode* dad_skeleton = nullptr;
  engine::Sprite* table = nullptr;
  engine::Sprite* panel = nullptr;
  std::array<engine::Sprite*, 5> cloth_thumbs{};
  engine::Sprite* table_cloth = nullptr;
  engine::Sprite* cloth_flash = nullptr;
  engine::Sprite* cloth_done_button = nullptr;
  std::array<FamilyNodes, kFamilies> families_{};
  std::array<engine::Sprite*, 3> spoons{};
  std::array<engine::Sprite*, 3> soups{};
  std::array<engine::Sprite*, 3> juice_fills{};
  engine::Sprite* pizza_plate = nullptr;
  std::array<engine::Sprite*, 3> pizza_pieces{};
  engine::Sprite* pizza_drag = nullptr;
  engine::Sprite* jug_pour = nullptr;
  std::array<common::HintHand, 4> chair_hands{};  // each bobbing over its chair
  std::array<engine::Sprite*, 3> think_bubbles{};
  std::array<engine::Sprite*, 3> think_food{};
  std::array<engine::Sprite*, 3> think_pizza{};
  std::array<engine::Sprite*, 3> think_water{};
  std::array<engine::Sprite*, 3> think_juice{};
  std::array<engine::Sprite*, 2> juice_drink_glasses{};
  std::array<engine::Sprite*, 2> drink_glasses{};
  std::vector<std::pair<engine::Sprite*, engine::Vec2>> wishBase_;  // where each wish picture waits

  // The soup pot, the slice taken off the pizza (twice) and the juice jug; each turn's thing to
  // feed (a spoon, a slice, a glass), from the table to the mouth.
  common::HeldTool pot_, slice_, jug_;
  common::HeldTool boy_spoon_, dad_spoon_, boy_slice_, dad_slice_, boy_glass_, dad_glass_;
  static common::HeldTool dinner_time::*const kFeeders[kTurnCount];

  // ---- state ----
  // Each family's own state (the food's goes on through the serving).
  int candles_state = Locked;
  int plates_state = Locked;
  int cutlery_state = Locked;
  int jugs_state = Locked;
  int glasses_state = Open;  // its thumbs wait off screen until the panel brings them
  int bowls_state = Locked;
  int food_state = Locked;
  static int dinner_time::*const kFamilyStates[kFamilies];
  int& stateOf(Family f) { return this->*kFamilyStates[f]; }
  int seated_count = 0;
  int feed_state = FeedLocked;
  int chair_phase = ChairsWait;
  int chairs_pulled = 0;
  std::array<int, 4> chair_pulled{};      // each chair, once pulled out
  std::array<int, 2> character_seated{};  // the boy and his father, once seated
  int cloth_state = Locked;
  int cloth_choice = 0;
  int soup_count = 0;
  int juice_state = JuiceLocked;
  int juice_count = 0;
  common::RubStage soup_pour_, juice_pour_;  // each bowl, each glass poured once, met at its rim
};
