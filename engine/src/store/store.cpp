#include "engine/store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "engine/events.h"
#include "events/trace_format.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {

// The file: a header line, one "KEY<TAB>VALUE" line per entry (tab, newline, carriage return and
// backslash escaped), and an end line with the entry count and a checksum of everything before
// it. Anything else is a damaged file.
namespace {

constexpr const char* kHeader = "kidsgame-store 1";
// The game keeps a few dozen short entries, well under a kilobyte: a file past this is no store the
// game wrote, and is set aside unread rather than loaded and rewritten on every save.
constexpr size_t kMaxFileBytes = 1 << 20;

struct StoreState {
  bool loaded = false;
  bool writeFailing = false;  // the last flush failed, and the user was told
  // The file is there but could not be read: it stays as it is, so nothing is written over it.
  bool saving = true;
  std::map<std::string, std::string> values;
};

StoreState& state() {
  static StoreState s;
  return s;
}

Store::ProblemHandler& problemHandler() {
  static Store::ProblemHandler handler;
  return handler;
}

void tellProblem(const std::string& message) {
  if (problemHandler()) problemHandler()(message);
}

uint64_t checksum(const std::string& text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::string> unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

std::string serialize(const std::map<std::string, std::string>& values) {
  std::string body = std::string(kHeader) + "\n";
  for (const auto& [key, value] : values) body += escape(key) + "\t" + escape(value) + "\n";
  char end[64];
  std::snprintf(end, sizeof end, "end %zu %016llx\n", values.size(),
                static_cast<unsigned long long>(checksum(body)));
  return body + end;
}

struct Damaged {
  const char* why;
};

// The text before the end line, checked against the end line's checksum; the entry count it gives.
std::string checkedBody(const std::string& text, size_t& count) {
  if (text.size() < 2 || text.back() != '\n') throw Damaged{"no end line"};
  const size_t lastBreak = text.rfind('\n', text.size() - 2);
  const size_t endPos = lastBreak == std::string::npos ? 0 : lastBreak + 1;
  if (text.compare(endPos, 4, "end ") != 0) throw Damaged{"no end line"};
  std::string body = text.substr(0, endPos);
  unsigned long long sum = 0;
  char extra = 0;
  if (std::sscanf(text.c_str() + endPos, "end %zu %llx%c", &count, &sum, &extra) != 3 ||
      extra != '\n' || sum != checksum(body))
    throw Damaged{"checksum mismatch"};
  return body;
}

std::map<std::string, std::string> parseEntries(const std::string& body) {
  std::istringstream in(body);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) throw Damaged{"unknown header"};
  std::map<std::string, std::string> values;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) throw Damaged{"bad entry"};
    std::optional<std::string> key = unescape(line.substr(0, tab));
    std::optional<std::string> value = unescape(line.substr(tab + 1));
    if (!key || !value || !values.emplace(*key, *value).second) throw Damaged{"bad entry"};
  }
  return values;
}

// The entries, or the reason the file is damaged.
std::optional<std::map<std::string, std::string>> parse(const std::string& text, std::string& why) {
  try {
    size_t count = 0;
    std::map<std::string, std::string> values = parseEntries(checkedBody(text, count));
    if (values.size() != count) throw Damaged{"wrong entry count"};
    return values;
  } catch (const Damaged& damage) {
    why = damage.why;
    return std::nullopt;
  }
}

// Where a write of `path` must land: through a chain of links to the file they lead to (the one
// reading found), so the file replaced is that one, beside it, and the links stay as they are.
std::string throughLinks(const std::string& path) {
  namespace fs = std::filesystem;
  std::string at = path;
  for (int hops = 0; hops < 40; ++hops) {  // the system's own limit; a loop was found unreadable
    std::error_code ec;
    if (!fs::is_symlink(at, ec)) return at;
    const fs::path to = fs::read_symlink(at, ec);
    if (ec) return at;
    at = to.is_absolute() ? to.string() : (fs::path(at).parent_path() / to).string();
  }
  return at;
}

// Keeps a damaged file under a new name so that nothing is lost, and never over an earlier one; a
// link's file beside it, so that the next write through the link starts it afresh.
void setAside(const std::string& path, const std::string& why) {
  const std::string damaged = throughLinks(path);
  std::string aside = damaged + ".damaged";
  for (int n = 2; std::filesystem::exists(aside); ++n) aside = damaged + ".damaged-" + std::to_string(n);
  std::error_code ec;
  std::filesystem::rename(damaged, aside, ec);
  if (ec) {
    log("store: \"%s\" is damaged (%s) and could not be set aside: %s; starting empty", path.c_str(),
        why.c_str(), ec.message().c_str());
    tellProblem("the saved progress \"" + path + "\" is damaged (" + why + ") and could not be set aside (" +
                ec.message() + "); the game starts afresh");
  } else {
    log("store: \"%s\" is damaged (%s); set aside as \"%s\"; starting empty", path.c_str(),
        why.c_str(), aside.c_str());
    tellProblem("the saved progress \"" + path + "\" is damaged (" + why + "); it is kept as \"" + aside +
                "\" and the game starts afresh");
  }
}

