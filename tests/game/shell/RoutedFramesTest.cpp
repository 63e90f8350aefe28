// The frame's Next chain and go-home rule, over every routed activity built on the shared frame:
// one row a scene says how it opens, where its finish puts Next and what Next and home then do. The
// finish itself (Next brought in, shown, marked ready) is each scene's own playthrough; here Next
// is put where that finish leaves it. Every routed scene opens with all its assets (those rows and
// the Wisperlane scenes, each reached its own way), and a last table gives the icon-ad corner of
// each scene that places one.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/FramedActivity.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/home/CarPlay.h"
#include "game/wisperlane/ActivityRoomPlay.h"
#include "game/wisperlane/BathRoomPlay.h"
#include "game/wisperlane/BedroomPlay.h"
#include "game/wisperlane/KitchenPlay.h"
#include "game/wisperlane/LaundryPlay.h"
#include "game/wisperlane/LivingRoomPlay.h"
#include "game/wisperlane/SwimmingPoolPlay.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "home/Car_Repairing.h"
#include "home/Garden_Cleaning.h"
#include "home/Kitchen_CleaningHome.h"
#include "home/Roomcleaningview.h"
#include "home/bathroom_view.h"
#include "home/bike_repair_view.h"
#include "home/roomCleanning.h"
#include "rumplebee/Boy_BedRoom_View_last.h"
#include "rumplebee/Boy_BedRoom_view.h"
#include "rumplebee/arrangment_view.h"
#include "rumplebee/bread_jam_story.h"
#include "school/Bus_View.h"
#include "school/Canteen_View.h"
#include "school/Classroom_Cleaning.h"
#include "school/Locker_View.h"
#include "school/Play_View.h"
#include "school/ScienceLab_View.h"
#include "school/Toilet_ViewSchool.h"
#include "tollivan/bath_room_cleaning.h"
#include "tollivan/dinner_time.h"
#include "tollivan/garden_view.h"
#include "tollivan/kitchen_cleaning.h"
#include "tollivan/toy_repearing.h"

