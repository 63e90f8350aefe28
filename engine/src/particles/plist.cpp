#include "particles/plist.h"

#include <vector>

namespace engine {

namespace {

class PlistReader {
 public:
  explicit PlistReader(const std::string& xml) : s_(xml) {}

  std::optional<PlistDict> read(std::string& error) {
    if (!seekTag("dict")) return fail(error, "no dictionary");
    PlistDict dict;
    while (true) {
      std::string tag;
      if (!nextTag(tag)) return fail(error, "unterminated dictionary");
      if (tag == "/dict") return dict;
      if (tag != "key") return fail(error, "expected a key, found <" + tag + ">");
      std::string key;
      if (!textUntil("key", key)) return fail(error, "unterminated key");
      std::string valueTag;
      if (!nextTag(valueTag)) return fail(error, "key \"" + key + "\" has no value");
      std::optional<std::string> value = readValue(valueTag);
      if (!value) return fail(error, "bad value for key \"" + key + "\"");
      dict[key] = *value;
    }
  }

 private:
  static std::optional<PlistDict> fail(std::string& error, const std::string& why) {
    error = why;
    return std::nullopt;
  }

  // Values as text; true/false as "1"/"0"; nested containers as "".
  std::optional<std::string> readValue(const std::string& tag) {
    if (tag == "true/") return "1";
    if (tag == "false/") return "0";
    if (tag == "string/" || tag == "dict/" || tag == "array/") return "";
    if (tag == "dict" || tag == "array") {
      if (!skipContainer(tag)) return std::nullopt;
      return "";
    }
    if (tag == "string" || tag == "real" || tag == "integer" || tag == "data" || tag == "date") {
      std::string text;
      if (!textUntil(tag, text)) return std::nullopt;
      return text;
    }
    return std::nullopt;
  }

  bool skipContainer(const std::string& open) {
    int depth = 1;
    std::string tag;
    while (depth > 0) {
      if (!nextTag(tag)) return false;
      if (tag == open) ++depth;
      else if (tag == "/" + open) --depth;
    }
    return true;
  }

  // The name inside the next "<...>", skipping declarations, comments and doctype.
  bool nextTag(std::string& tag) {
    while (true) {
      size_t open = s_.find('<', pos_);
      if (open == std::string::npos) return false;
      if (s_.compare(open, 4, "<!--") == 0) {
        size_t end = s_.find("-->", open);
        if (end == std::string::npos) return false;
        pos_ = end + 3;
        continue;
      }
      size_t close = s_.find('>', open);
      if (close == std::string::npos) return false;
      pos_ = close + 1;
      if (s_[open + 1] == '?' || s_[open + 1] == '!') continue;
      tag = s_.substr(open + 1, close - open - 1);
      // Attributes are of no interest: keep the name (and a trailing '/').
      bool selfClosing = !tag.empty() && tag.back() == '/';
      size_t space = tag.find_first_of(" \t\r\n");
      if (space != std::string::npos) tag = tag.substr(0, space) + (selfClosing ? "/" : "");
      return true;
    }
  }

  bool seekTag(const std::string& name) {
    std::string tag;
    while (nextTag(tag))
      if (tag == name) return true;
    return false;
  }

  bool textUntil(const std::string& tag, std::string& out) {
    const std::string close = "</" + tag + ">";
    size_t end = s_.find(close, pos_);
    if (end == std::string::npos) return false;
    out = unescape(s_.substr(pos_, end - pos_));
    pos_ = end + close.size();
    return true;
  }

  static std::string unescape(const std::string& text) {
    static const std::vector<std::pair<std::string, char>> entities = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < text.size();) {
      bool matched = false;
      if (text[i] == '&') {
        for (const auto& [entity, c] : entities)
          if (text.compare(i, entity.size(), entity) == 0) {
            out += c;
            i += entity.size();
            matched = true;
            break;
          }
      }
      if (!matched) out += text[i++];
    }
    return out;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

}  // namespace

std::optional<PlistDict> parsePlistDict(const std::string& xml, std::string& error) {
  return PlistReader(xml).read(error);
}

}  // namespace engine
