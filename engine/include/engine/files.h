#pragma once
// The writable directory, the asset search path and file tests.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& instance();

  // Ends in a separator. Created on first use. Defaults to "kidsgame-data/" in the temporary
  // directory; the host and the test driver set their own.
  std::string getWritablePath() const;
  void setWritablePath(const std::string& dir);
  bool isFileExist(const std::string& path) const;  // absolute, or relative to the search path
  // The first search-path entry where the asset exists, tried as given and then by its bare file
  // name anywhere below the entry (each entry's files are indexed once, on first use); empty when
  // none.
  std::string fullPathForFilename(const std::string& name) const;
  void addSearchPath(const std::string& dir, bool front = false);
  void setSearchPaths(const std::vector<std::string>& dirs);
  const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
  std::string getStringFromFile(const std::string& name) const;  // empty when missing
  // Atomic (a temporary file renamed over the old one). On failure, `why` (when given) says why.
  bool writeStringToFile(const std::string& data, const std::string& path, std::string* why = nullptr) const;

  void reset();  // search path back to the packaged assets; writable dir back to the default

 private:
  FileUtils();
  std::string writable_;
  std::vector<std::string> searchPaths_;
};

// A file a person may have put anything in its place (a folder, a pipe, a device, something huge):
// read only when it is a regular file and no larger than `maxBytes`. Opening never waits on a pipe.
struct FileRead {
  enum class Outcome { Read, Missing, NotAFile, TooLarge, Unreadable };
  Outcome outcome = Outcome::Missing;
  std::string text;    // Read: the whole file
  std::string why;     // NotAFile: what it is ("a directory", "a named pipe"); Unreadable: the
                       // system's reason
  uintmax_t size = 0;  // TooLarge: its size in bytes (at least maxBytes + 1)
};
FileRead readRegularFile(const std::string& path, size_t maxBytes);

}  // namespace engine