namespace {

using engine::Node;
using engine::Vec2;
using Driver = engine::testing::Driver;

constexpr const char* kPopUp = "Exit_PopUp_Ad_ViewHome";

// What a tapped Next leaves behind, so that a second tap starts no second chain.
enum class Tapped { Hidden, Marked254, Stays };

struct NextRow {
  Vec2 at;        // where the finish leaves it
  int* levelVar;  // the world's level, and the level Next stores
  int level;
  size_t stopsAll;       // "stop-all" events of the tap
  const char* click;     // its click
  const char* replaced;  // the one scene event: the loading screen, by cut or fade
  bool aFrameLater;      // the scene is replaced on the frame after the tap
  Tapped tapped;
  const char* opensNext;  // what the loading screen then opens
};

struct HomeRow {
  std::optional<Vec2> at;  // where home answers (none: the top bar's home button)
  int homeZ;               // the pop-up's z from the home button
  int keyZ;                // and from the back key
  bool homePauses;         // the director paused under the pop-up
  bool keyPauses;
  const char* click;        // home's click (the key plays none)
  size_t stopsAll;          // "stop-all" events of the home tap
  bool waitsForPopUpReset;  // home answers only once level_check_var is 0 again (false: not read)
  bool freeUnderPopUp = false;  // nothing of the pop-up stands at home: a second tap there is read
  bool clicksWithoutPopUp = true;  // home clicks even when its pop-up cannot be built
  // The home tap's first director, sound and bridge events, in order (empty: not read): each the
  // same text, or naming the quoted sound file, or (an entry ending in a space) starting so; and
  // a sound it plays once after the pause (null: not read).
  std::vector<std::string> order{};
  const char* afterPause = nullptr;
};

struct RoutedScene {
  const char* name;
  int world;
  engine::Scene* (*open)();
  float settle;  // seconds before home answers (its buttons grown, slid in or out of the story)
  HomeRow home;
  // The scene whose finish holds the world's Next (a story's last scene), and its Next; null: the
  // world's last activity, with no Next.
  engine::Scene* (*nextScene)() = nullptr;
  NextRow next{};
  // A touch of the scene's own that still answers after a go-home pop-up that could not be built
  // (null: none read).
  std::function<bool(Driver&, Node*)> goesOn = nullptr;
};

void PrintTo(const RoutedScene& row, std::ostream* out) { *out << row.name; }

bool matches(const std::string& event, const std::string& entry) {
  if (entry.front() == '"') return event.find(entry) != std::string::npos;
  if (entry.back() == ' ') return event.rfind(entry, 0) == 0;
  return event == entry;
}

const NextRow kSchoolNext{
    {},    &Which_Level_School,    0,
    1,     "button_touch123k.mp3", "replace Loading_ADHome transition=fade 0.8",
    false, Tapped::Hidden,         nullptr};
const NextRow kHomeNext{{},    &Which_Level_Home,  0,
                        1,     "button_touch.mp3", "replace Loading_ADHome",
                        false, Tapped::Stays,      nullptr};
const NextRow kTollivanNext{{},    &Which_Level_Tollivan, 0,
                            0,     "button_touch.mp3",    "replace Loading_ADHome",
                            false, Tapped::Marked254,     nullptr};
const NextRow kRumplebeeNext{{},   &Which_Level_Rumplebee, 0,
                             1,    "button_touch.mp3",     "replace Loading_ADHome",
                             true, Tapped::Stays,          nullptr};

NextRow at(NextRow row, Vec2 where, int level, const char* opensNext) {
  row.at = where;
  row.level = level;
  row.opensNext = opensNext;
  return row;
}
// A world's row with one field of its own.
template <class Row, class Field, class Value>
Row with(Row row, Field Row::*field, Value value) {
  row.*field = value;
  return row;
}

const HomeRow kSchoolHome{{}, 10000, 100, true, true, "button_touch123k.mp3", 0, false};
const HomeRow kHomeHome{{}, 100, 100, true, true, "button_sound.mp3", 0, false};
const HomeRow kTollivanHome{{}, 100, 100, true, true, "button_touch.mp3", 0, false};

template <class Scene>
engine::Scene* build() {
  return Scene::createScene();
}

// One row per routed scene: its name, world, how it opens, the seconds before home answers, home's
// row, the scene holding Next and Next's row, and what the scene still does after a failed pop-up.
const RoutedScene kScenes[] = {
    {"Bus_View", 1, build<Bus_View>, 0, with(kSchoolHome, &HomeRow::keyZ, 10000), build<Bus_View>,
     at(kSchoolNext, Bus_View::kNextOnScreen, 2, "ScienceLab_View")},
    {"ScienceLab_View", 1, build<ScienceLab_View>, 0, kSchoolHome, build<ScienceLab_View>,
     at(kSchoolNext, ScienceLab_View::kNextOnScreen, 3, "Toilet_ViewSchool")},
    {"Toilet_ViewSchool", 1, build<Toilet_ViewSchool>, 0, kSchoolHome, build<Toilet_ViewSchool>,
     at(kSchoolNext, Toilet_ViewSchool::kNextOnScreen, 4, "Locker_View")},
    {"Locker_View", 1, build<Locker_View>, 0, kSchoolHome, build<Locker_View>,
     at(kSchoolNext, Locker_View::kNextAfterAllStickers, 5, "Canteen_View")},
    {"Canteen_View", 1, build<Canteen_View>, 0, with(kSchoolHome, &HomeRow::freeUnderPopUp, true),
     build<Canteen_View>, at(kSchoolNext, Canteen_View::kNextOnScreen, 6, "Classroom_Cleaning")},
    {"Classroom_Cleaning", 1, build<Classroom_Cleaning>, 0, kSchoolHome, build<Classroom_Cleaning>,
     at(kSchoolNext, Classroom_Cleaning::kNextOnScreen, 7, "Play_View")},
    {"Play_View", 1, build<Play_View>, 0, kSchoolHome},

    {"Kitchen_CleaningHome", 2, build<Kitchen_CleaningHome>, 5.7f,
     {{}, 100, 100, true, true, "button_touch.mp3", 0, true, true}, build<Kitchen_CleaningHome>,
     at(kHomeNext, Kitchen_CleaningHome::kNextIn, 2, "roomCleanning"), [](Driver& d, Node* layer) {
       d.touchBegan(Kitchen_CleaningHome::kBucketHome);
       return static_cast<Kitchen_CleaningHome*>(layer)->Bucket_State == 1;
     }},
    {"roomCleanning", 2, build<roomCleanning>, 0,
     with(kHomeHome, &HomeRow::waitsForPopUpReset, true), build<roomCleanning>,
     {roomCleanning::kNextAt, &Which_Level_Home, 3, 1, "button_sound.mp3", "replace Loading_ADHome",
      false, Tapped::Marked254, "bathroom_view"}},
    {"bathroom_view", 2, build<bathroom_view>, 0, kHomeHome, build<bathroom_view>,
     at(kHomeNext, bathroom_view::kNextShown, bathroom_view::kNextLevel, "bike_repair_view")},
    {"bike_repair_view", 2, build<bike_repair_view>, 0, kHomeHome, build<bike_repair_view>,
     at(kHomeNext, {228, 673}, 5, "Car_Repairing")},
    {"Car_Repairing", 2, build<Car_Repairing>, 1.1f,
     with(kHomeHome, &HomeRow::click, "button_touch.mp3"), build<Car_Repairing>,
     at(kHomeNext, Car_Repairing::kNextAt, 6, "Roomcleaningview"), [](Driver& d, Node*) {
       cartest::CarPlay play(d);
       play.drillScrew(0);
       return play.step() == Car_Repairing::ScrewDrilling;
     }},
    {"Roomcleaningview", 2, build<Roomcleaningview>, 0,
     with(kHomeHome, &HomeRow::waitsForPopUpReset, true), build<Roomcleaningview>,
     at(kHomeNext, {858, 702}, 7, "Garden_Cleaning")},
    {"Garden_Cleaning", 2, build<Garden_Cleaning>, 1.1f, kHomeHome},

    {"kitchen_cleaning", 3, build<kitchen_cleaning>, 0, kTollivanHome, build<kitchen_cleaning>,
     at(kTollivanNext, kitchen_cleaning::kNext, 4, "bath_room_cleaning")},
    {"dinner_time", 3, build<dinner_time>, 0, kTollivanHome, build<dinner_time>,
     at(kTollivanNext, dinner_time::kNext, 3, "level_screen")},
    {"bath_room_cleaning", 3, build<bath_room_cleaning>, 0, kTollivanHome,
     build<bath_room_cleaning>, at(kTollivanNext, bath_room_cleaning::kNext, 5, "toy_repearing")},
    {"toy_repearing", 3, build<toy_repearing>, 0, kTollivanHome, build<toy_repearing>,
     at(kTollivanNext, toy_repearing::kNext, 6, "garden_view")},
    {"garden_view", 3, build<garden_view>, 0, kTollivanHome, nullptr, {},
     [](Driver& d, Node* layer) {
       d.seconds(0.7f);
       d.touchBegan(garden_view::kGarbageAt[0]);
       d.touchMoved(garden_view::kBinAt);
       d.touchEnded(garden_view::kBinAt);
       return static_cast<garden_view*>(layer)->garbageState() == garden_view::GarbageBinned;
     }},

    // The story's Next is its last scene's, the bedtime.
    {"Boy_BedRoom_view", 4, build<Boy_BedRoom_view>, 12.0f,
     {{}, 100, 100, true, true, "button_sound.mp3", 1, false}, build<Boy_BedRoom_View_last>,
     with(at(kRumplebeeNext, {255.0f, 700.0f}, 2, "arrangment_view"), &NextRow::click,
          "button_sound.mp3")},
    // Home has grown 13.1 s on; it pauses only the sounds, so the story goes on under the pop-up.
    {"arrangment_view", 4, build<arrangment_view>, 13.7f,
     {{}, 100, 100, false, true, "button_touch.mp3", 0, false, false, false},
     build<arrangment_view>,
     with(at(kRumplebeeNext, arrangment_view::kNextAt, 3, "bread_jam_story"), &NextRow::stopsAll,
          size_t{0})},
    // Home stops every sound and clicks, then pauses the director and the sounds, and plays its
    // second sound before the pop-up is added (its bridge calls).
    {"bread_jam_story", 4, build<bread_jam_story>, 2.0f,
     {Vec2{58.59f, 700.0f}, 100, 100, true, true, "button_touch.mp3", 1, false, true, true,
      {"sound stop-all", "\"button_touch.mp3\"", "director pause", "sound pause-all",
       "\"particals sound 2_FINAL.mp3\"", "bridge "},
      "particals sound 2_FINAL.mp3"}},
};

// The row's scene (or the one holding its Next) opened as the loading screen opens it, and the
// row's seconds let pass.
void openRouted(Driver& d, const RoutedScene& row, engine::Scene* (*make)()) {
  Which_Game = row.world;
  shelltest::run(make());
  d.frames(1);
  d.seconds(row.settle);
}

class RoutedFrames : public playtest::ActivityPlay<common::FramedActivity>,
                     public ::testing::WithParamInterface<RoutedScene> {
 protected:
  void openScene(engine::Scene* (*make)()) { openRouted(d, GetParam(), make); }
  Vec2 home() const { return GetParam().home.at.value_or(centre(view()->topBar().home())); }
  size_t popUps() const {
    return d.all([](Node* n) { return n->getClassName() == kPopUp; }).size();
  }
  // Where the finish leaves it: in place, shown at full size and opacity, its moves done.
  Node* finishedNext(Vec2 at) const {
    Node* next = view()->topBar().next();
    if (!next) return nullptr;
    next->stopAllActions();
    next->setPosition(at);
    next->setScale(1.0f);
    next->setVisible(true);
    next->setOpacity(255);
    return next;
  }
  std::vector<std::string> eventsInOrder() const {
    std::vector<std::string> out;
    for (const engine::TraceEvent& e : d.events())
      if (e.kind == "director" || e.kind == "sound" || e.kind == "bridge")
        out.push_back(e.kind + " " + e.text);
    return out;
  }
};

// The scenes with a Next (a world's last activity has none).
class RoutedNext : public RoutedFrames {};

std::vector<RoutedScene> withNext() {
  std::vector<RoutedScene> rows;
  for (const RoutedScene& row : kScenes)
    if (row.nextScene) rows.push_back(row);
  return rows;
}

TEST_P(RoutedNext, StoresTheLevelAndOpensTheNextActivityThroughTheLoadingScreenOnce) {
  const RoutedScene& row = GetParam();
  openScene(row.nextScene);
  const NextRow& next = row.next;
  Node* shown = finishedNext(next.at);
  ASSERT_NE(shown, nullptr);
  const engine::RefPtr<Node> button = shown;  // outlives the scene
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  d.clearEvents();
  d.tap(next.at);
  if (next.aFrameLater) d.frames(1);
  EXPECT_EQ(*next.levelVar, next.level);
  EXPECT_EQ(d.count("sound", "stop-all"), next.stopsAll);
  EXPECT_EQ(countSound(next.click), 1u);
  const std::vector<engine::TraceEvent> scenes = d.events("scene");
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].text, next.replaced);
  EXPECT_EQ(button->isVisible(), next.tapped != Tapped::Hidden);
  EXPECT_EQ(button->getOpacity(), next.tapped == Tapped::Marked254 ? 254 : 255);
  d.tap(next.at);  // tapped once: no second chain
  d.frames(1);
  EXPECT_EQ(d.events("scene").size(), 1u);

  d.seconds(0.9f);
  ASSERT_EQ(d.sceneClass(), "Loading_ADHome");
  EXPECT_TRUE(d.runUntil([&] { return d.sceneClass() == next.opensNext; }, 7.3f)) << d.sceneClass();
  for (size_t i = missingBefore; i < engine::AssetCatalogue::instance().missing().size(); ++i)
    ADD_FAILURE() << "missing: " << engine::AssetCatalogue::instance().missing()[i];
}

