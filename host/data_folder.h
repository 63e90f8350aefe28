#pragma once
// The writable directory of a session (the store, snapshots): made when missing, refused with the
// system's reason when it cannot be used, and held by one copy of the program at a time through an
// advisory lock that the system lets go of when the program ends, however it ends.
#include <memory>
#include <optional>
#include <string>

namespace host {

class DataFolder {
 public:
  // `dir`, or none: a fresh temporary folder, removed at the end. Throws UsageError when `dir` is
  // no folder, cannot be made, or is in use by another copy.
  static std::unique_ptr<DataFolder> open(const std::optional<std::string>& dir);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& path() const { return path_; }  // ends in a separator

 private:
  DataFolder(std::string path, bool temporary) : path_(std::move(path)), temporary_(temporary) {}
  void lock(const std::string& shown);

  std::string path_;
  bool temporary_;
  int lock_ = -1;
};

}  // namespace host
