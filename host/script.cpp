/*
 * Turns the text of a script into a list of commands, or into one error that names the bad lines.
 * parseScript() cuts the text into lines and words and hands each line to parseLine(), which goes
 * by the first word and fills one Command through the small parsers and checkers above it. Those
 * throw LineError with the bare message; parseScript() catches it, puts the name and line number
 * in front and reads on. Commands come back only when no line failed, so a caller never gets part
 * of a faulty script.
 */
#include "script.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "echo.h"

namespace host {

namespace {

constexpr float kFrameInterval = 1.0f / 60.0f;
constexpr float kMaxSeconds = 60 * 60 * 24;  // one simulated day
// The same day in frames, 5,184,000 at 60 a second, so that `frames` cannot ask for more than
// `wait` can.
constexpr int kMaxFrames = 60 * 60 * 60 * 24;
constexpr int kMaxMoves = 100000;

// Carries the complaint about one line without its place. parseScript() catches this type alone,
// so a helper that throws something else ends the whole parse at once.
class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<std::string> splitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// `w` holds the command word first, so it must not be empty: size() - 1 would wrap round. `wait`
// alone reports 0 arguments, `wait 1 2` reports 2.
void expectArgs(const std::vector<std::string>& w, size_t n, const char* shape) {
  if (w.size() - 1 != n) {
    throw LineError(w[0] + " wants " + shape + "; got " + std::to_string(w.size() - 1) +
                    (w.size() == 2 ? " argument" : " arguments"));
  }
}

// The range a script's numbers have (a float's), for the message on one past it.
std::string numberRange() {
  char text[96];
  std::snprintf(text, sizeof text, "from -%g to %g, and 0 or at least %g away from 0",
                double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::max()),
                double(std::numeric_limits<float>::denorm_min()));
  return text;
}

float number(const std::string& token, const char* what) {
  const auto v = parseFloat(token);
  if (v) return *v;
  if (isOutOfRangeFloat(token)) {
    throw LineError(std::string(what) + " is out of range (a number here is " + numberRange() + "); got " +
                    quote(token));
  }
  throw LineError(std::string(what) + " must be a number; got " + quote(token));
}

// Both limits are allowed. They are compared before the cast, so the result is exact as long as a
// caller's limits fit an int, as the ones in this file do.
int wholeNumber(const std::string& token, const char* what, long long lo, long long hi) {
  const auto v = parseInteger(token);
  if (!v || *v < lo || *v > hi) {
    throw LineError(std::string(what) + " must be a whole number from " + std::to_string(lo) +
                    " to " + std::to_string(hi) + "; got " + quote(token));
  }
  return int(*v);
}

bool yesNo(const std::string& token, const char* what) {
  const auto v = parseYesNo(token);
  if (!v) throw LineError(std::string(what) + " must be yes or no; got " + quote(token));
  return *v;
}

// A shot names a plain PNG file: it can only land inside the shots directory.
std::string shotFile(const std::string& token) {
  // A leading dot is refused too, which rules out hidden names. token[0] exists because
  // splitWords() yields no empty words.
  const bool plain = token.find('/') == std::string::npos && token.find('\\') == std::string::npos &&
                     token[0] != '.';
  const bool png = token.size() > 4 && token.compare(token.size() - 4, 4, ".png") == 0;
  if (!plain || !png) {
    throw LineError("shot wants a plain file name ending in .png (no directories); got " + quote(token));
  }
  return token;
}

void readPoint(const std::vector<std::string>& w, size_t at, float& x, float& y) {
  x = number(w[at], "X");
  y = number(w[at + 1], "Y");
}

// The three forms have the same length, so it is checked first and w[2] can be read in each
// branch. The value goes into `count` for the banner and into `yes` for the other two.
Command parseAd(const std::vector<std::string>& w, Command c) {
  if (w.size() != 3) throw LineError("ad wants banner PX, icon yes|no or interstitial yes|no");
  if (w[1] == "banner") {
    c.kind = Command::Kind::AdBanner;
    c.count = wholeNumber(w[2], "the banner height", 0, 16384);
  } else if (w[1] == "icon") {
    c.kind = Command::Kind::AdIcon;
    c.yes = yesNo(w[2], "ad icon");
  } else if (w[1] == "interstitial") {
    c.kind = Command::Kind::AdInterstitial;
    c.yes = yesNo(w[2], "ad interstitial");
  } else {
    throw LineError("ad wants banner, icon or interstitial; got " + quote(w[1]));
  }
  return c;
}

Command parseReward(const std::vector<std::string>& w, Command c) {
  expectArgs(w, 1, "loaded, failed or earned");
  c.kind = Command::Kind::Reward;
  if (w[1] == "loaded") c.reward = Command::Reward::Loaded;
  else if (w[1] == "failed") c.reward = Command::Reward::Failed;
  else if (w[1] == "earned") c.reward = Command::Reward::Earned;
  else throw LineError("reward wants loaded, failed or earned; got " + quote(w[1]));
  return c;
}

Command parseOpen(const std::vector<std::string>& w, Command c) {
  expectArgs(w, 2, "a world (1 to 5) and a level");
  c.kind = Command::Kind::Open;
  // The world is read first because it sets the level's upper limit: `open 4 5` fails, as world 4
  // has 3 levels, while `open 5 5` passes.
  c.count = wholeNumber(w[1], "the world", 1, 5);
  c.level = wholeNumber(w[2], "the level", 1, levelsOfWorld(c.count));
  return c;
}

Command parsePointCommand(const std::vector<std::string>& w, Command c, Command::Kind kind) {
  expectArgs(w, 2, "X Y");
  c.kind = kind;
  readPoint(w, 1, c.x, c.y);
  return c;
}

// drag and slide: X1 Y1 X2 Y2 N; rub and wiggle: X Y DX DY N.
Command parseMoves(const std::vector<std::string>& w, Command c, Command::Kind kind, bool byDelta) {
  expectArgs(w, 5, byDelta ? "X Y DX DY N" : "X1 Y1 X2 Y2 N");
  c.kind = kind;
  readPoint(w, 1, c.x, c.y);
  c.x2 = number(w[3], byDelta ? "DX" : "X2");
  c.y2 = number(w[4], byDelta ? "DY" : "Y2");
  c.count = wholeNumber(w[5], "N", 1, kMaxMoves);
  return c;
}

Command parseAwait(const std::vector<std::string>& w, Command c) {
  expectArgs(w, 2, "a scene class and S (the most seconds to wait)");
  c.kind = Command::Kind::Await;
  c.file = w[1];
  c.seconds = number(w[2], "S");
  if (c.seconds < 0 || c.seconds > kMaxSeconds) throw LineError("await wants 0 to 86400 seconds");
  return c;
}

Command parseNoArgs(const std::vector<std::string>& w, Command c, Command::Kind kind) {
  expectArgs(w, 0, "no arguments");
  c.kind = kind;
  return c;
}

// Needs at least one word. Each parser takes the Command by value with its line number already
// set, fills in the fields its kind uses and returns it; the rest keep their defaults. The
// argument count is checked before an argument is read.
Command parseLine(const std::vector<std::string>& w, int line) {
  Command c;
  c.line = line;
  const std::string& op = w[0];
  using K = Command::Kind;
  if (op == "wait") {
    expectArgs(w, 1, "S (seconds)");
    c.kind = K::Wait;
    c.seconds = number(w[1], "S");
    if (c.seconds < 0 || c.seconds > kMaxSeconds) throw LineError("wait wants 0 to 86400 seconds");
    return c;
  }
  if (op == "frames") {
    expectArgs(w, 1, "N");
    c.kind = K::Frames;
    c.count = wholeNumber(w[1], "N", 0, kMaxFrames);
    return c;
  }
  if (op == "down") return parsePointCommand(w, c, K::Down);
  if (op == "move") return parsePointCommand(w, c, K::Move);
  if (op == "up") return parsePointCommand(w, c, K::Up);
  if (op == "tap") return parsePointCommand(w, c, K::Tap);
  if (op == "drag" || op == "slide") return parseMoves(w, c, op == "drag" ? K::Drag : K::Slide, false);
  if (op == "rub" || op == "wiggle") return parseMoves(w, c, op == "rub" ? K::Rub : K::Wiggle, true);
  if (op == "await") return parseAwait(w, c);
  if (op == "key") {
    if (w.size() != 2 || w[1] != "back") throw LineError("key wants back (the only key there is)");
    c.kind = K::KeyBack;
    return c;
  }
  if (op == "open") return parseOpen(w, c);
  if (op == "ad") return parseAd(w, c);
  if (op == "reward") return parseReward(w, c);
  if (op == "background") return parseNoArgs(w, c, K::Background);
  if (op == "foreground") return parseNoArgs(w, c, K::Foreground);
  if (op == "relaunch") return parseNoArgs(w, c, K::Relaunch);
  if (op == "dump") return parseNoArgs(w, c, K::Dump);
  if (op == "shot") {
    expectArgs(w, 1, "FILE.png");
    c.kind = K::Shot;
    c.file = shotFile(w[1]);
    return c;
  }
  throw LineError("unknown command " + quote(op));
}

}  // namespace

