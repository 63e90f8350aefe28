#pragma once
// Writes the event stream as the trace: one event a line, "<ms> <kind> <details>".
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace host {

class TraceWriter {
 public:
  // No target: events go nowhere. "-": standard output. Otherwise a file (UsageError if it cannot
  // be created).
  explicit TraceWriter(const std::optional<std::string>& target);
  // Writes into a caller's stream (tests).
  explicit TraceWriter(std::ostream& out);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // Installs the sink on the engine's event stream (again after a process reset).
  void attach();
  void detach();
  void flush();
  bool failed() const;  // a write failed (disk full, closed pipe)
  bool enabled() const { return out_ != nullptr; }  // false: events go nowhere

 private:
  std::unique_ptr<std::ofstream> file_;
  std::ostream* out_ = nullptr;
};

}  // namespace host
