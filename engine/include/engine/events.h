#pragma once
// Everything the game does to the outside, as one stream: scene changes, sounds, bridge calls, store
// writes, log lines, director state, missing assets. Tests read it as data; the host writes it as the
// trace, one line per event: "<ms> <kind> <text>".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct TraceEvent {
  int64_t ms = 0;     // simulated milliseconds since launch
  std::string kind;   // "scene", "sound", "effect", "bridge", "store", "log", "director", "asset", "node"
  std::string text;   // the rest of the line, e.g. `play 1 "BGM.mp3" loop=1 vol=0.6`

  std::string line() const;  // "<ms> <kind> <text>"
};

class EventStream {
 public:
  static EventStream& instance();

  void emit(const std::string& kind, const std::string& text);
  const std::vector<TraceEvent>& events() const { return events_; }
  // Events of one kind whose text starts with the prefix.
  std::vector<TraceEvent> find(const std::string& kind, const std::string& textPrefix = "") const;
  size_t count(const std::string& kind, const std::string& textPrefix = "") const;
  void clear() { events_.clear(); }

  // The simulated time stamped on each event. The director sets it every frame (milliseconds
  // since launch, from the fixed clock); the stream never reads a clock of its own.
  void setTime(int64_t ms) { now_ = ms; }
  int64_t time() const { return now_; }

  // A sink sees every event as it is emitted (the host writes the trace through one).
  using Sink = std::function<void(const TraceEvent&)>;
  void setSink(Sink sink) { sink_ = std::move(sink); }
  void setRecording(bool on) { recording_ = on; }  // long runs can stop keeping events in memory

  // Quotes a string for the trace: double quotes, with \" \\ \n escaped.
  static std::string quote(const std::string& s);

  // Process reset: forgets the events and the time; the sink stays (the host's trace spans relaunches).
  void reset();

 private:
  std::vector<TraceEvent> events_;
  Sink sink_;
  bool recording_ = true;
  int64_t now_ = 0;
};

}  // namespace engine
