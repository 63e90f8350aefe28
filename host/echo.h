#pragma once
// Input echoed in a message (a script line's word, an option's value, a path) is shown safely: a
// control byte or a byte outside UTF-8 is written escaped (\x1b), so a terminal never acts on it,
// and text past about 200 bytes is cut, its whole length said.
#include <string>

namespace host {

// The whole text, escaped (messages the program composes around such input).
std::string escaped(const std::string& text);
// The text, escaped and cut: `abc\x1b[2J` or `aaaa... (1048576 bytes)`.
std::string printable(const std::string& text);
// The same in double quotes: `"abc"` or `"aaaa..." (1048576 bytes)`.
std::string quote(const std::string& text);
// True when the text holds what no text file has: a NUL byte, or bytes outside UTF-8. (Escape
// sequences and other control characters are text, shown escaped.)
bool looksBinary(const std::string& text);

}  // namespace host
