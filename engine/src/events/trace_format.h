#pragma once
// Numbers as the trace shows them: the shortest text that reads back as the same value
// ("0.6", not "0.600000024").
#include <charconv>
#include <string>

namespace engine {

template <class T>
std::string traceNumber(T value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace engine
