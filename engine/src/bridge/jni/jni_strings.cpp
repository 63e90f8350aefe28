/*
 * Converts text between the engine's UTF-8 strings and Java's UTF-16 ones. Both directions work in
 * whole code points, so a character beyond U+FFFF is a surrogate pair on one side and four bytes
 * on the other. Malformed input does not fail a conversion: the bad part comes out as U+FFFD and
 * decoding goes on right after it.
 */
#include "bridge/jni/jni_backend.h"

namespace engine::jni {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; malformed or overlong sequences and surrogates
// decode as U+FFFD, consuming one byte.
char32_t decodeUtf8(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  // Zero marks a byte that cannot start a sequence, such as a stray continuation byte 0x80.
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || i + length > s.size()) {
    ++i;
    return kReplacement;
  }
  char32_t cp = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char c = byte(i + k);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  // The least value that needs each length. C0 80 decodes to 0, which is below 0x80, so it is
  // refused as overlong and gives two U+FFFD, one for each byte.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = decodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600; its top ten bits give 0xD83D and its low ten 0xDE00.
      out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    const bool high = u >= 0xD800 && u <= 0xDBFF;
    const bool low = u >= 0xDC00 && u <= 0xDFFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
      ++i;
    } else {
      // A surrogate without its partner has no UTF-8 form.
      appendUtf8(out, high || low ? kReplacement : char32_t(u));
    }
  }
  return out;
}

std::string toUtf8(JNIEnv* env, jstring s) {
  // A null reference reads as empty text, so callers cannot tell the two apart.
  if (!s) return "";
  const jsize length = env->GetStringLength(s);
  std::u16string units(static_cast<size_t>(length), u'\0');
  if (length > 0) env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
  return utf16ToUtf8(units);
}

jstring newJavaString(JNIEnv* env, const std::string& utf8) {
  const std::u16string units = utf8ToUtf16(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

}  // namespace engine::jni