TEST_P(RoutedFrames, HomeOpensOneGoHomePopUpWithItsClick) {
  const RoutedScene& row = GetParam();
  const HomeRow& rule = row.home;
  openScene(row.open);
  if (rule.waitsForPopUpReset) {
    level_check_var = 1;
    d.tap(home());
    EXPECT_EQ(open_check, 0);
    EXPECT_EQ(countSound(rule.click), 0u);
    level_check_var = 0;
  }
  d.clearEvents();
  d.tap(home());
  EXPECT_EQ(open_check, 1);
  Node* popUp = d.findByClass(kPopUp);
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->getLocalZOrder(), rule.homeZ);
  EXPECT_EQ(engine::Director::instance().isPaused(), rule.homePauses);
  EXPECT_EQ(d.count("director", "pause"), rule.homePauses ? 1u : 0u);
  EXPECT_EQ(d.count("sound", "pause-all"), 1u);
  EXPECT_EQ(d.count("sound", "stop-all"), rule.stopsAll);
  EXPECT_EQ(countSound(rule.click), 1u);
  if (rule.afterPause) {
    EXPECT_EQ(countSound(rule.afterPause), 1u);
  }
  const std::vector<std::string> order = eventsInOrder();
  ASSERT_GE(order.size(), rule.order.size());
  for (size_t i = 0; i < rule.order.size(); ++i)
    EXPECT_TRUE(matches(order[i], rule.order[i])) << i << ": " << order[i];

  d.key();  // open already: no second pop-up, no second click
  if (rule.freeUnderPopUp) d.tap(home());
  EXPECT_EQ(popUps(), 1u);
  EXPECT_EQ(countSound(rule.click), 1u);
}

