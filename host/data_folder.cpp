#include "data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "echo.h"
#include "options.h"

namespace host {

namespace fs = std::filesystem;

namespace {

std::string withSeparator(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string makeTemporaryDir() {
  std::string pattern = (fs::temp_directory_path() / "kidsgame-run-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    throw UsageError(std::string("cannot create a temporary writable directory: ") + std::strerror(errno));
  }
  return pattern;
}

// What stands at `dir` in place of a folder ("a file"), or empty when it is one or nothing is there.
std::string inTheWay(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return "";
  return S_ISREG(st.st_mode) ? "a file" : "no folder";
}

void makeFolder(const std::string& dir) {
  const std::string refused = "--data: cannot use " + quote(dir) + " as a directory: ";
  if (const std::string thing = inTheWay(dir); !thing.empty()) throw UsageError(refused + "it is " + thing);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw UsageError(refused + ec.message());
  if (!fs::is_directory(dir, ec)) throw UsageError(refused + (ec ? ec.message() : "it is no folder"));
}

}  // namespace

std::unique_ptr<DataFolder> DataFolder::open(const std::optional<std::string>& dir) {
  if (!dir) {
    std::unique_ptr<DataFolder> folder(new DataFolder(withSeparator(makeTemporaryDir()), true));
    folder->lock("the temporary folder " + quote(folder->path_));
    return folder;
  }
  makeFolder(*dir);
  std::unique_ptr<DataFolder> folder(new DataFolder(withSeparator(*dir), false));
  folder->lock(quote(*dir));
  return folder;
}

// The lock is on the folder itself, so that nothing is added to it; a file system that keeps no
// such locks leaves the folder unguarded, as it was before there were any.
void DataFolder::lock(const std::string& shown) {
  lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ < 0) {
    throw UsageError("--data: cannot open " + shown + " to hold it for this copy: " + std::strerror(errno));
  }
  if (::flock(lock_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
  ::close(lock_);
  lock_ = -1;
  throw UsageError("the progress folder " + shown +
                   " is in use by another copy of the game; close that one first, or give another --data");
}

DataFolder::~DataFolder() {
  if (lock_ >= 0) ::close(lock_);
  if (temporary_) {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
}

}  // namespace host
