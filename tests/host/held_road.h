#pragma once
// What a road shows, held small: for each `dump` of its script, the dump's node lines and the event
// lines before it, each run of lines as its count and a digest, so that a picture in the middle of a
// stage, or a sound or store line that moved, fails the road test and the held file's diff says
// where. The held file (tests/host/roads/NAME.held) has one line a dump, keyed by the script line of
// its `dump`, and one last line, `end`, for the events after the last dump.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace held {

// FNV-1a 64 of `text`, as 16 hex digits: the same on every run and machine.
std::string digest(const std::string& text);

// One stop of a road: a dump, or the road's end.
struct Stop {
  int scriptLine = 0;  // the `dump`'s line in the script; 0 for the end
  long ms = 0;         // the dump's time; at the end, the trace's last time
  size_t events = 0;   // event lines since the stop before, each with its time from that stop's
  std::string eventsDigest;
  size_t nodes = 0;    // the dump's node lines, without their time
  std::string nodesDigest;

  // Where it stands in the trace or held file it was read from (1-based; not held).
  size_t firstEventLine = 0, firstNodeLine = 0, lastLine = 0;
  size_t heldLine = 0;

  bool isEnd() const { return scriptLine == 0; }
};

// The stops of `trace`, the k-th dump in it taken as the script's k-th `dump` (`dumpLines`, in
// order). A dump that left nothing in the trace (no scene was running, or the game had quit) has no
// stop: the trace's stops then fall short of the script's.
std::vector<Stop> stopsOf(const std::string& trace, const std::vector<int>& dumpLines);

// The held file for `road` (the script's file name): a short header, then a line a stop.
std::string heldText(const std::string& road, const std::vector<Stop>& stops);

// The stops of a held file; nullopt with `error` set when a line is not one heldText writes.
std::optional<std::vector<Stop>> parseHeld(const std::string& text, std::string& error);

// Where a road's trace first differs from what is held, for its failure message.
struct Difference {
  size_t heldLine = 0;   // the held file's line (1-based) of the stop that differs
  std::string what;      // which stop, and what of it differs, with its trace lines
  size_t traceLine = 0;  // the first trace line to look at
  size_t traceLast = 0;  // and the last
};

// nullopt when `now` holds `held` exactly.
std::optional<Difference> firstDifference(const std::vector<Stop>& held, const std::vector<Stop>& now);

}  // namespace held
