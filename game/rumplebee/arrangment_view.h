#pragma once
// Rumplebee level 2: the dream and the room arrangement. Jimmy dreams (13 s), says his line
// (typed, with its voice), then the child puts 23 things in order, group by group: ten toys into
// the basket, four books onto the shelf, three buntings onto the wall, the t-shirt and the pants
// into the wardrobe, the flower pot, the lamp and the two wall objects. Next leads to level 3
// through the interstitial loading screen.
//
// Each group is a common::DragGroup that keeps its things' states; a thing's floor sprite (a toy,
// the t-shirt and the pants: the sprite itself) shows its state as its opacity, written by
// showState alone and never read back.
#include <functional>
#include <optional>
#include <span>

#include "common/DragGroup.h"
#include "rumplebee/RumplebeeStory.h"

class arrangment_view : public RumplebeeStory {
 public:
  // The toy lock, the scene's story gate.
  enum ToyLock : int {
    PlayOpen = 0,      // the room answers
    JustPlaced = 1,    // for one second after a toy lands in the basket
    StoryRunning = 10  // the dream and the line: only home and More Games answer
  };
  // How a thing's state shows: its floor sprite's opacity.
  enum Mark : int {
    Locked = 250,      // not opened yet (flower pot, lamp, wall objects)
    FlyingBack = 251,  // a toy on its way back after a missed drop
    Closed = 252,      // the group's closing step has run (t-shirt, wall object 2)
    Placed = 253,
    Held = 254,
    Waiting = 255,
  };
  // A thing's states beyond its group's: not opened yet, or on its way back after a missed drop.
  enum ThingState : int { NotOpenYet = common::DragGroup::Closed + 1, OnItsWayBack };
  // The hint hand's opacity once a toy is in the basket.
  static constexpr int kHandAfterAToy = 254;
  // What the finger holds: a thing of one group (or several, where they lie one over another).
  enum Holding : int { Nothing, AToy, ABook, ABunting, Clothes, ThePot, TheLamp, AWallObject };

  static constexpr int kToys = 10;
  static constexpr int kBooks = 4;
  static constexpr int kBuntings = 3;
  static constexpr int kWallObjects = 2;
  static constexpr int kClothes = 2;  // the t-shirt and the pants
  enum Cloth : int { kShirt, kPants };  // their places in the clothes' group
  static constexpr int kNextLevel = 3;
  // A group's count once its closing step has run: one past its size.
  static constexpr int closedCount(int size) { return size + 1; }
  static constexpr float kPlayOpensAt = 23.7f;  // after the build

  static constexpr engine::Vec2 kToyAt[kToys + 1] = {
      {},         {182, 206}, {82, 150},  {945, 57},  {439, 140}, {537, 145},
      {128, 90},  {388, 46},  {336, 124}, {905, 127}, {991, 144}};
  static constexpr engine::Vec2 kToyInBasket[kToys + 1] = {
      {},        {592, 56}, {670, 56}, {744, 58}, {636, 52}, {775, 52},
      {800, 57}, {771, 80}, {647, 56}, {623, 78}, {800, 61}};
  static constexpr engine::Vec2 kBasketHitAt{690.0f, 157.0f};
  static constexpr engine::Vec2 kBookAt[kBooks] = {{398, 211}, {173, 34}, {484, 82}, {286, 184}};
  static constexpr engine::Vec2 kBookShelf[kBooks] = {
      {593, 528}, {575, 528}, {556, 528}, {537, 526}};
  static constexpr engine::Vec2 kBuntingAt[kBuntings] = {{984, 337}, {775, 327}, {539, 343}};
  static constexpr engine::Vec2 kBuntingWall[kBuntings] = {{989, 601}, {895, 592}, {816, 600}};
  static constexpr engine::Vec2 kPotAt{347.0f, 276.0f};
  static constexpr engine::Vec2 kPotOutline{839.0f, 464.0f};
  static constexpr engine::Vec2 kLampAt{274.0f, 69.0f};
  static constexpr engine::Vec2 kLampOutline{910.0f, 504.0f};
  static constexpr engine::Vec2 kWallAt[kWallObjects] = {{319, 343}, {52, 52}};
  static constexpr engine::Vec2 kWallOutline[kWallObjects] = {{701, 552}, {774, 516}};
  static constexpr engine::Vec2 kShirtAt{108.0f, 238.0f};
  static constexpr engine::Vec2 kPantsAt{190.0f, 340.0f};
  // A dropped t-shirt or pants counts once its box holds one of its two wardrobe points.
  static constexpr engine::Vec2 kShirtPoints[2] = {{655, 440}, {638, 360}};
  static constexpr engine::Vec2 kPantsPoints[2] = {{870, 454}, {861, 355}};
  static constexpr engine::Vec2 kNextAt{76.0f, 383.0f};
  static constexpr engine::Vec2 kFoldedShirtIn{611.0f, 428.0f};  // in the wardrobe
  static constexpr engine::Vec2 kFoldedPantsIn{831.0f, 421.0f};

  static engine::Scene* createScene();
  bool init() override;

  // ---- scheduled members (the trace names them) ----
  void dreaming(float);
  void dreaming_close(float);
  void story_method(float);
  void Soundcall(float);
  void story_method_finish(float);
  void Pointer_movement(float);
  void show(float);
  void toy_scale(float);
  void book_scale(float);
  void bounting_scale(float);
  void toy_manage_tool(float);
  void particle_toy(float);
  void boy_animation_happy(float);
  void boy_animation_normal(float);
  void arrangment_view_story_finish_particle(float);
  void random_sound_arrange_view();

