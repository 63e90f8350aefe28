// The frame as data: the top bar's order and gate, what Next does in each world, the icon-ad
// corner, the praise tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "common/Effects.h"
#include "common/SceneFrame.h"
#include "game/common/LayerFixture.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

struct SceneFrameTest : LayerTest {
  common::TopBar bar;
  int level = 0;
  void build(const common::FrameRow& frame) { bar.build(layer, frame.topBar); }
  // The top bar's touch; the scene change it asks for comes with the next frame.
  void tap(const common::FrameRow& frame, Vec2 at) { bar.touch(layer, at, frame, {&level, 7}); }
  // The sounds played and the more-apps pages opened since the events were cleared, in order.
  std::vector<std::string> clicksAndPages() const {
    std::vector<std::string> order;
    for (const engine::TraceEvent& e : d.events())
      if (e.text.find("play") == 0 || e.text.find("moreApps") != std::string::npos)
        order.push_back(e.text);
    return order;
  }
  // The kinds and texts of the events from the first with `from` in its text on, in order.
  std::vector<std::string> eventsFrom(const std::string& from) const {
    std::vector<std::string> out;
    for (const engine::TraceEvent& e : d.events())
      if (!out.empty() || e.text.find(from) != std::string::npos) out.push_back(e.kind + " " + e.text);
    return out;
  }
};

TEST_F(SceneFrameTest, SchoolNextStopsSoundsHidesAndFadesToTheLoadingScreen) {
  const common::FrameRow& school = common::frames::kSchool;
  build(school);
  bar.placeNext({500, 500});
  tap(school, {500, 500});
  EXPECT_EQ(level, 7);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  EXPECT_FALSE(bar.next()->isVisible());
  d.frames(1);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome transition=fade 0.8"), 1u);
}

// The car's Next eases in (back-in-out): it first backs away from where it goes, then lands there.
TEST_F(SceneFrameTest, NextCanEaseInBackInOut) {
  build(common::frames::kHome);
  bar.placeNext({1500, 608});
  bar.bringNextIn({975, 608}, 0.0f, 0.5f, true);
  d.frames(2);
  EXPECT_GT(bar.next()->getPosition().x, 1500.0f);
  d.seconds(0.5f);
  EXPECT_EQ(bar.next()->getPosition(), Vec2(975, 608));
}

TEST_F(SceneFrameTest, TollivanNextAnswersAt255MarksItselfAndKeepsTheSounds) {
  common::FrameRow tollivan = common::frames::kTollivan;
  tollivan.topBar.nextParked = {500, 500};
  build(tollivan);
  EXPECT_FALSE(bar.next()->isVisible());  // waits hidden in place
  tap(tollivan, {500, 500});
  EXPECT_EQ(level, 0);
  bar.showNext(0.9f, 0.25f);
  tap(tollivan, {500, 500});
  EXPECT_EQ(level, 7);
  EXPECT_EQ(bar.next()->getOpacity(), 254);
  EXPECT_TRUE(bar.next()->isVisible());
  EXPECT_EQ(d.count("sound", "stop-all"), 0u);
  d.frames(1);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 1u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome transition"), 0u);
}

// Tollivan tests Next, More Games and home in that order and clicks before the pop-up; a touch on
// all three runs all three.
TEST_F(SceneFrameTest, ButtonsAnswerInTheirWorldsOrder) {
  common::FrameRow tollivan = common::frames::kTollivan;
  tollivan.topBar.home = tollivan.topBar.more = tollivan.topBar.nextParked = {300, 300};
  build(tollivan);
  bar.showNext(0.9f, 0.25f);
  d.clearEvents();
  tap(tollivan, {300, 300});
  d.frames(1);
  const std::vector<std::string> order = clicksAndPages();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_NE(order[0].find("button_touch.mp3"), std::string::npos);  // Next's click
  EXPECT_NE(order[1].find("button_touch.mp3"), std::string::npos);  // More Games' click
  EXPECT_NE(order[2].find("moreApps"), std::string::npos);
  EXPECT_NE(order[3].find("button_touch.mp3"), std::string::npos);  // home's click, before the pop-up
  EXPECT_EQ(d.count("sound", "pause-all"), 1u);
}

// The Tollivan finish burst: the world's three particle systems at z 10 and the two cheers.
TEST_F(SceneFrameTest, TollivanFinishBurstIsTheWorldsThreeSystemsAndTwoCheers) {
  common::playFinishBurst(layer, common::kTollivanFinishBurst);
  size_t systems = 0;
  for (engine::Node* n : layer->getChildren()) {
    auto* p = dynamic_cast<engine::ParticleSystem*>(n);
    if (!p) continue;
    ++systems;
    EXPECT_EQ(p->getLocalZOrder(), 10);
    EXPECT_EQ(p->getDuration(), p->getFile().find("juqing01") != std::string::npos ? -1.0f : 5.0f);
  }
  EXPECT_EQ(systems, 3u);
  EXPECT_EQ(plays("Claping.mp3"), 1u);
  EXPECT_EQ(plays("cheer.mp3"), 1u);
}

