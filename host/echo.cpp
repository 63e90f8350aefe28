#include "echo.h"

#include <cstdio>

namespace host {

namespace {

constexpr size_t kShownBytes = 200;

unsigned byteAt(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

// Length of the well-formed UTF-8 sequence at `at` (1 for ASCII), or 0 when it is malformed.
size_t utf8Sequence(const std::string& s, size_t at) {
  const unsigned lead = byteAt(s, at);
  if (lead < 0x80) return 1;
  const size_t n = lead >= 0xc2 && lead <= 0xdf   ? 2
                   : lead >= 0xe0 && lead <= 0xef ? 3
                   : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                  : 0;
  if (n == 0 || at + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((byteAt(s, at + i) & 0xc0) != 0x80) return 0;
  const unsigned second = byteAt(s, at + 1);
  const bool overlongOrBeyond = (lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) ||
                                (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90);
  return overlongOrBeyond ? 0 : n;
}

// C0 controls, DEL and the C1 controls (U+0080 to U+009F), which terminals act on.
bool isControl(const std::string& s, size_t at, size_t n) {
  const unsigned lead = byteAt(s, at);
  return (n == 1 && (lead < 0x20 || lead == 0x7f)) || (n == 2 && lead == 0xc2 && byteAt(s, at + 1) < 0xa0);
}

// The escaped form of `text`, stopped once it is `limit` bytes long; `cut` is where the shown part
// of `text` ends (never inside a character).
std::string escapedPart(const std::string& text, size_t limit, size_t& cut) {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < limit) {
    const size_t n = utf8Sequence(text, i);
    if (n == 0 || isControl(text, i, n)) {
      for (size_t k = 0; k < (n == 0 ? 1 : n); ++k) {
        char buf[5];
        std::snprintf(buf, sizeof buf, "\\x%02x", byteAt(text, i + k));
        out += buf;
      }
      i += n == 0 ? 1 : n;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  cut = i;
  return out;
}

std::string lengthNote(const std::string& text, size_t cut) {
  return cut < text.size() ? " (" + std::to_string(text.size()) + " bytes)" : "";
}

}  // namespace

std::string escaped(const std::string& text) {
  size_t cut = 0;
  return escapedPart(text, std::string::npos, cut);
}

std::string printable(const std::string& text) {
  size_t cut = 0;
  const std::string shown = escapedPart(text, kShownBytes, cut);
  return cut < text.size() ? shown + "..." + lengthNote(text, cut) : shown;
}

std::string quote(const std::string& text) {
  size_t cut = 0;
  const std::string shown = escapedPart(text, kShownBytes, cut);
  return "\"" + shown + (cut < text.size() ? "...\"" : "\"") + lengthNote(text, cut);
}

bool looksBinary(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const size_t n = utf8Sequence(text, i);
    if (n == 0 || text[i] == '\0') return true;
    i += n;
  }
  return false;
}

}  // namespace host