TEST_P(RoutedFrames, TheBackKeyOpensOneGoHomePopUpWithoutAClick) {
  const RoutedScene& row = GetParam();
  openScene(row.open);
  if (row.home.waitsForPopUpReset) level_check_var = 1;  // the key does not wait
  d.clearEvents();
  d.key();
  EXPECT_EQ(open_check, 1);
  Node* popUp = d.findByClass(kPopUp);
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->getLocalZOrder(), row.home.keyZ);
  EXPECT_EQ(engine::Director::instance().isPaused(), row.home.keyPauses);
  EXPECT_EQ(countSound(row.home.click), 0u);
  d.key();  // open already: nothing
  if (row.home.freeUnderPopUp) d.tap(home());
  EXPECT_EQ(popUps(), 1u);
}

TEST_P(RoutedFrames, APopUpThatCannotBeBuiltLeavesTheSceneRunning) {
  const RoutedScene& row = GetParam();
  openScene(row.open);
  d.clearEvents();
  withFailingGoHome([&] {
    d.tap(home());
    EXPECT_FALSE(engine::Director::instance().isPaused());
    d.key();
    EXPECT_FALSE(engine::Director::instance().isPaused());
  });
  EXPECT_EQ(open_check, 0);
  EXPECT_EQ(d.findByClass(kPopUp), nullptr);
  EXPECT_EQ(d.count("sound", "resume-all"), 2u);
  EXPECT_EQ(countSound(row.home.click), row.home.clicksWithoutPopUp ? 1u : 0u);
  if (row.goesOn) {
    EXPECT_TRUE(row.goesOn(d, view()));
  }
}

