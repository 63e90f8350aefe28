/*
 * Reduces a trace to a list of stops, writes that list as a table, reads the table back and
 * explains the first place where two lists disagree. stopsOf cuts each trace line and feeds it to
 * a StopReader, which gathers one stop at a time and adds an end stop when the lines run out.
 * heldText and parseHeld must agree on the row format. firstDifference walks both lists in step
 * and leaves the wording to unlike; the line positions in its message come from the new trace,
 * since the table does not keep them.
 */
#include "held_road.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace held {

namespace {

// FNV-1a 64, fed line by line.
class Digest {
 public:
  void add(const std::string& text) {
    // The bytes are taken unsigned: a negative char would be sign-extended by the XOR and change
    // the upper hash bits, so digests would depend on the platform's char.
    for (unsigned char c : text) {
      hash_ ^= c;
      hash_ *= 0x100000001b3ull;
    }
  }
  void addLine(const std::string& line) {
    add(line);
    // The newline keeps line borders in the hash: "ab", "c" and "a", "bc" get different digests.
    add("\n");
  }
  std::string hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, hash_);
    return buf;
  }

 private:
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// A trace line cut in two: "MS KIND DETAILS" as its time and the rest.
struct Line {
  long ms = 0;
  std::string rest;  // "KIND DETAILS"

  bool isNode() const { return rest.rfind("node ", 0) == 0; }
  bool startsDump() const { return rest.rfind("node 0 ", 0) == 0; }  // a dump begins at its scene
};

Line cut(const std::string& line) {
  const size_t space = line.find(' ');
  Line out;
  // strtol stops at the first space, so "33 node 0 ..." gives 33; a line without a number gives 0.
  out.ms = std::strtol(line.c_str(), nullptr, 10);
  out.rest = space == std::string::npos ? line : line.substr(space + 1);
  return out;
}

// Builds the stops while the trace is read line by line.
class StopReader {
 public:
  explicit StopReader(const std::vector<int>& dumpLines) : dumpLines_(dumpLines) {}

  // A scene line opens a dump, node lines extend it, and whatever comes next closes it. A node
  // line outside a dump is counted as an event.
  void read(const Line& line, size_t number) {
    lastMs_ = line.ms;
    if (line.startsDump()) return beginDump(line, number);
    if (line.isNode() && inDump_) {
      nodes_.addLine(line.rest);
      ++stop_.nodes;
      stop_.lastLine = number;
      return;
    }
    // Closing comes first, so that this line is counted for the next stop and timed from the dump
    // just ended.
    if (inDump_) closeStop();
    if (stop_.events == 0) stop_.firstEventLine = number;
    // After a dump at 33 ms, an event at 50 ms is hashed as "17 store ...", so a delay before one
    // dump does not alter the event digests of later stops.
    events_.addLine(std::to_string(line.ms - sinceMs_) + " " + line.rest);
    ++stop_.events;
    stop_.lastLine = number;
  }

  // Adds the end stop even when nothing follows the last dump, so a trace of two dumps gives three
  // stops. The list is moved out, so the reader is spent afterwards.
  std::vector<Stop> end(size_t lines) {
    if (inDump_) closeStop();
    stop_.ms = lastMs_;
    stop_.eventsDigest = events_.hex();
    // A visible mark is needed here: parseHeld splits rows at blanks, and an empty digest would
    // leave the row one field short.
    stop_.nodesDigest = "-";
    // Without events the position is one past the trace, where the first would have stood.
    if (stop_.events == 0) stop_.firstEventLine = lines + 1;
    if (stop_.lastLine == 0) stop_.lastLine = lines;
    stops_.push_back(stop_);
    return std::move(stops_);
  }

 private:
  void beginDump(const Line& line, size_t number) {
    // Two dumps can follow each other with no event between them; the second one's scene line then
    // closes the first.
    if (inDump_) closeStop();
    if (stop_.events == 0) stop_.firstEventLine = number;
    inDump_ = true;
    // stops_ holds only closed dumps at this point, so its size is the index of the dump now
    // opening.
    stop_.scriptLine = stops_.size() < dumpLines_.size() ? dumpLines_[stops_.size()] : -1;
    stop_.ms = line.ms;
    stop_.firstNodeLine = number;
    stop_.lastLine = number;
    stop_.nodes = 1;
    nodes_.addLine(line.rest);
  }

