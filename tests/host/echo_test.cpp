/*
 * Pins the exact output of the echo functions: printable escapes and cuts a text, quote adds
 * quotation marks to that, escaped does not cut, and looksBinary tells script text from binary
 * bytes. The last test follows the escaping through parseScript into a UsageError's message.
 */
#include "echo.h"

#include <gtest/gtest.h>

#include "script.h"

namespace host {
namespace {

TEST(Echo, ControlBytesAndBrokenUtf8AreEscapedLettersStay) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"Bus_View", "Bus_View"},
      {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},  // letters and signs of any script stay
      {"\x1b[2J\a\x7f", "\\x1b[2J\\x07\\x7f"},
      {"a\xc2\x9b" "1m", "a\\xc2\\x9b1m"},                        // a C1 control (CSI)
      {"\xff\xc3(\xe2\x82", "\\xff\\xc3(\\xe2\\x82"},            // not UTF-8, cut short
      {"\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},    // an overlong form, a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
  EXPECT_EQ(quote("x\ty"), "\"x\\x09y\"");
}

TEST(Echo, LongTextIsCutWithItsLengthNeverInsideACharacter) {
  EXPECT_EQ(quote(std::string(200, 'a')), "\"" + std::string(200, 'a') + "\"");
  EXPECT_EQ(quote(std::string(201, 'a')), "\"" + std::string(200, 'a') + "...\" (201 bytes)");
  std::string word = std::string(199, 'a');
  for (int i = 0; i < 50; ++i) word += "\xc3\xa9";
  // 199 letters leave room for one byte, but é takes two and stays whole: 201 of 199 + 100 = 299
  // bytes are shown.
  EXPECT_EQ(printable(word), std::string(199, 'a') + "\xc3\xa9... (299 bytes)");
  // The limit counts shown characters: a control byte shows as four, so 50 of the 1000 fill the
  // 200.
  EXPECT_EQ(printable(std::string(1000, '\x01')).size(), 200u + std::string("... (1000 bytes)").size());
  EXPECT_EQ(escaped(std::string(300, 'b')), std::string(300, 'b'));
}

TEST(Echo, ABinaryScriptStopsAtItsFirstBadLine) {
  EXPECT_FALSE(looksBinary("tap 1 2\t\r\x1b[0m caf\xc3\xa9"));
  EXPECT_TRUE(looksBinary(std::string("wait\0", 5)));
  EXPECT_TRUE(looksBinary("\x89PNG"));
  try {
    parseScript("fly\nwait 1\n\x1b[1mrun\n\x89PNG\xff\nswim\n", "prog");
    ADD_FAILURE();
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()),
              "prog:1: unknown command \"fly\"\n"
              "prog:3: unknown command \"\\x1b[1mrun\"\n"
              "prog:4: unknown command \"\\x89PNG\\xff\"; binary bytes, so this is no script: reading stops here");
  }
}

}  // namespace
}  // namespace host
