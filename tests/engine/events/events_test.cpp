/*
 * Checks the event stream that other engine code reports to: quoting, time stamps, lookup, the
 * sink and the two log functions. An emitted event takes the stream's current time, is stored
 * while recording is on, and goes to the sink in either case. The stream is a singleton, so the
 * fixture resets it around each test.
 */
#include "engine/events.h"

#include <gtest/gtest.h>

#include "engine/log.h"

using engine::EventStream;
using engine::TraceEvent;

namespace {

class EventsTest : public ::testing::Test {
 protected:
  void SetUp() override { stream().reset(); }
  void TearDown() override {
    // reset() keeps the sink, so it has to be removed separately or it would go on receiving
    // events from later tests.
    stream().setSink(nullptr);
    stream().reset();
  }
  static EventStream& stream() { return EventStream::instance(); }
};

TEST_F(EventsTest, QuoteEscapesQuotesBackslashesAndNewlines) {
  struct Case { std::string in, out; };
  // Raw strings show the exact characters: the last case has a real newline going in and a
  // backslash followed by n coming out.
  for (const Case& c : std::vector<Case>{
           {"", R"("")"},
           {"BGM.mp3", R"("BGM.mp3")"},
           {R"(say "hi")", R"("say \"hi\"")"},
           {R"(a\b)", R"("a\\b")"},
           {"two\nlines", R"("two\nlines")"},
       })
    EXPECT_EQ(EventStream::quote(c.in), c.out) << c.in;
}

TEST_F(EventsTest, EventsCarryTheSimulatedTimeAndFormAsTraceLines) {
  stream().setTime(16);
  stream().emit("sound", R"(play 1 "BGM.mp3" loop=1 vol=0.6)");
  stream().setTime(63100);
  stream().emit("scene", "replace Level_Screen_Five");

  ASSERT_EQ(stream().events().size(), 2u);
  // A trace line is time, kind and text joined by spaces; the text goes in as it was emitted,
  // without a second round of quoting.
  EXPECT_EQ(stream().events()[0].line(), R"(16 sound play 1 "BGM.mp3" loop=1 vol=0.6)");
  EXPECT_EQ(stream().events()[1].line(), "63100 scene replace Level_Screen_Five");
}

TEST_F(EventsTest, FindAndCountMatchKindAndTextPrefix) {
  stream().emit("sound", "play 1 \"a.mp3\" loop=0 vol=1");
  stream().emit("sound", "stop 1");
  stream().emit("effect", "play \"a.mp3\"");
  EXPECT_EQ(stream().count("sound"), 2u);
  EXPECT_EQ(stream().count("sound", "play"), 1u);
  EXPECT_EQ(stream().count("effect", "stop"), 0u);
  ASSERT_EQ(stream().find("sound", "stop").size(), 1u);
  EXPECT_EQ(stream().find("sound", "stop")[0].text, "stop 1");
}

TEST_F(EventsTest, SinkSeesEveryEventEvenWhenNotRecording) {
  std::vector<std::string> lines;
  stream().setSink([&](const TraceEvent& e) { lines.push_back(e.line()); });
  stream().setRecording(false);
  stream().emit("director", "pause");
  EXPECT_TRUE(stream().events().empty());
  // The time is 0 because SetUp reset the stream and nothing has set it since.
  EXPECT_EQ(lines, std::vector<std::string>{"0 director pause"});

  stream().reset();  // a relaunch keeps the host's sink
  stream().emit("director", "resume");
  EXPECT_EQ(lines.size(), 2u);
  // Recording was switched off above, so one stored event shows that reset() turns it back on.
  EXPECT_EQ(stream().events().size(), 1u);
}

TEST_F(EventsTest, BothLogsGoToTheStreamAsQuotedText) {
  engine::log("ScreenSizeW:%f", 1024.0);
  engine::platformLog(engine::LogPriority::DEBUG, "main", "started %d", 1);
  engine::log("%s", "say \"x\"");
  ASSERT_EQ(stream().count("log"), 3u);
  EXPECT_EQ(stream().events()[0].text, R"("ScreenSizeW:1024.000000")");
  // The platform log puts the priority letter and the tag in front of the formatted message, all
  // inside one pair of quotes.
  EXPECT_EQ(stream().events()[1].text, R"("D/main: started 1")");
  EXPECT_EQ(stream().events()[2].text, R"("say \"x\"")");
}

}  // namespace