TEST_F(SceneFrameTest, HomeButtonsWaitForThePopUpsReset) {
  const common::FrameRow& home = common::frames::kHome;
  build(home);
  level_check_var = 1;
  tap(home, home.topBar.home);
  EXPECT_EQ(open_check, 0);
  level_check_var = 0;
  tap(home, home.topBar.home);
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(d.findByClass("Exit_PopUp_Ad_ViewHome")->getLocalZOrder(), 100);
}

// The Home pop-up lets touches through; a Next under it stays where it is until the pop-up closes.
TEST_F(SceneFrameTest, NextDoesNothingUnderAnOpenGoHomePopUp) {
  const common::FrameRow& home = common::frames::kHome;
  build(home);
  bar.placeNext({500, 500});
  tap(home, home.topBar.home);
  ASSERT_EQ(open_check, 1);
  tap(home, {500, 500});
  d.frames(1);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 0u);
  open_check = 0;
  tap(home, {500, 500});
  EXPECT_EQ(level, 7);
}

// The garden's bar: More Games before home, Next built above the screen but never tested, and all
// three rocking to 8 and -8 degrees.
TEST_F(SceneFrameTest, GardenBarRocksAndNeverTestsNext) {
  common::FrameRow garden = common::frames::kHomeGarden;
  garden.topBar.home = garden.topBar.more = garden.topBar.nextParked = {300, 300};
  build(garden);
  d.seconds(1.0f);
  for (engine::Sprite* button : {bar.home(), bar.moreGames(), bar.next()})
    EXPECT_NEAR(button->getRotation(), 8.0f, 0.5f);
  d.seconds(1.0f);
  EXPECT_NEAR(bar.next()->getRotation(), -8.0f, 0.5f);
  d.clearEvents();
  tap(garden, {300, 300});
  d.frames(1);
  const std::vector<std::string> order = clicksAndPages();
  ASSERT_EQ(order.size(), 3u);  // no Next click
  EXPECT_NE(order[1].find("moreApps"), std::string::npos);
  EXPECT_NE(order[2].find("button_sound.mp3"), std::string::npos);  // home's click
  EXPECT_EQ(level, 0);
  EXPECT_EQ(open_check, 1);
}

// Without rock the buttons stand still.
TEST_F(SceneFrameTest, OtherBarsDoNotRock) {
  build(common::frames::kHome);
  d.seconds(1.0f);
  EXPECT_EQ(bar.home()->getRotation(), 0.0f);
}

TEST_F(SceneFrameTest, IconAdCornerNeedsItsBannerOrClearsThePlace) {
  host.iconReady(true);
  struct Case {
    const char* banner;
    common::IconAdCorner corner;
    bool frame;
    float keptX;
  };
  common::IconAdCorner screen = common::frames::kSchool.iconAd;
  screen.minBanner = 0;
  screen.lowersByBanner = false;
  screen.clearsWhenNone = false;
  const Case cases[] = {
      {"20", common::frames::kSchool.iconAd, false, 0},
      {"21", common::frames::kSchool.iconAd, true, 80},
      {"0", screen, true, 80},
  };
  for (const Case& c : cases) {
    host.bannerHeight(c.banner);
    StoreiconadX = -1;
    engine::Sprite* frame = common::placeIconAdCorner(layer, c.corner);
    EXPECT_EQ(frame != nullptr, c.frame) << c.banner;
    EXPECT_EQ(StoreiconadX, c.keptX) << c.banner;
  }
}

// A Tollivan scene's row: its own button places, Next or none, the icon frame 10 below its ad.
TEST(TollivanRows, CarryTheScenesPlacesAndNextOnlyWhenGiven) {
  const Vec2 next{970, 410};
  const common::FrameRow toy = common::frames::tollivanAt({970, 651}, {970, 531}, &next, {75, 685});
  EXPECT_EQ(toy.topBar.home, Vec2(970, 651));
  EXPECT_EQ(toy.topBar.more, Vec2(970, 531));
  EXPECT_TRUE(toy.topBar.hasNext);
  EXPECT_EQ(toy.topBar.nextParked, next);
  EXPECT_EQ(toy.iconAd.frameAt, Vec2(75, 675));
  EXPECT_EQ(toy.iconAd.adAt, Vec2(75, 685));
  EXPECT_EQ(toy.goHome.homePopUpZ, 100);
  const common::FrameRow garden = common::frames::tollivanAt({55, 667}, {175, 667}, nullptr, {950, 678});
  EXPECT_FALSE(garden.topBar.hasNext);
  EXPECT_EQ(garden.iconAd.frameAt, Vec2(950, 668));
}

TEST(PraiseTables, DrawsPickByModuloOfTheWhole32BitNumberAndSilentRowsPlayNothing) {
  EXPECT_STREQ(common::praiseClip(common::frames::kSchoolPraise, 0xFFFFFFF9u), "awesome123k.mp3");
  EXPECT_EQ(common::praiseClip(common::frames::kTollivanPraise, 10u), nullptr);
  // 2^32 - 1 is 3 modulo 11; its top 31 bits alone would give 1.
  EXPECT_STREQ(common::praiseClip(common::frames::kTollivanPraise, 0xFFFFFFFFu), "fantastic.mp3");
  EXPECT_STREQ(common::praiseClip(common::frames::kRumplebeePraise, 11u), "great.mp3");
  EXPECT_EQ(common::praiseClip({}, 3u), nullptr);
}