// Part of a frame still costs a whole one: 0.51 s is about 30.6 frames and gives 31, while 0 gives
// 0. The longest wait the parser lets through, 86400 s, gives 5,184,000, well inside an int.
int framesFor(float seconds) {
  // The engine's interval is the float nearest 1/60; a whole number of frames within a
  // millionth of a frame counts as exact, so `wait 1` is 60 frames, not 61.
  const double frames = double(seconds) / double(kFrameInterval);
  return int(std::ceil(frames - 1e-6));
}

int levelsOfWorld(int world) { return world == 4 ? 3 : 7; }

std::vector<Command> parseScript(const std::string& text, const std::string& name) {
  std::vector<Command> commands;
  std::string errors;
  // An editor's byte-order mark before the first line is no part of the script.
  constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
  const bool marked = text.compare(0, 3, kByteOrderMark) == 0;
  std::istringstream in(marked ? text.substr(3) : text);
  const std::string shownName = printable(name);
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before the skips, so that blank and comment lines keep the numbers in step with what
    // an editor shows.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto words = splitWords(line);
    // Only a line whose first word begins with # is a comment. In `wait 1 # pause` the last two
    // words count as arguments, and the line fails with 3 instead of 1.
    if (words.empty() || words[0][0] == '#') continue;
    try {
      commands.push_back(parseLine(words, lineNo));
    } catch (const LineError& e) {
      errors += shownName + ":" + std::to_string(lineNo) + ": " + e.what();
      // A file that is not text would give a message for nearly every line: one is enough.
      if (looksBinary(line)) {
        errors += "; binary bytes, so this is no script: reading stops here\n";
        break;
      }
      errors += "\n";
    }
  }
  if (!errors.empty()) {
    // Each entry ends in a newline; the last one is dropped.
    errors.pop_back();
    throw UsageError(errors);
  }
  return commands;
}

}  // namespace host
