#pragma once
// The Wisperlane activity room (level 4): six toys into the toy box, three rubbing tools (the
// dirt spots, the cobweb, the board dust), then the poster coloured on its page, the broken toy
// replaced through the shop, and four things restyled before Next. It is a room of the room
// template: the tools, the stage bar (on the left here), the guard and the change panel are the
// template's; the poster is change item 1.
#include <array>

#include "wisperlane/RoomParts.h"
#include "wisperlane/RoomTemplate.h"

class Activity_Room_Cleaning : public wisperlane::RoomTemplate {
 public:
  enum Tool : int { ToyBox = 1, Sponge = 2, Brush = 3, Duster = 4 };
  enum NodeState : int {
    Ready = -1,      // a thumb offered
    Finished = 10,   // a tool used up; the bar in view
    NotOffered = 100,  // thumb 4 before its stage
  };
  // What a tap may take once the cleaning is done (offered_): the poster to colour, then the
  // broken toy to replace; nothing in between and after.
  enum Offer : int { NothingOffered, PosterOffered, BrokenToyOffered };
  static constexpr int kToys = 6;
  static constexpr int kSpots = 8;
  static constexpr int kChangeItems = kCategories;
  static constexpr int kNewToys = 3;
  static constexpr int kCoinsToGive = 50;

  static constexpr std::array<engine::Vec2, 4> kToolHomes{
      {{89.81f, 79.87f}, {99.79f, 78.85f}, {115.91f, 90.11f}, {82.13f, 576.51f}}};
  static constexpr std::array<engine::Vec2, kToys> kToyHomes{
      {{620.23f, 31.74f}, {406.84f, 148.48f}, {526.58f, 212.99f}, {216.47f, 414.72f},
       {297.07f, 152.58f}, {555.75f, 322.56f}}};
  static constexpr std::array<engine::Vec2, kSpots> kSpotsAt{
      {{135.1f, 271.36f}, {214.16f, 199.68f}, {128.96f, 407.55f}, {582.62f, 179.2f},
       {445.22f, 64.51f}, {872.01f, 30.72f}, {303.21f, 480.26f}, {431.4f, 229.38f}}};
  static constexpr engine::Rect kDropZone{32.0f, 103.0f, 130.0f, 40.0f};
  static constexpr engine::Vec2 kToyEntry{100.0f, 172.0f};
  static constexpr engine::Vec2 kBoxHint{89.81f, 134.14f};
  static constexpr engine::Vec2 kCobwebAt{847.45f, 558.08f};
  static constexpr engine::Vec2 kBoardDustAt{133.0f, 644.0f};
  static constexpr engine::Vec2 kBrokenToyAt{250.0f, 64.51f};
  static constexpr std::array<engine::Vec2, kChangeItems> kItemPlaces{
      {{687.78f, 532.48f}, {675.5f, 691.2f}, {82.9f, 267.26f}, {190.37f, 494.59f}}};
  static constexpr std::array<engine::Vec2, kNewToys> kNewToyPlaces{
      {{369.99f, 168.96f}, {274.04f, 100.35f}, {433.7f, 79.87f}}};
  static constexpr engine::Vec2 kColouredPosterAt{697.76f, 524.29f};
  static constexpr engine::Vec2 kThumbTargets[kChangeItems][kOptions] = {
      {{585.69f, 561.15f}, {612.56f, 640.0f}, {689.32f, 657.41f}, {763.01f, 635.9f},
       {787.57f, 562.18f}},
      {{777.6f, 631.81f}, {741.52f, 552.96f}, {662.45f, 552.96f}, {584.92f, 596.99f},
       {573.41f, 680.96f}},
      {{154.29f, 96.26f}, {185.76f, 173.06f}, {218.77f, 247.81f}, {183.46f, 324.61f},
       {155.06f, 400.38f}},
      {{107.47f, 438.27f}, {114.37f, 515.07f}, {185.76f, 582.66f}, {251.78f, 519.17f},
       {257.92f, 437.25f}},
  };

  Activity_Room_Cleaning();
  static engine::Scene* createScene();
  bool init() override;

  void Set_Draw_Pic();

  engine::Sprite* toy(int n) const { return toys_[size_t(n - 1)]; }
  engine::Sprite* spot(int n) const { return spots_[size_t(n - 1)]; }
  engine::Sprite* cobweb() const { return cobweb_; }
  engine::Sprite* boardDust() const { return boardDust_; }
  engine::Sprite* poster() const { return changeItem(1); }
  engine::Sprite* brokenToy() const { return brokenToy_; }
  engine::Sprite* newToy(int n) const { return newToys_[size_t(n - 1)]; }
  bool dragging() const { return busy(); }
  int cleanedCount() const { return cleaned_; }
  int offered() const { return offered_; }

  void Enter_Tool(int tool, float delay) override;

 private:
  static const TouchRow kTouchRows[];
  static const HandHintRow<Activity_Room_Cleaning> kHandHints[];
  static const ArrowRow<Activity_Room_Cleaning> kArrows[];

  void buildTools();
  void buildDirt();
  void buildChangeItems();

  void pickToyOrTool(engine::Vec2 point);
  void dragToy(engine::Vec2 point);
  void dragSponge(engine::Vec2 point);
  void dragBrush(engine::Vec2 point);
  void dragDuster(engine::Vec2 point);
  void returnToy(engine::Vec2 point);

  void takeTool(int tool, engine::Vec2 point);
  void tapPoster(engine::Vec2 point);
  void tapBrokenToy(engine::Vec2 point);
  void colouringReturned();

  void show_hand_hint(int tool) override;
  void show_arrow_hint() override;
  void optionChosen(int category, int option) override;
  void toyFellIn();
  void Tool2_Action();
  void Tool3_Action();
  void Tool4_Action();
  // The cobweb's or the board dust's rub: wiped, its sparkle and coin at `at`, `next` comes.
  void rubAway(int tool, int next, engine::Vec2 at);
  void rubbingDone(int tool, int next, engine::ParticleSystem* particles);
  void Show_Poster_Click_Hint();
  void paymentReceived() override;
  void placeIconAdAgain();
  engine::ParticleSystem* particlesOf(int tool) const;
  std::span<engine::Sprite* const> patchesOf(int tool) const;  // what its rub wipes

  engine::Sprite* background_ = nullptr;
  std::array<engine::Sprite*, kToys> toys_{};
  std::array<engine::Sprite*, kSpots> spots_{};
  engine::Sprite* cobweb_ = nullptr;
  engine::Sprite* boardDust_ = nullptr;
  engine::ParticleSystem* dust_ = nullptr;
  engine::ParticleSystem* web_ = nullptr;
  engine::ParticleSystem* chalk_ = nullptr;
  engine::Sprite* brokenToy_ = nullptr;
  std::array<engine::Sprite*, kNewToys> newToys_{};

  int cleaned_ = 0;
  int offered_ = NothingOffered;
};