// The living room's Next pulses to 0.95 in 0.3 s each way; the others keep 0.5 s.
TEST_F(SceneFrameTest, NextPulsesOverItsRowsDuration) {
  common::FrameRow frame = common::frames::kHome;
  frame.topBar.nextPulse = 0.95f;
  frame.topBar.nextPulseSeconds = 0.3f;
  build(frame);
  d.seconds(0.3f);
  EXPECT_NEAR(bar.next()->getScale(), 0.95f, 0.01f);
  d.seconds(0.3f);
  EXPECT_NEAR(bar.next()->getScale(), 1.0f, 0.01f);
}

// Rumplebee: home and More Games stop every sound before their click and press (0.9, then 1);
// a scene may play a second click once the go-home rule has paused the rest, before the pop-up is
// added (its bridge calls), and keep the director running. Its Next stops its pulse, presses and cuts to the loading screen in place.
TEST_F(SceneFrameTest, RumplebeeButtonsStopSoundsPressAndMayClickAfterThePause) {
  static constexpr common::TopButton kMoreHomeNext[] = {
      common::TopButton::MoreGames, common::TopButton::Home, common::TopButton::Next};
  common::FrameRow story = common::frames::kRumplebee;
  story.topBar.order = kMoreHomeNext;
  story.topBar.hasNext = true;
  story.topBar.nextParked = {600, 600};
  story.topBar.homeClickAfterPause = "button_touch.mp3";
  story.goHome.pausesDirector = false;
  build(story);
  d.clearEvents();
  tap(story, story.topBar.more);
  d.seconds(0.05f);
  EXPECT_LT(bar.moreGames()->getScale(), 1.0f);
  d.seconds(0.2f);
  EXPECT_EQ(bar.moreGames()->getScale(), 1.0f);
  tap(story, story.topBar.home);
  d.seconds(0.05f);
  const std::vector<std::string> order = clicksAndPages();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_NE(order[0].find("button_sound.mp3"), std::string::npos);
  EXPECT_NE(order[1].find("moreApps"), std::string::npos);
  EXPECT_NE(order[2].find("button_sound.mp3"), std::string::npos);
  EXPECT_NE(order[3].find("button_touch.mp3"), std::string::npos);  // after the pause
  const std::vector<std::string> fromPause = eventsFrom("pause-all");
  ASSERT_GE(fromPause.size(), 3u);
  EXPECT_NE(fromPause[1].find("button_touch.mp3"), std::string::npos) << fromPause[1];
  EXPECT_EQ(fromPause[2].rfind("bridge ", 0), 0u) << fromPause[2];  // the pop-up comes after it
  EXPECT_EQ(d.count("sound", "stop-all"), 2u);
  EXPECT_EQ(open_check, 1);
  EXPECT_FALSE(engine::Director::instance().isPaused());
  EXPECT_LT(bar.home()->getScale(), 1.0f);

  open_check = 0;  // the pop-up closed again
  bar.next()->runAction(engine::actions::repeatForever(engine::actions::scaleTo(1.0f, 0.5f)));
  tap(story, {600, 600});
  EXPECT_EQ(level, 7);
  EXPECT_TRUE(bar.next()->isVisible());
  EXPECT_EQ(bar.next()->getNumberOfRunningActions(), 1u);  // the press; the pulse is gone
  d.frames(1);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome transition"), 0u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 1u);
}

// A home without a click of its own (the arrangement's): only the click after the pause plays, and
// only when the pop-up opens; with one open the tap plays nothing.
TEST_F(SceneFrameTest, HomeWithoutItsOwnClickPlaysOnlyTheOneAfterThePause) {
  common::FrameRow row = common::frames::kRumplebee;
  row.topBar.homeClick = nullptr;
  row.topBar.homeClickAfterPause = "button_touch.mp3";
  row.topBar.stopsAllFirst = false;
  row.topBar.pressEffect = false;
  build(row);
  d.clearEvents();
  tap(row, row.topBar.home);
  EXPECT_EQ(open_check, 1);
  std::vector<std::string> order = clicksAndPages();
  ASSERT_EQ(order.size(), 1u);
  EXPECT_NE(order[0].find("button_touch.mp3"), std::string::npos);
  d.clearEvents();
  tap(row, row.topBar.home);
  EXPECT_TRUE(clicksAndPages().empty());
}

// Home and More Games kept at width 0 until their stage have no area: a touch on their centre
// point does nothing.
TEST_F(SceneFrameTest, ButtonsOfNoWidthDoNotAnswer) {
  const common::FrameRow& row = common::frames::kRumplebee;
  build(row);
  bar.home()->setScaleX(0.0f);
  bar.moreGames()->setScaleX(0.0f);
  d.clearEvents();
  tap(row, row.topBar.home);
  tap(row, row.topBar.more);
  EXPECT_TRUE(clicksAndPages().empty());
  EXPECT_EQ(open_check, 0);
}

}  // namespace