// ---- what every routed scene opens with ----

// A routed scene reached as a child reaches it, and played on as far as brings in what must be
// catalogued.
using Reach = std::function<void(Driver&)>;
struct AssetRow {
  std::string name;
  Reach reach;
};
void PrintTo(const AssetRow& row, std::ostream* out) { *out << row.name; }

// A Wisperlane room played by its own moves (from its level-screen picture, its story skipped).
template <class Moves>
Reach room(void (*play)(Moves&)) {
  return [play](Driver& d) {
    Moves moves(d);
    play(moves);
  };
}
// A kitchen close-up pushed over a stand-in kitchen, as the kitchen pushes it, for some seconds.
template <class CloseUp>
Reach closeUp(float seconds) {
  return [seconds](Driver& d) {
    kitchenplay::pushOverStandIn<CloseUp>(d);
    d.seconds(seconds);
  };
}
// The girl of the shop or the counter on top has the two animations she plays.
void expectTheGirlAnimates(Driver& d) {
  auto isGirl = [](Node* n) { return dynamic_cast<engine::SkeletonNode*>(n) != nullptr; };
  const std::vector<Node*> girls = d.all(isGirl);
  EXPECT_FALSE(girls.empty());
  for (Node* n : girls) {
    auto* girl = static_cast<engine::SkeletonNode*>(n);
    EXPECT_TRUE(girl->hasAnimation("happy_animation"));
    EXPECT_TRUE(girl->hasAnimation("normal_animation"));
  }
}
// A room's purchase story, over a stand-in for the room (with the hint overlay's three sparkles):
// the item shop of rooms 4 and 6 filled, the counter paid, back in the room.
Reach purchase(int number) {
  return [number](Driver& d) {
    wisperplay::Moves moves(d);
    Total_Coin = 1000;
    moves.openRoom(number);
    wisperplay::StandInRoom::hand->Particle({1, 1}, 0.0f, false);
    wisperplay::StandInRoom::hand->Particle({1, 1}, 0.0f, true);
    wisperplay::StandInRoom::hand->Particle1({1, 1}, 0.0f, true);
    const bool itemShop = number == 4 || number == 6;
    moves.shopStep(itemShop);
    d.seconds(3.0f);
    expectTheGirlAnimates(d);
    if (itemShop) {
      d.tap(Purchase_Screen::kNextAt);
      Purchase_Screen* shop = moves.top<Purchase_Screen>();
      ASSERT_NE(shop, nullptr);
      shop->Enter_Shoping_Next_Btn(0.0f);
      d.seconds(1.0f);
      d.tap(moves.centre(shop->next()));
      ASSERT_TRUE(d.runUntil([&] { return moves.top<Money_Give>() != nullptr; }, 1.0f));
      expectTheGirlAnimates(d);
    }
    moves.payAtCounter();
    d.seconds(5.0f);
    EXPECT_EQ(moves.depth(), 1u);
  };
}

