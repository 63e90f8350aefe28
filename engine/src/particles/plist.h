#pragma once
// The top-level dictionary of an XML property list, as text values by key. Nested dictionaries
// and arrays are read (a designer's list may hold them) but kept as empty values: particle keys
// are all at the top level.
#include <map>
#include <optional>
#include <string>

namespace engine {

using PlistDict = std::map<std::string, std::string>;

// Nullopt (with the reason in `error`) when the text is not a property list with a dictionary.
std::optional<PlistDict> parsePlistDict(const std::string& xml, std::string& error);

}  // namespace engine
