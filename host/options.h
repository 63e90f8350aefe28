#pragma once
// The command line of `kidsgame play|run`: parsed whole before anything runs, so a bad option
// stops the program with a clear message and exit status 2.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// A bad command line or script; the message is ready to print.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the stand-in host answers the game (options, and `ad ...` lines of a script).
struct AdAnswers {
  int bannerHeight = 0;
  bool iconAdLoaded = false;
  bool interstitialLoaded = false;
};

struct Options {
  enum class Command { Play, Run };
  Command command = Command::Run;
  std::optional<std::string> trace;  // "-" is standard output; none: no trace
  std::string shots = "shots";
  std::optional<std::string> data;   // the writable directory; none: a fresh one for this run
  int frameWidth = 1024;
  int frameHeight = 768;
  uint32_t seed = 1;
  AdAnswers answers;
  std::optional<std::string> script;  // "-" is standard input; none: the typical road
};

// argv[0] is the program; argv[1] the command. Throws UsageError.
Options parseOptions(const std::vector<std::string>& args);

std::string usage();

// Shared with the script parser: whole-token number and word readers; nullopt when malformed.
std::optional<long long> parseInteger(const std::string& token);
std::optional<float> parseFloat(const std::string& token);
// A number, well formed and finite, that a float cannot hold (1e308, 1e-320).
bool isOutOfRangeFloat(const std::string& token);
std::optional<bool> parseYesNo(const std::string& token);

}  // namespace host