// The Wisperlane scenes, which carry no frame of the table above: its rooms, their close-ups, and
// every room's story, shop and counter (each picture, sound, list and skeleton the module names).
std::vector<AssetRow> wisperlaneRows() {
  using Kitchen = kitchenplay::KitchenMoves;
  using Bedroom = bedroomplay::BedroomMoves;
  using Living = livingroomplay::LivingRoomMoves;
  using Activity = activityplay::ActivityRoomMoves;
  using Laundry = laundryplay::LaundryMoves;
  using Bathroom = bathroomplay::BathRoomMoves;
  using Pool = poolplay::SwimmingPoolMoves;
  std::vector<AssetRow> rows = {
      {"Kitchen_Cleaning_wisperlane", room<Kitchen>([](Kitchen& m) { m.openFromLevelScreen(); })},
      {"Kitchen_Fruit_Collect", closeUp<Kitchen_Fruit_Collect>(1.6f)},
      {"Kitchen_Niddle_Repair", closeUp<Kitchen_Niddle_Repair>(1.0f)},
      {"Kitchen_Cake_Making",
       [](Driver& d) {
         How_Many_Coin_Give = 30;
         closeUp<Kitchen_Cake_Making>(5.0f)(d);
       }},
      {"Kitchen_Cake_Decoration", closeUp<Kitchen_Cake_Decoration>(1.3f + 1.0f)},
      {"BedRoomCleaning", room<Bedroom>([](Bedroom& m) {
         m.openFromLevelScreen();
         m.litter();
         m.spray();
       })},
      {"LivingRoom", room<Living>([](Living& m) {
         m.playToThePot();
         m.mendPot();
       })},
      // Its poster page (Activity_Color_Draw) pushed, painted and left.
      {"Activity_Room_Cleaning", room<Activity>([](Activity& m) {
         m.openFromLevelScreen();
         m.clean();
         m.colourThePoster();
       })},
      {"LaundryRoomCleaning", room<Laundry>([](Laundry& m) {
         m.playToTheDrum();
         for (int i = 1; i <= laundryplay::L::kClothes; ++i) m.loadCloth(i);
         m.washAndOpen();
       })},
      {"BathRoomVIew", room<Bathroom>([](Bathroom& m) { m.openFromLevelScreen(); })},
      {"SwimmingPool", room<Pool>([](Pool& m) { m.openFromLevelScreen(); })},
  };
  for (int number = 1; number <= 7; ++number) {
    const bool itemShop = number == 4 || number == 6;
    rows.push_back({std::string(itemShop ? "Purchase_Screen_and_Money_Give" : "Money_Give") +
                        "_from_room_" + std::to_string(number),
                    purchase(number)});
  }
  return rows;
}