// A file the game may not replace (unreadable, no file at all, read-only) is left where it is, and
// the session plays on without saving.
void keepAsItIs(const std::string& path, const std::string& why) {
  state().saving = false;
  log("store: \"%s\" %s; left as it is; nothing will be saved", path.c_str(), why.c_str());
  tellProblem("the saved progress \"" + path + "\" " + why +
              "; it is left as it is, and progress will not be saved");
}

// A file this user may not write, or that nobody may (root writes through any mode), is the parent's
// choice: it is read, and left as it is.
bool readOnly(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || 
         (::access(path.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS));
}

std::map<std::string, std::string>& values() {
  StoreState& s = state();
  if (s.loaded) return s.values;
  s.loaded = true;
  s.values.clear();
  const std::string path = Store::instance().path();
  const FileRead file = readRegularFile(path, kMaxFileBytes);
  using Outcome = FileRead::Outcome;
  switch (file.outcome) {
    case Outcome::Missing: break;
    case Outcome::NotAFile: keepAsItIs(path, "is " + file.why + ", not a file"); break;
    case Outcome::Unreadable: keepAsItIs(path, "cannot be read (" + file.why + ")"); break;
    case Outcome::TooLarge:
      setAside(path, std::to_string(file.size) + " bytes, far more than the game writes");
      break;
    case Outcome::Read: {
      std::string why;
      if (auto parsed = parse(file.text, why)) {
        s.values = std::move(*parsed);
        if (readOnly(path)) keepAsItIs(path, "is read-only");
      } else {
        setAside(path, why);
      }
      break;
    }
  }
  return s.values;
}

std::optional<std::string> lookup(const std::string& key) {
  auto& v = values();
  auto it = v.find(key);
  if (it == v.end()) return std::nullopt;
  return it->second;
}

void set(const char* kind, const std::string& key, const std::string& stored,
         const std::string& shown) {
  values()[key] = stored;
  EventStream::instance().emit("store",
                               std::string("set-") + kind + " " + EventStream::quote(key) + " " + shown);
}

}  // namespace

Store& Store::instance() {
  static Store store;
  return store;
}

std::string Store::path() const { return FileUtils::instance().getWritablePath() + "store.kv"; }

bool Store::getBool(const std::string& key, bool defaultValue) {
  std::optional<std::string> v = lookup(key);
  return v ? *v == "true" : defaultValue;
}

int Store::getInt(const std::string& key, int defaultValue) {
  std::optional<std::string> v = lookup(key);
  return v ? int(std::strtol(v->c_str(), nullptr, 10)) : defaultValue;
}

float Store::getFloat(const std::string& key, float defaultValue) {
  std::optional<std::string> v = lookup(key);
  return v ? std::strtof(v->c_str(), nullptr) : defaultValue;
}

double Store::getDouble(const std::string& key, double defaultValue) {
  std::optional<std::string> v = lookup(key);
  return v ? std::strtod(v->c_str(), nullptr) : defaultValue;
}

std::string Store::getString(const std::string& key, const std::string& defaultValue) {
  std::optional<std::string> v = lookup(key);
  return v ? *v : defaultValue;
}

void Store::setBool(const std::string& key, bool value) {
  const char* text = value ? "true" : "false";
  set("bool", key, text, text);
}

void Store::setInt(const std::string& key, int value) {
  set("int", key, std::to_string(value), std::to_string(value));
}

void Store::setFloat(const std::string& key, float value) {
  set("float", key, traceNumber(value), traceNumber(value));
}

void Store::setDouble(const std::string& key, double value) {
  set("double", key, traceNumber(value), traceNumber(value));
}

void Store::setString(const std::string& key, const std::string& value) {
  set("string", key, value, EventStream::quote(value));
}

bool Store::hasKey(const std::string& key) { return lookup(key).has_value(); }

void Store::flush() {
  EventStream::instance().emit("store", "flush");
  const std::map<std::string, std::string>& entries = values();
  if (!state().saving) return;  // said when the file was found unreadable
  std::string why;
  const std::string target = throughLinks(path());
  const bool written = FileUtils::instance().writeStringToFile(serialize(entries), target, &why);
  if (!written) log("store: flush failed; the values stay in memory");
  StoreState& s = state();
  if (!written && !s.writeFailing) {
    const std::string where = target == path() ? "" : " (where the link \"" + path() + "\" leads)";
    tellProblem("progress will not be saved: cannot write \"" + target + "\"" + where + ": " + why);
  }
  s.writeFailing = !written;
}

void Store::reset() { state() = StoreState{}; }

void Store::setProblemHandler(ProblemHandler handler) { problemHandler() = std::move(handler); }

}  // namespace engine
