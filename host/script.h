#pragma once
// The script language of `kidsgame run`: one command a line, `#` comments and blank lines skipped.
// A script is parsed whole before it runs; every bad line is reported with its number.
#include <string>
#include <vector>

#include "options.h"

namespace host {

struct Command {
  enum class Kind {
    Wait, Frames, Down, Move, Up, Tap, Drag, Rub, Slide, Wiggle, Await, KeyBack, Open,
    AdBanner, AdIcon, AdInterstitial, Reward, Background, Foreground, Relaunch, Shot, Dump
  };
  enum class Reward { Loaded, Failed, Earned };

  Kind kind = Kind::Frames;
  int line = 0;
  float x = 0, y = 0, x2 = 0, y2 = 0;  // points (design units); rub, wiggle: x2, y2 are DX, DY
  float seconds = 0;                    // wait; await: the most it waits
  int count = 0;                        // frames, moves, banner pixels, world (with `level`)
  int level = 0;
  bool yes = false;
  Reward reward = Reward::Loaded;
  std::string file;                     // shot; await: the class of the scene's layer
};

// Throws UsageError listing every bad line as "NAME:LINE: message".
std::vector<Command> parseScript(const std::string& text, const std::string& name = "script");

// Whole frames for a wait of `seconds` at the fixed frame interval, rounded up.
int framesFor(float seconds);

// Highest level number of each world (1 School .. 5 Wisperlane).
int levelsOfWorld(int world);

}  // namespace host
