#include "held_road.h"

#include <gtest/gtest.h>

namespace held {
namespace {

// A road of two dumps (its script's lines 3 and 7) and a store line after them.
const std::string kTrace =
    "0 log \"launched\"\n"
    "0 node 0 Scene Scene pos=0,0 op=255\n"
    "0 node 1 Layer Bus_View pos=0,0 op=255\n"
    "16 sound play 1 \"soap.mp3\" loop=0 vol=1\n"
    "33 node 0 Scene Scene pos=0,0 op=255\n"
    "33 node 1 Sprite \"foam.png\" pos=10,20 op=128\n"
    "50 store set-int \"TotalGameCoin\" 1010\n";
const std::vector<int> kDumps = {3, 7};

std::string changed(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST(HeldRoad, AHeldFileReadsBackAsTheStopsItWasWrittenFrom) {
  EXPECT_EQ(digest(""), "cbf29ce484222325");  // FNV-1a 64's offset basis
  EXPECT_EQ(digest("a"), "af63dc4c8601ec8c");
  const std::vector<Stop> stops = stopsOf(kTrace, kDumps);
  ASSERT_EQ(stops.size(), 3u);
  EXPECT_EQ(stops[1].scriptLine, 7);
  EXPECT_EQ(stops[1].firstEventLine, 4u);
  EXPECT_EQ(stops[1].firstNodeLine, 5u);
  EXPECT_TRUE(stops[2].isEnd());

  std::string error;
  const auto held = parseHeld(heldText("bus.txt", stops), error);
  ASSERT_TRUE(held) << error;
  EXPECT_EQ(firstDifference(*held, stops), std::nullopt);
  EXPECT_FALSE(parseHeld("# fine\n      3 0 1 0123 2 4567\nend 50 1 89ab\n", error));
  EXPECT_EQ(error, "line 3 is no held stop: end 50 1 89ab");
}

// Each change names the first stop it moves, and the trace lines to look at.
TEST(HeldRoad, TheFirstStopThatDiffersIsNamedWithItsTraceLines) {
  const struct {
    std::string trace;
    std::string what;
    size_t traceLine;
  } cases[] = {
      {changed(kTrace, "16 sound", "33 sound"),
       "the event lines before the dump at script line 7 differ: now 1 (trace line 4), held 1", 4},
      {changed(kTrace, "op=128", "op=129"),
       "the dump at script line 7 (trace lines 5-6, at 33 ms) shows other nodes: now 2 node lines, held 2", 5},
      {changed(kTrace, "1010", "1020"), "the event lines after the last dump differ: now 1 (trace line 7), held 1", 7},
      {changed(kTrace, "33 node 0 Scene Scene pos=0,0 op=255\n33 node 1 Sprite \"foam.png\" pos=10,20 op=128\n", ""),
       "held the dump at script line 7, but the trace has no more dumps: it left no nodes (no scene running, or the "
       "game had quit)",
       4},
      {changed(changed(kTrace, "33 node 0", "50 node 0"), "33 node 1", "50 node 1"),
       "the dump at script line 7 comes at 50 ms, held 33 ms (trace line 5)", 5},
  };
  std::string error;
  const auto held = parseHeld(heldText("bus.txt", stopsOf(kTrace, kDumps)), error);
  ASSERT_TRUE(held) << error;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto d = firstDifference(*held, stopsOf(c.trace, kDumps));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->what, c.what);
    EXPECT_EQ(d->traceLine, c.traceLine);
  }
  // A held line is the stop's own: the second dump's stands on the held file's line 8 (after a
  // header of six lines).
  EXPECT_EQ(firstDifference(*held, stopsOf(cases[1].trace, kDumps))->heldLine, 8u);
}

}  // namespace
}  // namespace held