  void closeStop() {
    stop_.eventsDigest = events_.hex();
    stop_.nodesDigest = nodes_.hex();
    stops_.push_back(stop_);
    // The time must be saved before stop_ is reset on the next line, as it is the zero point for
    // the next stop's events.
    sinceMs_ = stop_.ms;
    stop_ = Stop{};
    events_ = Digest{};
    nodes_ = Digest{};
    inDump_ = false;
  }

  // Held by reference: the caller's vector must outlive the reader.
  const std::vector<int>& dumpLines_;
  std::vector<Stop> stops_;
  Stop stop_;
  Digest events_, nodes_;
  bool inDump_ = false;
  long sinceMs_ = 0, lastMs_ = 0;
};

std::string stopName(const Stop& stop) {
  if (stop.isEnd()) return "the events after the last dump";
  if (stop.scriptLine < 0) return "a dump beyond the script's last";
  return "the dump at script line " + std::to_string(stop.scriptLine);
}

std::string eventsName(const Stop& stop) {
  return stop.isEnd() ? "the event lines after the last dump" : "the event lines before " + stopName(stop);
}

std::string lines(size_t first, size_t last) {
  return first == last ? "trace line " + std::to_string(first)
                       : "trace lines " + std::to_string(first) + "-" + std::to_string(last);
}

// Expects two stops for which same is false. The checks run from script line to events, time and
// nodes, so the earliest cause is named: a sound moved from 16 to 33 ms is reported as an event
// difference, and a dump that only comes later as a time difference.
Difference unlike(const Stop& held, const Stop& now) {
  Difference d{held.heldLine, "", 0, 0};
  const std::string name = stopName(held);
  if (held.scriptLine != now.scriptLine) {
    d.traceLine = now.isEnd() ? now.firstEventLine : now.firstNodeLine;
    d.traceLast = d.traceLine;
    if (now.isEnd())
      d.what = "held " + name + ", but the trace has no more dumps: it left no nodes (no scene running, or the "
               "game had quit)";
    else if (now.scriptLine < 0)
      d.what = "held " + name + ", but the trace has more dumps than the script";
    else if (held.isEnd())
      d.what = "the held dumps end before " + stopName(now) + ": they were recorded for another script";
    else
      d.what = "held " + name + ", but the script's dump there is at line " + std::to_string(now.scriptLine) +
               ": the script changed since the road was recorded";
    return d;
  }
  if (held.events != now.events || held.eventsDigest != now.eventsDigest) {
    d.traceLine = now.firstEventLine;
    d.traceLast = now.events ? now.firstEventLine + now.events - 1 : now.firstEventLine;
    d.what = eventsName(held) + " differ: now " + std::to_string(now.events) + " (" +
             (now.events ? lines(d.traceLine, d.traceLast) : "none, before trace line " + std::to_string(d.traceLine)) +
             "), held " + std::to_string(held.events);
    return d;
  }
  if (held.ms != now.ms) {
    d.traceLine = now.isEnd() ? now.lastLine : now.firstNodeLine;
    d.traceLast = d.traceLine;
    d.what = name + " comes at " + std::to_string(now.ms) + " ms, held " + std::to_string(held.ms) + " ms (" +
             lines(d.traceLine, d.traceLast) + ")";
    return d;
  }
  // Only the nodes are left to differ. The two counts may be equal, as when op=128 becomes op=129
  // and just the digest changes.
  d.traceLine = now.firstNodeLine;
  d.traceLast = now.lastLine;
  d.what = name + " (" + lines(d.traceLine, d.traceLast) + ", at " + std::to_string(now.ms) +
           " ms) shows other nodes: now " + std::to_string(now.nodes) + " node lines, held " +
           std::to_string(held.nodes);
  return d;
}