// Every routed scene: the rows above, each opened and given two seconds more (what its first
// stages bring in is loaded too), then the Wisperlane scenes.
std::vector<AssetRow> everyRoutedScene() {
  std::vector<AssetRow> rows;
  for (const RoutedScene& scene : kScenes)
    rows.push_back({scene.name, [scene](Driver& d) {
                      openRouted(d, scene, scene.open);
                      d.seconds(2.0f);
                    }});
  for (AssetRow& row : wisperlaneRows()) rows.push_back(std::move(row));
  return rows;
}

class RoutedAssets : public playtest::ActivityPlay<common::FramedActivity>,
                     public ::testing::WithParamInterface<AssetRow> {};

TEST_P(RoutedAssets, OpensWithEveryAssetPresent) {
  const AssetRow& row = GetParam();
  row.reach(d);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
  for (const engine::TraceEvent& e : d.events("log")) {
    EXPECT_EQ(e.text.find("catalogue error"), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("could not be read"), std::string::npos) << e.text;
    EXPECT_EQ(e.text.find("has no animation"), std::string::npos) << e.text;
  }
  for (const engine::TraceEvent& e : d.events("asset")) ADD_FAILURE() << e.text;
}

// The icon-ad corner of a scene that places one: with an ad ready and a banner of `banner` pixels,
// its frame stands at its place and the ad's place is remembered; with a banner one pixel lower
// (where read) no frame is made and the place is cleared.
struct IconAdRow {
  const char* name;
  engine::Scene* (*open)();
  int banner;
  const char* frame;
  Vec2 adAt;                      // StoreiconadX, StoreiconadY
  std::optional<Vec2> frameAt{};  // none: not read
  std::optional<int> frameZ{};
  bool noneBelow = false;
  int frames = 1;  // frames after opening before the corner is read
};
void PrintTo(const IconAdRow& row, std::ostream* out) { *out << row.name; }