  // One arrangeable thing of three sprites: the one on the floor (its group's item, picked), its
  // outline in its place and the copy carried in its stead (put back at once when let go).
  struct ItemSet {
    engine::Sprite* floor = nullptr;
    engine::Sprite* outline = nullptr;
    engine::Sprite* carried = nullptr;
  };

  int toyLock() const { return toy_lock; }
  int toyCount() const { return toy_count; }
  int bookCount() const { return book_count; }
  int buntingCount() const { return bunting_count; }
  int bookLock() const { return book_lock; }
  int clothesLock() const { return clothes_lock; }
  engine::Sprite* toy(int k) const { return toys[k]; }
  const ItemSet& book(int k) const { return books[k]; }
  const ItemSet& flowerPot() const { return pot; }
  const ItemSet& lampSet() const { return lamp; }
  const ItemSet& wallObject(int k) const { return walls[k]; }
  engine::Sprite* shirt() const { return t_shirt; }
  engine::Sprite* pants() const { return pant; }
  engine::Sprite* nextButton() const { return topBar_.next(); }

 private:
  static const TouchRow kTouchRows[];

  void buildDream();
  void buildFront();
  void buildToys();
  void buildItems();
  void stopWhileStory(engine::Vec2);
  void typed() override;

  // ---- touches ----
  void pickToy(engine::Vec2 point);
  void pickBook(engine::Vec2 point);
  void pickBunting(engine::Vec2 point);
  void pickClothes(engine::Vec2 point);
  void pickPot(engine::Vec2 point);
  void pickLamp(engine::Vec2 point);
  void pickWallObject(engine::Vec2 point);
  void carryToy(engine::Vec2 point);
  void closeToys(engine::Vec2);
  void carryBook(engine::Vec2 point);
  void closeBooks(engine::Vec2);
  void carryBunting(engine::Vec2 point);
  void closeBuntings(engine::Vec2);
  void carryClothes(engine::Vec2 point);
  void closeClothes(engine::Vec2);
  void carryPot(engine::Vec2 point);
  void carryLamp(engine::Vec2 point);
  void carryWallObject(engine::Vec2 point);
  void checkFinish(engine::Vec2);
  void returnToy(engine::Vec2);
  void returnBook(engine::Vec2);
  void returnBunting(engine::Vec2);
  void returnClothes(engine::Vec2);
  void returnPot(engine::Vec2);
  void returnLamp(engine::Vec2);
  void returnWallObject(engine::Vec2);

  // ---- the shared rules ----
  using Group = common::DragGroup;
  // A thing's state (its group's or its own) shown as its floor sprite's opacity.
  static void showState(engine::Node* shown, int state);
  void setState(engine::Node* shown, Group::Item& item, int state);
  void takeThing(ItemSet& set, const engine::Vec2* handAt, Holding what);
  void carryThings(Group& group, std::span<ItemSet> sets, engine::Vec2 point,
                   const engine::Vec2* sparkles, const bool* reacts,
                   const std::function<void(size_t)>& landed);
  void returnThing(const ItemSet& set);
  void returnThings(Group& group, std::span<ItemSet> sets, const common::HintRow& hint,
                    bool lowers);
  void placeToy(int k);
  void placeCloth(size_t k);
  std::function<void()> openGroup(const common::HintRow& hint, float hintAfter, int& lock,
                                  float opensAfter);
  void stepSparkleAt(engine::Vec2 at);
  void boyReaction();
  void boyPlays(int track, const char* animation);  // every track cleared first, at half speed
  // The hand's next path, shown after a while (none: when something else shows it).
  void hintPath(const common::HintRow& path, std::optional<float> showAfter);
  void restartHint(const common::HintRow& path, std::optional<float> showAfter);  // hand stopped first
  static void pulseIfWaiting(engine::Sprite* sprite, int state);

  int toy_lock = StoryRunning;
  int book_lock = StoryRunning;
  int bunting_lock = StoryRunning;
  int clothes_lock = StoryRunning;
  int objects_lock = StoryRunning;  // the flower pot's, the lamp's and the wall objects'
  int holding = Nothing;
  int toy_count = 0;
  int book_count = 0;
  int bunting_count = 0;
  int clothes_count = 0;
  int wall_count = 0;
  common::DragGroup toys_;  // toys[1..10]
  common::DragGroup books_;
  common::DragGroup buntings_;
  common::DragGroup clothes_;  // the t-shirt, the pants
  common::DragGroup pot_;
  common::DragGroup lamp_;
  common::DragGroup walls_;
  const common::HintRow* next_hint = nullptr;  // the path Pointer_movement shows

  engine::Sprite* bg = nullptr;
  engine::SkeletonNode* sleeping_boy = nullptr;
  engine::Sprite* sleeping_sheet = nullptr;
  engine::Sprite* dream_overlay = nullptr;
  engine::Sprite* clouds[4] = {};  // thought clouds 1..3, then the big cloud
  engine::Sprite* dream_popup = nullptr;
  engine::Sprite* dream_book = nullptr;
  engine::SkeletonNode* dream_boy = nullptr;
  engine::SkeletonNode* boy = nullptr;
  engine::Sprite* basket_back = nullptr;
  engine::Sprite* basket_front = nullptr;
  engine::Sprite* basket_hit = nullptr;
  engine::Sprite* toys[kToys + 1] = {};
  ItemSet books[kBooks];
  ItemSet buntings[kBuntings];
  ItemSet pot;
  ItemSet walls[kWallObjects];
  ItemSet lamp;
  engine::Sprite* t_shirt = nullptr;
  engine::Sprite* pant = nullptr;
  engine::Sprite* wardrobe = nullptr;
  engine::Sprite* folded_shirt = nullptr;
  engine::Sprite* folded_pants = nullptr;
  engine::ParticleSystem* last_sparkle = nullptr;
};