// Trace and held file positions are left out: a parsed stop has no trace positions, so comparing
// them would make equal stops differ.
bool same(const Stop& a, const Stop& b) {
  return a.scriptLine == b.scriptLine && a.ms == b.ms && a.events == b.events && a.eventsDigest == b.eventsDigest &&
         a.nodes == b.nodes && a.nodesDigest == b.nodesDigest;
}

}  // namespace

std::string digest(const std::string& text) {
  Digest d;
  d.add(text);
  return d.hex();
}

std::vector<Stop> stopsOf(const std::string& trace, const std::vector<int>& dumpLines) {
  StopReader reader(dumpLines);
  std::istringstream in(trace);
  std::string line;
  size_t number = 0;
  while (std::getline(in, line)) reader.read(cut(line), ++number);
  return reader.end(number);
}

std::string heldText(const std::string& road, const std::vector<Stop>& stops) {
  std::string out =
      "# What " + road + " shows, held (tests/host/roads/record.sh records it again). A line a\n"
      "# `dump` of the script, in order: the dump's script line and time (ms); the event lines since\n"
      "# the dump before, their count and digest (each line's time taken from that dump's); the dump's\n"
      "# node lines, their count and digest (without their time). `end` holds the events after the\n"
      "# last dump. Digests are FNV-1a 64 of the lines, each ending in a newline.\n";
  // A row takes 66 characters at these column widths; the rest is room for wider numbers.
  char buf[128];
  std::snprintf(buf, sizeof buf, "%-7s %9s %6s %-16s %6s %s\n", "# line", "ms", "events", "digest", "nodes", "digest");
  out += buf;
  for (const Stop& s : stops) {
    const std::string at = s.isEnd() ? "end" : std::to_string(s.scriptLine);
    std::snprintf(buf, sizeof buf, "%7s %9ld %6zu %s %6zu %s\n", at.c_str(), s.ms, s.events, s.eventsDigest.c_str(),
                  s.nodes, s.nodesDigest.c_str());
    out += buf;
  }
  return out;
}

std::optional<std::vector<Stop>> parseHeld(const std::string& text, std::string& error) {
  std::vector<Stop> stops;
  std::istringstream in(text);
  std::string line;
  for (size_t number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string at, rest;
    Stop s;
    fields >> at >> s.ms >> s.events >> s.eventsDigest >> s.nodes >> s.nodesDigest;
    // Only digits or "end" get through, so stoi below is never given a text that is no number.
    const bool atOk = at == "end" || (!at.empty() && at.find_first_not_of("0123456789") == std::string::npos);
    // Both too few and too many fields are refused: "end 50 1 89ab" fails while reading nodes, and
    // a seventh field is caught by the extra read.
    if (!fields || !atOk || (fields >> rest)) {
      error = "line " + std::to_string(number) + " is no held stop: " + line;
      return std::nullopt;
    }
    s.scriptLine = at == "end" ? 0 : std::stoi(at);
    s.heldLine = number;
    stops.push_back(s);
  }
  return stops;
}

std::optional<Difference> firstDifference(const std::vector<Stop>& held, const std::vector<Stop>& now) {
  for (size_t i = 0; i < held.size() && i < now.size(); ++i) {
    if (!same(held[i], now[i])) return unlike(held[i], now[i]);
  }
  // A list from stopsOf closes with its end stop, so a dump gained or lost already shows as a
  // script line mismatch in the loop. Lengths alone differ when the held rows stop before their
  // end row or go on after it.
  if (held.size() == now.size()) return std::nullopt;
  Difference d;
  if (held.size() < now.size()) {
    const Stop& extra = now[held.size()];
    d.heldLine = held.empty() ? 1 : held.back().heldLine + 1;
    d.traceLine = extra.firstNodeLine;
    d.traceLast = extra.lastLine;
    d.what = "the trace goes on past what is held, with " + stopName(extra);
  } else {
    const Stop& missing = held[now.size()];
    d.heldLine = missing.heldLine;
    d.traceLine = now.empty() ? 1 : now.back().lastLine;
    d.traceLast = d.traceLine;
    d.what = "held " + stopName(missing) + ", but the trace ends before it";
  }
  return d;
}

}  // namespace held