const IconAdRow kIconAds[] = {
    {"Bus_View", build<Bus_View>, 21, "Framek.png", {80, 671}, {}, {}, true},
    {"Kitchen_CleaningHome", build<Kitchen_CleaningHome>, 50, "Velvetpaw_Frame.png", {932, 668},
     Vec2{932, 658}},
    {"roomCleanning", build<roomCleanning>, 50, "Velvetpaw_Frame.png", {176, 650}, Vec2{176, 640}},
    // the motorbike's corner
    {"bathroom_view", build<bathroom_view>, 21, "Velvetpaw_Frame.png", {942, 638}, Vec2{942, 628}},
    {"bike_repair_view", build<bike_repair_view>, 50, "Velvetpaw_Frame.png", {942, 638},
     Vec2{942, 628}},
    {"Car_Repairing", build<Car_Repairing>, 21, "Velvetpaw_Frame.png", {75, 671}, Vec2{75, 661}, {},
     true, 3},
    {"Roomcleaningview", build<Roomcleaningview>, 50, "Velvetpaw_Frame.png", {953, 482},
     Vec2{953, 472}},
    {"Garden_Cleaning", build<Garden_Cleaning>, 50, "Velvetpaw_Frame.png", {80, 670}, Vec2{80, 660}},
    // the frame 10 below the ad
    {"kitchen_cleaning", build<kitchen_cleaning>, 21, "Frame.png", {72, 682}, Vec2{72, 672}, 10},
    {"dinner_time", build<dinner_time>, 21, "Frame.png", {834, 638}, Vec2{834, 628}, 10, true},
    {"bath_room_cleaning", build<bath_room_cleaning>, 21, "Frame.png", {75, 685}, Vec2{75, 675}, 100,
     true},
    {"toy_repearing", build<toy_repearing>, 21, "Frame.png", {75, 685}, Vec2{75, 675}},
    {"garden_view", build<garden_view>, 21, "Frame.png", {950, 678}, Vec2{950, 668}},
};

class RoutedIconAd : public playtest::ActivityPlay<common::FramedActivity>,
                     public ::testing::WithParamInterface<IconAdRow> {
 protected:
  Node* openWithBanner(int banner) {
    const IconAdRow& row = GetParam();
    host.iconReady(true);
    host.bannerHeight(std::to_string(banner));
    shelltest::run(row.open());
    d.frames(row.frames);
    return image(row.frame);
  }
};

TEST_P(RoutedIconAd, StandsAtTheScenesPlaceWithItsBanner) {
  const IconAdRow& row = GetParam();
  if (row.noneBelow) {
    EXPECT_EQ(openWithBanner(row.banner - 1), nullptr);
    EXPECT_EQ(Vec2(StoreiconadX, StoreiconadY), Vec2(0, 0));
  }
  Node* frame = openWithBanner(row.banner);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Vec2(StoreiconadX, StoreiconadY), row.adAt);
  if (row.frameAt) {
    EXPECT_EQ(frame->getPosition(), *row.frameAt);
  }
  if (row.frameZ) {
    EXPECT_EQ(frame->getLocalZOrder(), *row.frameZ);
  }
}

std::string sceneName(const ::testing::TestParamInfo<RoutedScene>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(EveryRoutedScene, RoutedFrames, ::testing::ValuesIn(kScenes), sceneName);
INSTANTIATE_TEST_SUITE_P(EveryRoutedScene, RoutedNext, ::testing::ValuesIn(withNext()), sceneName);
INSTANTIATE_TEST_SUITE_P(EveryRoutedScene, RoutedAssets, ::testing::ValuesIn(everyRoutedScene()),
                         [](const ::testing::TestParamInfo<AssetRow>& info) {
                           return info.param.name;
                         });
INSTANTIATE_TEST_SUITE_P(EveryIconAdScene, RoutedIconAd, ::testing::ValuesIn(kIconAds),
                         [](const ::testing::TestParamInfo<IconAdRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
