/*
 * Collects the engine's trace: each event gets the current trace time, goes to the sink if one is
 * set, and is stored while recording is on. The clock does not run by itself; it shows the last
 * time it was given.
 */
#include "engine/events.h"

namespace engine {

std::string TraceEvent::line() const {
  return std::to_string(ms) + " " + kind + " " + text;
}

EventStream& EventStream::instance() {
  static EventStream stream;
  return stream;
}

void EventStream::emit(const std::string& kind, const std::string& text) {
  TraceEvent event{now_, kind, text};
  // The sink comes first because the event is moved away below, and it gets events even when
  // recording is off.
  if (sink_) sink_(event);
  if (recording_) events_.push_back(std::move(event));
}

static bool matches(const TraceEvent& e, const std::string& kind, const std::string& prefix) {
  // An empty prefix matches every text of that kind.
  return e.kind == kind && e.text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<TraceEvent> EventStream::find(const std::string& kind,
                                          const std::string& textPrefix) const {
  std::vector<TraceEvent> out;
  for (const TraceEvent& e : events_)
    if (matches(e, kind, textPrefix)) out.push_back(e);
  return out;
}

size_t EventStream::count(const std::string& kind, const std::string& textPrefix) const {
  size_t n = 0;
  for (const TraceEvent& e : events_)
    if (matches(e, kind, textPrefix)) ++n;
  return n;
}

std::string EventStream::quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // Escaping newlines keeps a quoted text on one trace line.
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  out += '"';
  return out;
}

void EventStream::reset() {
  // The sink stays connected.
  events_.clear();
  now_ = 0;
  recording_ = true;
}

}  // namespace engine
