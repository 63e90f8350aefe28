#pragma once
// The engine log (printf-style) and the platform log (priority, tag). Both go to the event stream.
namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

enum class LogPriority { VERBOSE = 2, DEBUG = 3, INFO = 4, WARN = 5, ERROR = 6 };
void platformLog(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace engine
