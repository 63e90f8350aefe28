#pragma once
// Rumplebee level 1, scene 1: the messy bedroom. Jimmy's mother walks in and scolds him about the
// mess in eight typed and spoken lines; then the child drags fifteen things from the floor onto the
// bed and taps the sheet over them; the mother praises him, he says he is hungry, and the room fades
// into breakfast. The skip button jumps to the tidying, and later from the closing lines to
// breakfast.
#include "rumplebee/BedroomFrame.h"

class Boy_BedRoom_view : public BedroomScene {
 public:
  // The story state: the next step change_story runs, then the tidying and the closing.
  enum StoryState : int {
    StoryWaits = 1,      // built; Start_story at 9 s runs step 1
    Scolding2 = 2,
    Scolding3 = 3,
    Scolding4 = 4,
    Scolding5 = 5,
    Scolding6 = 6,
    Answer7 = 7,
    Answer8 = 8,
    HandOver = 9,
    Tidying = 10,        // the fifteen things go onto the bed
    BedToMake = 11,      // a tap on the sheet
    Praise12 = 12,
    Hungry13 = 13,
    Leaving14 = 14,
    StoryOver = 15,      // the scene fades into breakfast 0.6 s later
  };

  static constexpr const auto& kObjectAt = kFloorSpot;  // where the things lie at first
  static constexpr engine::Vec2 kBedHitAt{730.0f, 375.0f};
  static constexpr engine::Vec2 kSheetAt{730.14f, 324.0f};
  static constexpr float kStartStory = 9.0f;
  static constexpr float kHandOverTouch = 8.1f;

  // One line of the story, and one step of it (their tables are in the .cpp).
  struct StoryLine;
  struct StoryStep;

  static engine::Scene* createScene();
  bool init() override;

  // ---- scheduled members ----
  void Start_story(float);
  void waking_sound(float);
  void change_story(float);

 private:
  static const TouchRow kTouchRows[];
  static const StoryStep kStorySteps[];

  void buildRoom();
  void buildCharacters();
  void startOpening();
  void momWalksIn(float scale, engine::Vec2 to);
  void walkSounds(float delay);

  // ---- the story ----
  void tellLine(const StoryLine& line);
  void showSkip();
  void panelBackIn();
  void momCalms();
  void endPizza();
  void closeMorning();
  void startTidying();
  void motherPraises();
  void closeEvening();
  void handOver();
  void motherLeaves();

  // ---- touches ----
  void skipMorning(engine::Vec2 point);
  void skipClosing(engine::Vec2 point);
  void stopTheStory(const char* boyPose);
  void pickObject(engine::Vec2 point);
  void dragObject(engine::Vec2 point);
  void releaseObject(engine::Vec2 point);
  void placeOnBed();
  void endTidying();
  void sparkleNextFrame(const char* plist, engine::Vec2 at, bool praise);
  void bedMade();
  void makeBed(engine::Vec2 point);
  void leaveForBreakfast(float wait);

  engine::Sprite* bed = nullptr;
  engine::Sprite* bed_sheet = nullptr;
  engine::Sprite* boy_shadow = nullptr;
  engine::Sprite* led = nullptr;
  engine::Sprite* bed_hit = nullptr;
  engine::SkeletonNode* mom_front = nullptr;
  engine::SkeletonNode* mom_back = nullptr;
};
