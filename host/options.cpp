/*
 * Turns the command line into an Options value or throws UsageError with the finished message.
 * parseOptions settles the command first, then walks the remaining arguments, splits each option
 * into name and value, and lets applyOption hand the value to the matching parser. The parsers
 * check the whole value before they store it. The number and word readers report malformed text as
 * nullopt, so each caller words its own error.
 */
#include "options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <limits>

#include "echo.h"
#include "engine/render_backend.h"

namespace host {

namespace {

constexpr int kMaxBanner = 16384;

// Splits at the first x. Without one, both sides stay empty and fail the same check as a bad
// number; with two, as in 1024x768x2, the second part is 768x2, which parseInteger refuses because
// it is not a number to its end.
void parseFrame(const std::string& value, Options& options) {
  const size_t x = value.find('x');
  std::optional<long long> w, h;
  if (x != std::string::npos) {
    w = parseInteger(value.substr(0, x));
    h = parseInteger(value.substr(x + 1));
  }
  // The emptiness tests come first, since the comparisons dereference the values. The range is
  // checked in long long, before the casts to int below could cut anything off.
  if (!w || !h || *w < 1 || *h < 1 || *w > engine::kMaxFrameSide || *h > engine::kMaxFrameSide) {
    throw UsageError("--frame wants WIDTHxHEIGHT in pixels, each side 1 to " + std::to_string(engine::kMaxFrameSide) +
                     " (the largest the renderer draws), e.g. 1024x768; got " + quote(value));
  }
  options.frameWidth = int(*w);
  options.frameHeight = int(*h);
}

void parseSeed(const std::string& value, Options& options) {
  const auto n = parseInteger(value);
  // Reading into a long long lets 4294967296 be seen as too large; read straight into 32 bits it
  // could not be told from a bad token.
  if (!n || *n < 0 || *n > std::numeric_limits<uint32_t>::max()) {
    throw UsageError("--seed wants a whole number from 0 to 4294967295; got " + quote(value));
  }
  options.seed = uint32_t(*n);
}

void parseBanner(const std::string& value, Options& options) {
  const auto n = parseInteger(value);
  if (!n || *n < 0 || *n > kMaxBanner) {
    throw UsageError("--banner wants a height in pixels from 0 to " + std::to_string(kMaxBanner) +
                     "; got " + quote(value));
  }
  options.answers.bannerHeight = int(*n);
}

// Takes the option's name only for the message, so one function serves both advertisement options.
bool yesNoOption(const std::string& name, const std::string& value) {
  const auto b = parseYesNo(value);
  if (!b) throw UsageError(name + " wants yes or no; got " + quote(value));
  return *b;
}

// An empty value can arrive as `--trace=` or as an empty argument of its own.
void requireNonEmpty(const std::string& name, const std::string& value) {
  if (value.empty()) throw UsageError(name + " wants a path; got an empty one");
}

// Applies one option that takes a value; false when the name is not an option.
bool applyOption(const std::string& name, const std::string& value, Options& options) {
  // Each branch simply assigns, so when an option is repeated the last one wins.
  if (name == "--trace") {
    requireNonEmpty(name, value);
    options.trace = value;
  } else if (name == "--shots") {
    requireNonEmpty(name, value);
    options.shots = value;
  } else if (name == "--data") {
    requireNonEmpty(name, value);
    options.data = value;
  } else if (name == "--frame") {
    parseFrame(value, options);
  } else if (name == "--seed") {
    parseSeed(value, options);
  } else if (name == "--banner") {
    parseBanner(value, options);
  } else if (name == "--icon-ad") {
    options.answers.iconAdLoaded = yesNoOption(name, value);
  } else if (name == "--interstitial") {
    options.answers.interstitialLoaded = yesNoOption(name, value);
  } else {
    return false;
  }
  return true;
}

// Used just to choose the message when the last argument is an option without a value. The list
// must match the names in applyOption: one left out here would still work with a value, but be
// called unknown without one.
bool isOption(const std::string& name) {
  static const char* const kNames[] = {"--trace", "--shots", "--data", "--frame", "--seed",
                                       "--banner", "--icon-ad", "--interstitial"};
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

Options::Command parseCommand(const std::vector<std::string>& args) {
  // This check guards every args[1] below it.
  if (args.size() < 2) throw UsageError("no command given\n" + usage());
  if (args[1] == "play") return Options::Command::Play;
  if (args[1] == "run") return Options::Command::Run;
  throw UsageError("unknown command " + quote(args[1]) + "\n" + usage());
}

}  // namespace

// from_chars takes a minus sign but neither a plus nor leading spaces, so a leading plus is
// skipped by hand. Trailing text (12px) leaves ptr short of end, and a number beyond long long
// sets ec; both give nullopt.
std::optional<long long> parseInteger(const std::string& token) {
  long long value = 0;
  const char* end = token.data() + token.size();
  const char* begin = token.data();
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // begin == end catches the empty token and a lone plus.
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

namespace {

// The float a whole token spells, with from_chars' verdict (out of range: finite, but beyond what
// a float holds, or too near 0 to tell from it).
std::errc readFloat(const std::string& token, float& value) {
  const char* end = token.data() + token.size();
  const char* begin = token.data();
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // Tested before the range verdict, so 1e999x counts as malformed and not as out of range.
  if (ptr != end || begin == end) return std::errc::invalid_argument;
  // from_chars also reads the words inf and nan without an error; they are turned away here.
  if (ec == std::errc() && !std::isfinite(value)) return std::errc::invalid_argument;
  return ec;
}

}  // namespace

// Out of range gives nullopt too; a caller that wants to word that case differently asks
// isOutOfRangeFloat about the same token.
std::optional<float> parseFloat(const std::string& token) {
  float value = 0.0f;
  if (readFloat(token, value) != std::errc()) return std::nullopt;
  return value;
}

bool isOutOfRangeFloat(const std::string& token) {
  float value = 0.0f;
  return readFloat(token, value) == std::errc::result_out_of_range;
}

std::optional<bool> parseYesNo(const std::string& token) {
  if (token == "yes") return true;
  if (token == "no") return false;
  return std::nullopt;
}

std::string usage() {
  return "usage: kidsgame play [options]\n"
         "       kidsgame run [options] [SCRIPT|-]\n"
         "options:\n"
         "  --trace FILE          write the trace (- is standard output)\n"
         "  --shots DIR           screenshots go here (default ./shots)\n"
         "  --data DIR            the writable directory, kept between runs\n"
         "  --frame WxH           window size in pixels, each side up to " +
         std::to_string(engine::kMaxFrameSide) +
         " (default 1024x768)\n"
         "  --seed N              seed of the random sources (default 1)\n"
         "  --banner PX           banner height the host reports (default 0)\n"
         "  --icon-ad yes|no      whether an icon advertisement is ready (default no)\n"
         "  --interstitial yes|no whether an interstitial is ready\n"
         "                        (default: yes for play, no for run)\n"
         "relative paths are taken from the folder the command was started in\n";
}

Options parseOptions(const std::vector<std::string>& args) {
  Options options;
  options.command = parseCommand(args);
  // `play` answers as a phone with a network would: an interstitial is ready, so the title takes
  // its short road. `run` keeps the answers its scripts were written against.
  if (options.command == Options::Command::Play) options.answers.interstitialLoaded = true;
  // Starts at 2 because the program name and the command are already used up.
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A bare -- is too short for this branch and is refused as an unknown option further down.
    if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
      std::string name = arg, value;
      const size_t eq = arg.find('=');
      // Only the first equals sign splits, so --trace=a=b names the file a=b.
      if (eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it starts with, which is what lets `--trace -` mean
        // standard output. The increment keeps the loop from reading it again.
        value = args[++i];
      } else {
        throw UsageError(isOption(name) ? "option " + name + " wants a value"
                                        : "unknown option " + printable(name) + "\n" + usage());
      }
      if (!applyOption(name, value, options)) throw UsageError("unknown option " + printable(name) + "\n" + usage());
      continue;
    }
    // A lone - passes, since it stands for a script on standard input.
    if (arg != "-" && arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + printable(arg) + "\n" + usage());
    }
    if (options.command == Options::Command::Play) throw UsageError("play takes no script; use run");
    if (options.script) throw UsageError("only one script may be given (also got " + quote(arg) + ")");
    options.script = arg;
  }
  return options;
}

}  // namespace host
