/*
 * Checks how script text becomes a list of commands and how a wait in seconds becomes a number of
 * frames. parseScript takes the whole text, with an optional name for its messages, and either
 * returns the commands in script order or throws a UsageError. One test reads a script with
 * commands of every kind and checks fields by position; others cover refused lines, a byte-order
 * mark and framesFor. No game is launched, and the tests share no state.
 */
#include "script.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using K = Command::Kind;

// The layout is varied on purpose: a carriage return before a newline, spaces around "key back"
// and a plus sign on a number must all be accepted.
TEST(Script, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  const auto c = parseScript(
      "# a road\n"
      "\n"
      "wait 1.5\n"
      "frames 3\n"
      "down 10 20\r\n"
      "move -1.5 +2\n"
      "up 3 4\n"
      "tap 512 384\n"
      "drag 1 2 3 4 5\n"
      "rub 100 200 10 -20 6\n"
      "slide 1 2 3 4 5\n"
      "wiggle 100 200 10 -20 6\n"
      "await Bus_View 2.5\n"
      "   key back   \n"
      "open 4 3\n"
      "ad banner 90\n"
      "ad icon yes\n"
      "ad interstitial no\n"
      "reward loaded\n"
      "reward failed\n"
      "reward earned\n"
      "background\n"
      "foreground\n"
      "relaunch\n"
      "shot title-1.png\n"
      "dump\n");
  // An assertion that stops the test, because the code below indexes both c and kinds; another
  // size could read past the end of either.
  ASSERT_EQ(c.size(), 24u);
  // In script order, so a command inserted in the text above shifts the indexes in the checks
  // below as well.
  const K kinds[] = {K::Wait, K::Frames, K::Down, K::Move, K::Up, K::Tap, K::Drag, K::Rub,
                     K::Slide, K::Wiggle, K::Await, K::KeyBack, K::Open, K::AdBanner, K::AdIcon,
                     K::AdInterstitial, K::Reward, K::Reward, K::Reward, K::Background, K::Foreground,
                     K::Relaunch, K::Shot, K::Dump};
  for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].kind, kinds[i]) << "command " << i;
  EXPECT_EQ(c[0].line, 3);
  EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
  EXPECT_EQ(c[1].count, 3);
  EXPECT_FLOAT_EQ(c[3].x, -1.5f);
  EXPECT_FLOAT_EQ(c[3].y, 2.0f);
  EXPECT_FLOAT_EQ(c[6].x2, 3.0f);
  EXPECT_EQ(c[6].count, 5);
  // For rub and wiggle, x2 and y2 hold the offsets DX and DY, not an end point as for drag and
  // slide.
  EXPECT_FLOAT_EQ(c[7].y2, -20.0f);
  EXPECT_FLOAT_EQ(c[8].x2, 3.0f);
  EXPECT_FLOAT_EQ(c[9].y2, -20.0f);
  EXPECT_EQ(c[10].file, "Bus_View");
  EXPECT_FLOAT_EQ(c[10].seconds, 2.5f);
  // "open 4 3" keeps the world, 4, in count, the field that holds a banner's height or a number of
  // frames elsewhere.
  EXPECT_EQ(c[12].count, 4);
  EXPECT_EQ(c[12].level, 3);
  EXPECT_EQ(c[13].count, 90);
  EXPECT_TRUE(c[14].yes);
  EXPECT_FALSE(c[15].yes);
  EXPECT_EQ(c[17].reward, Command::Reward::Failed);
  EXPECT_EQ(c[22].file, "title-1.png");
}

