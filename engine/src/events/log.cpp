/*
 * Formats printf-style messages and emits them as quoted "log" events in the trace. The platform
 * variant puts a priority letter and a tag in front of the text.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/events.h"

namespace engine {

static std::string formatV(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up an argument list, so it works on a copy and leaves `args` for the real pass.
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  // Covers both an empty result and a formatting error.
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  // The extra byte is the terminator, which lands on the string's own.
  std::vsnprintf(out.data(), out.size() + 1, format, args);
  return out;
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatV(format, args);
  va_end(args);
  EventStream::instance().emit("log", EventStream::quote(text));
}

static char priorityLetter(LogPriority priority) {
  switch (priority) {
    case LogPriority::VERBOSE: return 'V';
    case LogPriority::DEBUG: return 'D';
    case LogPriority::INFO: return 'I';
    case LogPriority::WARN: return 'W';
    case LogPriority::ERROR: return 'E';
  }
  return '?';
}

// Shown the way the platform's own log viewer shows it: "D/tag: text".
void platformLog(LogPriority priority, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = formatV(format, args);
  va_end(args);
  std::string line = std::string(1, priorityLetter(priority)) + "/" + (tag ? tag : "") + ": " + text;
  EventStream::instance().emit("log", EventStream::quote(line));
}

}  // namespace engine
