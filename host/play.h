#pragma once
// `kidsgame play`: the game in a window (the mouse is the finger, Escape the back key), or, with no
// display, the typical road headless with screenshots.
#include <iosfwd>

#include "runner.h"

namespace host {

int playCommand(const Options& options, StartupHook hook, Session::ActivityOpener opener,
                std::ostream& messages);

}  // namespace host
