#pragma once
// The persistent key-value store in the writable directory. Every flush writes a temporary file
// and renames it over the old one, so a crash at any moment leaves the old or the new content.
// A damaged file (or one far larger than any the game writes) is set aside (renamed, with a log
// line) and the store starts empty; one that cannot be read, or is no file at all, is left as it is
// and nothing is saved while the game runs; so is a read-only one, after it is read. A store that is
// a link is written through it, beside the file it leads to.
#include <functional>
#include <string>

namespace engine {

class Store {
 public:
  static Store& instance();

  bool getBool(const std::string& key, bool defaultValue = false);
  int getInt(const std::string& key, int defaultValue = 0);
  float getFloat(const std::string& key, float defaultValue = 0.0f);
  double getDouble(const std::string& key, double defaultValue = 0.0);
  std::string getString(const std::string& key, const std::string& defaultValue = "");

  void setBool(const std::string& key, bool value);
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setDouble(const std::string& key, double value);
  void setString(const std::string& key, const std::string& value);
  bool hasKey(const std::string& key);
  void flush();

  // The file it lives in ("<writable dir>/store.kv").
  std::string path() const;
  // Forgets what is in memory; the next read loads the file again (tests and relaunch).
  void reset();

  // Problems a person playing must hear of, beyond the log line: the file cannot be written (said
  // once until a write succeeds again), a damaged file was set aside, the file cannot be read. The
  // host shows them; the handler outlives reset().
  using ProblemHandler = std::function<void(const std::string& message)>;
  void setProblemHandler(ProblemHandler handler);

 private:
  Store() = default;
};

}  // namespace engine
