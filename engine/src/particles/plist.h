#pragma once
// The top-level dictionary of an XML property list, as text values by key. Nested dictionaries
// and arrays are skipped: particle files are flat.
#include <map>
#include <optional>
#include <string>

namespace engine {

using PlistDict = std::map<std::string, std::string>;

// Nullopt (with the reason in `error`) when the text is not a property list with a dictionary.
std::optional<PlistDict> parsePlistDict(const std::string& xml, std::string& error);

}  // namespace engine