TEST(Script, EveryBadLineIsReportedWithItsNumber) {
  // Each message is only the beginning of the expected text, so a case may leave out the tail.
  // Numbers too large or too small for a float are refused, not turned into infinity or 0, and the
  // highest level depends on the world.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"jump 1 2", "unknown command \"jump\""},
      {"tap 1", "tap wants X Y; got 1 argument"},
      {"tap 1 2 3", "tap wants X Y; got 3 arguments"},
      {"tap one 2", "X must be a number; got \"one\""},
      {"tap nan 2", "X must be a number"},
      {"tap 1 inf", "Y must be a number"},
      {"tap 1e308 2", "X is out of range (a number here is from -3.40282e+38 to 3.40282e+38, and 0 or at least "
                      "1.4013e-45 away from 0); got \"1e308\""},
      {"drag 0 0 -1e39 1 2", "X2 is out of range"},
      {"tap 1 1e-320", "Y is out of range"},
      {"wait 1e-46", "S is out of range"},
      {"wait -1", "wait wants 0 to 86400 seconds"},
      {"wait 1e9", "wait wants 0 to 86400 seconds"},
      {"frames 1.5", "N must be a whole number"},
      {"drag 0 0 10 10 0", "N must be a whole number from 1"},
      {"rub 0 0 10 10", "rub wants X Y DX DY N"},
      {"slide 0 0 10 10", "slide wants X1 Y1 X2 Y2 N"},
      {"wiggle 0 0 1 1 0", "N must be a whole number from 1"},
      {"await Bus_View", "await wants a scene class and S"},
      {"await Bus_View -2", "await wants 0 to 86400 seconds"},
      {"key menu", "key wants back"},
      {"open 6 1", "the world must be a whole number from 1 to 5"},
      {"open 4 4", "the level must be a whole number from 1 to 3"},
      {"open 1 8", "the level must be a whole number from 1 to 7"},
      {"ad banner -1", "the banner height must be"},
      {"ad icon maybe", "ad icon must be yes or no"},
      {"ad popup yes", "ad wants banner, icon or interstitial"},
      {"reward given", "reward wants loaded, failed or earned"},
      {"relaunch now", "relaunch wants no arguments"},
      {"shot ../outside.png", "shot wants a plain file name"},
      {"shot sub/dir.png", "shot wants a plain file name"},
      {"shot title.jpg", "shot wants a plain file name ending in .png"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("# header\nwait 1\n") + c.line + "\n";
    try {
      parseScript(text, "road.txt");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const UsageError& e) {
      // rfind from position 0 can match only at the very start, so a result of 0 means that the
      // message has this prefix.
      EXPECT_EQ(std::string(e.what()).rfind(std::string("road.txt:3: ") + c.message, 0), 0u) << e.what();
    }
  }
  try {
    parseScript("tap 1\nwait 1\nfly\n", "s");
    ADD_FAILURE();
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()), "s:1: tap wants X Y; got 1 argument\ns:3: unknown command \"fly\"");
  }
}

// An editor may begin a file with a byte-order mark; it is not the first command's first byte.
TEST(Script, ALeadingByteOrderMarkIsSkipped) {
  // The literal works because "w" is not a hex digit; a text starting with "d", as in "down",
  // would be absorbed into the last escape.
  const auto c = parseScript("\xEF\xBB\xBFwait 1\ntap 1 2\n");
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[0].kind, K::Wait);
  EXPECT_EQ(c[0].line, 1);
  EXPECT_THROW(parseScript("wait 1\n\xEF\xBB\xBFwait 1\n"), UsageError);  // only at the start
}

TEST(Script, WaitsRoundUpToWholeFrames) {
  EXPECT_EQ(framesFor(0), 0);
  EXPECT_EQ(framesFor(1), 60);
  // 0.1f is slightly more than 0.1, so its exact product with 60 is just over 6; rounding up must
  // still give 6, not 7.
  EXPECT_EQ(framesFor(0.1f), 6);
  EXPECT_EQ(framesFor(0.5f), 30);
  EXPECT_EQ(framesFor(0.01f), 1);
  EXPECT_EQ(framesFor(1.01f), 61);
  EXPECT_EQ(framesFor(63.1f), 3786);
}

}  // namespace
}  // namespace host
