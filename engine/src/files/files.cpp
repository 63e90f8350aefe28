/*
 * Finds, reads and writes files for the engine. A lookup tries the search paths in order with the
 * name as given, then falls back to an index of bare file names under each path. Writes go through
 * a temporary file and a rename. Failures come back as empty strings, false or an outcome value,
 * and the writing side also logs them.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string withSeparator(std::string dir) {
  // An empty name becomes "/".
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string defaultWritablePath() {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  return withSeparator((tmp / "kidsgame-data").string());
}

// Bare file name -> full path, for every regular file under a directory. Built once per directory:
// assets are found by bare name wherever they sit below it. Sorted walk, so the first of two equal
// names is always the same one.
using NameIndex = std::map<std::string, std::string>;

NameIndex buildIndex(const std::string& dir) {
  NameIndex index;
  std::error_code ec;
  std::vector<fs::path> files;
  // The error code keeps the walk from throwing. An error ends it, and the index holds what was
  // found so far.
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  // emplace keeps the entry already there, so the first path in sorted order wins.
  for (const fs::path& p : files) index.emplace(p.filename().string(), p.string());
  return index;
}

const NameIndex& indexFor(const std::string& dir) {
  // An index is never rebuilt, so a file added later is not found by bare name. Map entries do not
  // move, which keeps the returned reference valid.
  static std::map<std::string, NameIndex> indexes;
  auto it = indexes.find(dir);
  if (it == indexes.end()) it = indexes.emplace(dir, buildIndex(dir)).first;
  return it->second;
}

bool isRegularFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  // write() may take only part of the data, so the loop goes on from where it stopped; an
  // interrupted call is simply tried again.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

void syncDirectoryOf(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  // The rename is an entry in the directory, which needs its own fsync to survive a crash. Failure
  // here is ignored, as the file is already in place.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

const char* kindOfFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  return "an unknown kind of file";
}

// Reads what the descriptor holds, stopping one byte past `maxBytes`; false on a read error.
bool readAtMost(int fd, size_t maxBytes, std::string& text) {
  char buffer[1 << 16];
  while (text.size() <= maxBytes) {
    // With a limit of 10 at most 11 bytes are read: the eleventh is enough to show the file is too
    // large, without loading the rest.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes + 1 - text.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(buffer, size_t(n));
  }
  return true;
}

}  // namespace

FileRead readRegularFile(const std::string& path, size_t maxBytes) {
  FileRead result;
  // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.outcome = errno == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Unreadable;
    result.why = std::strerror(errno);
    return result;
  }
  struct stat st {};
  // Asking the descriptor and not the path means the file checked is the very one read below.
  if (::fstat(fd, &st) != 0) {
    result.outcome = FileRead::Outcome::Unreadable;
    result.why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    result.outcome = FileRead::Outcome::NotAFile;
    result.why = kindOfFile(st.st_mode);
  } else if (uintmax_t(st.st_size) > maxBytes) {
    // Refused by its reported size before anything is read, so the text stays empty.
    result.outcome = FileRead::Outcome::TooLarge;
    result.size = uintmax_t(st.st_size);
  } else if (!readAtMost(fd, maxBytes, result.text)) {
    result.outcome = FileRead::Outcome::Unreadable;
    result.why = std::strerror(errno);
    // Part of a file must not pass for its contents.
    result.text.clear();
  } else if (result.text.size() > maxBytes) {  // it grew while being read
    result.outcome = FileRead::Outcome::TooLarge;
    result.size = result.text.size();
    result.text.clear();
  } else {
    result.outcome = FileRead::Outcome::Read;
  }
  ::close(fd);
  return result;
}

FileUtils& FileUtils::instance() {
  static FileUtils files;
  return files;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
  writable_ = defaultWritablePath();
  searchPaths_ = {withSeparator(KIDSGAME_ASSET_DIR)};
}

std::string FileUtils::getWritablePath() const {
  std::error_code ec;
  // Created on each request, so the directory comes back if it was removed meanwhile. The path is
  // returned even when this fails, and the later write then reports its own error.
  fs::create_directories(writable_, ec);
  if (ec) log("files: cannot create the writable directory \"%s\": %s", writable_.c_str(),
              ec.message().c_str());
  return writable_;
}

void FileUtils::setWritablePath(const std::string& dir) { writable_ = withSeparator(dir); }

void FileUtils::addSearchPath(const std::string& dir, bool front) {
  std::string d = withSeparator(dir);
  // A path already listed keeps its place, even when `front` is asked for.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), d) != searchPaths_.end()) return;
  if (front) searchPaths_.insert(searchPaths_.begin(), d);
  else searchPaths_.push_back(d);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
  searchPaths_.clear();
  for (const std::string& d : dirs) addSearchPath(d);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return {};
  // An absolute name stands for itself only and is not searched for elsewhere.
  if (name.front() == '/') return isRegularFile(name) ? name : std::string();
  for (const std::string& dir : searchPaths_) {
    if (isRegularFile(dir + name)) return dir + name;
  }
  // "ui/button.png" missing from every search path is looked up as "button.png" anywhere below
  // them. Direct hits in all paths come before this, so a later path's exact match beats an
  // earlier path's bare name.
  const std::string bare = fs::path(name).filename().string();
  for (const std::string& dir : searchPaths_) {
    const NameIndex& index = indexFor(dir);
    auto it = index.find(bare);
    if (it != index.end()) return it->second;
  }
  return {};
}

bool FileUtils::isFileExist(const std::string& path) const {
  return !fullPathForFilename(path).empty();
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  // A missing file and an empty one both give an empty string.
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Temporary file, fsync, rename, fsync of the directory: a crash at any moment leaves either the
// old file or the new one, never a mix.
bool FileUtils::writeStringToFile(const std::string& data, const std::string& path, std::string* why) const {
  // Next to the target, because rename cannot cross file systems.
  const std::string tmp = path + ".tmp";
  const auto fail = [&] {
    // errno is read before logging, which could change it.
    const std::string reason = std::strerror(errno);
    log("files: cannot write \"%s\": %s", path.c_str(), reason.c_str());
    if (why) *why = reason;
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail();
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  // close() comes first in the expression so that the descriptor is closed even after a failed
  // write, and its own error counts as a failure.
  ok = (::close(fd) == 0) && ok;
  // The old file is replaced only once the new data is synced.
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    // Called before the unlink, which could overwrite errno.
    fail();
    ::unlink(tmp.c_str());
    return false;
  }
  syncDirectoryOf(path);
  return true;
}

}  // namespace engine
