/*
 * Checks how a command line becomes an Options value, and how a bad one is refused. Accepted lines
 * go through a small helper and have their fields compared one by one. Refused lines sit in a
 * table, each paired with text that the thrown UsageError must contain. No game is started here.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Puts a program name in front, as in argv, so the tests list only what follows it. The vector is
// taken by value, so the insert changes a copy.
Options parse(std::vector<std::string> args) {
  args.insert(args.begin(), "kidsgame");
  return parseOptions(args);
}

TEST(Options, DefaultsAndEveryOption) {
  const Options d = parse({"run"});
  EXPECT_EQ(d.command, Options::Command::Run);
  EXPECT_FALSE(d.trace);
  EXPECT_FALSE(d.data);
  EXPECT_FALSE(d.script);
  EXPECT_EQ(d.shots, "shots");
  EXPECT_EQ(d.frameWidth, 1024);
  EXPECT_EQ(d.frameHeight, 768);
  EXPECT_EQ(d.answers.bannerHeight, 0);
  EXPECT_FALSE(d.answers.iconAdLoaded);
  EXPECT_FALSE(d.answers.interstitialLoaded);

  // Mixes the two spellings, "--shots=out" and "--data /tmp/d". The seed is 2^32 - 1, the largest
  // accepted; the table below refuses 4294967296.
  const Options o = parse({"run", "--trace", "-", "--shots=out", "--data", "/tmp/d", "--frame", "2048x1536",
                           "--seed", "4294967295", "--banner", "90", "--icon-ad", "yes",
                           "--interstitial=yes", "road.txt"});
  EXPECT_EQ(*o.trace, "-");
  EXPECT_EQ(o.shots, "out");
  EXPECT_EQ(*o.data, "/tmp/d");
  EXPECT_EQ(o.frameWidth, 2048);
  EXPECT_EQ(o.frameHeight, 1536);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.answers.bannerHeight, 90);
  EXPECT_TRUE(o.answers.iconAdLoaded);
  EXPECT_TRUE(o.answers.interstitialLoaded);
  EXPECT_EQ(*o.script, "road.txt");

  // A lone "-" counts as a script, while "-x" is refused as an unknown option.
  EXPECT_EQ(*parse({"run", "-"}).script, "-");
  EXPECT_EQ(parse({"play", "--frame", "800x600"}).command, Options::Command::Play);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    // A fragment is enough, since it is searched for anywhere in what().
    const char* message;
  } cases[] = {
      {{}, "no command"},
      {{"walk"}, "unknown command \"walk\""},
      {{"run", "--speed", "2"}, "unknown option --speed"},
      {{"run", "--bogus"}, "unknown option --bogus"},
      {{"run", "-x"}, "unknown option -x"},
      {{"run", "--trace"}, "--trace wants a value"},
      {{"run", "--trace", ""}, "--trace wants a path"},
      {{"run", "--frame", "1024"}, "--frame wants WIDTHxHEIGHT"},
      {{"run", "--frame", "0x768"}, "--frame wants"},
      {{"run", "--frame", "1024x-768"}, "--frame wants"},
      {{"run", "--frame", "99999x768"}, "--frame wants"},
      {{"run", "--seed", "-1"}, "--seed wants"},
      {{"run", "--seed", "4294967296"}, "--seed wants"},
      {{"run", "--seed", "12abc"}, "--seed wants"},
      {{"run", "--banner", "-5"}, "--banner wants"},
      {{"run", "--icon-ad", "YES"}, "--icon-ad wants yes or no"},
      {{"run", "--interstitial", "1"}, "--interstitial wants yes or no"},
      {{"run", "a.txt", "b.txt"}, "only one script"},
      {{"play", "road.txt"}, "play takes no script"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "kidsgame");
    try {
      parseOptions(args);
      // Reached only when nothing was thrown; the loop then goes on to the remaining cases.
      ADD_FAILURE() << "accepted: " << ::testing::PrintToString(c.args);
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace host
