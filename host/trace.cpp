/*
 * Writes each engine event as a line to a file, standard output or a caller's stream; without a
 * target the calls still work and nothing is written.
 */
#include "trace.h"

#include <cerrno>
#include <cstring>
#include <iostream>

#include "echo.h"
#include "engine/events.h"
#include "options.h"

namespace host {

TraceWriter::TraceWriter(const std::optional<std::string>& target) {
  if (!target) return;
  if (*target == "-") {
    out_ = &std::cout;
    return;
  }
  file_ = std::make_unique<std::ofstream>(*target, std::ios::out | std::ios::trunc | std::ios::binary);
  if (!*file_) throw UsageError("cannot write the trace file " + quote(*target) + ": " + std::strerror(errno));
  out_ = file_.get();
}

TraceWriter::TraceWriter(std::ostream& out) : out_(&out) {}

// The sink holds a bare pointer to the stream, so it must go before file_ is destroyed.
TraceWriter::~TraceWriter() {
  detach();
  flush();
}

void TraceWriter::attach() {
  if (!out_) {
    engine::EventStream::instance().setSink(nullptr);
    return;
  }
  std::ostream* out = out_;
  engine::EventStream::instance().setSink([out](const engine::TraceEvent& e) {
    *out << e.line() << '\n';
  });
}

void TraceWriter::detach() { engine::EventStream::instance().setSink(nullptr); }

void TraceWriter::flush() {
  if (out_) out_->flush();
}

// Without a target there is nothing to fail, so this is false.
bool TraceWriter::failed() const { return out_ && !*out_; }

}  // namespace host
