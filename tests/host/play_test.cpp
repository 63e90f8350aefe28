// The title as `play` and `run` answer it: `play` stands in for a phone with a network (an
// interstitial is ready, the short road); `run` and `--interstitial no` wait the title out.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "options.h"
#include "runner.h"

namespace host {
namespace {

// Seconds of game time from launch to the world map, for the command line `args`.
double secondsToTheWorldMap(std::vector<std::string> args) {
  args.insert(args.begin(), "kidsgame");
  std::ostringstream messages, trace;
  Session session(parseOptions(args), &engine::applicationMain, messages, &trace);
  session.launch();
  EXPECT_TRUE(session.advanceUntilScene("Level_Screen_Five", 90)) << session.sceneOrNone();
  return double(session.framesRun()) / 60.0;
}

TEST(PlayAnswers, PlaysTitleTakesItsShortRoadAndWithoutAnInterstitialTheLongOne) {
  const struct {
    std::vector<std::string> args;
    double seconds;
  } cases[] = {
      {{"play"}, 8.5},
      {{"play", "--interstitial", "yes"}, 8.5},
      {{"play", "--interstitial", "no"}, 63.1},
      {{"run"}, 63.1},
      {{"run", "--interstitial", "yes"}, 8.5},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(secondsToTheWorldMap(c.args), c.seconds, 0.3) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace host
