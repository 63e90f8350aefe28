#include "particles/plist.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

namespace engine {

namespace {

std::optional<PlistDict> fail(std::string& error, const std::string& why) {
  error = why;
  return std::nullopt;
}

// The element's text, its character data and CDATA sections joined (comments between them are
// not part of it).
std::string textOf(const pugi::xml_node& node) {
  std::string text;
  for (const pugi::xml_node& part : node.children())
    if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) text += part.value();
  return text;
}

std::string trimmed(const std::string& text) {
  const char* space = " \t\r\n";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Values as text; true/false as "1"/"0"; nested containers as "". Nullopt for an element that is
// no property-list value.
std::optional<std::string> valueOf(const pugi::xml_node& value) {
  const std::string tag = value.name();
  if (tag == "true") return "1";
  if (tag == "false") return "0";
  if (tag == "dict" || tag == "array") return "";
  if (tag == "real" || tag == "integer") return trimmed(textOf(value));
  if (tag == "string" || tag == "data" || tag == "date") return textOf(value);
  return std::nullopt;
}

// The line of a byte offset, for messages that point into the file.
int lineAt(const std::string& text, ptrdiff_t offset) {
  const ptrdiff_t end = std::clamp<ptrdiff_t>(offset, 0, ptrdiff_t(text.size()));
  return 1 + int(std::count(text.begin(), text.begin() + end, '\n'));
}

}  // namespace

std::optional<PlistDict> parsePlistDict(const std::string& xml, std::string& error) {
  pugi::xml_document doc;
  // A string of spaces is a value like any other.
  const pugi::xml_parse_result parsed =
      doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
  if (!parsed) {
    const int line = lineAt(xml, parsed.offset);
    return fail(error, std::string(parsed.description()) + " at line " + std::to_string(line));
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) dict = doc.child("dict");
  if (!dict) return fail(error, "no dictionary");
  PlistDict values;
  // Keys and values alternate among the dictionary's elements.
  for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
    if (key.type() != pugi::node_element) continue;
    if (std::strcmp(key.name(), "key") != 0)
      return fail(error, std::string("expected a key, found <") + key.name() + ">");
    const std::string name = textOf(key);
    pugi::xml_node value = key.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) return fail(error, "key \"" + name + "\" has no value");
    std::optional<std::string> text = valueOf(value);
    if (!text)
      return fail(error, "bad value <" + std::string(value.name()) + "> for key \"" + name + "\"");
    values[name] = *text;
    key = value;
  }
  return values;
}

}  // namespace engine
