/*
 * Answers which images and sounds are known, how large or long they are and how a card looks. The
 * facts come from tab-separated .tsv lists and, for image sizes, first from real PNG files. Each
 * query goes through loadedData, which loads the default directory on first use unless load has
 * already run. load passes the lines of each list to a CatalogueReader, which fills the one
 * CatalogueData shared by the whole process. The report methods stand apart: they emit one event
 * for each name and then stay silent about it.
 */
#include "engine/assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

struct CatalogueData {
  bool loaded = false;
  std::map<std::string, Size> images;
  std::map<std::string, CardLook> looks;  // only the images whose card is not plain
  std::map<std::string, float> sounds;
  // Keyed by full path, not by name. A nullopt is stored as well, so a file whose size cannot be
  // read is tried only once.
  std::map<std::string, std::optional<Size>> pngSizes;  // real files, read once
};

// Built on the first call, so it does not depend on the order in which other files' statics are
// set up.
CatalogueData& data() {
  static CatalogueData d;
  return d;
}

std::optional<Size> pngSize(const std::string& path) {
  int w = 0, h = 0;
  if (!readPngSize(path, w, h)) return std::nullopt;
  return Size(float(w), float(h));
}

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  // getline gives no field after a final tab. For "sound", tab, "ding", tab it yields two fields;
  // this adds the empty third, so the line reaches addSound and is rejected there for its empty
  // length.
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

// A whole-string number; anything trailing makes it invalid.
bool parseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  size_t used = 0;
  try {
    // stof throws both for text that is no number and for one out of range. `out` may already be
    // written when the result is false, as with "12px": 12 is stored, but only 2 of 4 characters
    // were used.
    out = std::stof(s, &used);
  } catch (...) {
    return false;
  }
  return used == s.size();
}

bool parsePositive(const std::string& s, float& out) { return parseFloat(s, out) && out > 0.0f; }

bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

CardLook lookIn(const CatalogueData& d, const std::string& name) {
  auto it = d.looks.find(name);
  return it == d.looks.end() ? CardLook::Plain : it->second;
}

// Reads one list. It keeps a reference to the data, which must outlive it, and the file name only
// for messages. A bad line is logged and skipped; the lines after it still count.
class CatalogueReader {
 public:
  CatalogueReader(CatalogueData& d, std::string file) : d_(d), file_(std::move(file)) {}

  void readLine(const std::string& raw, int lineNo) {
    std::string line = raw;
    // Lines ending in CR LF keep the CR after getline. Left in, it would become part of the last
    // field and make a number such as "2.5" invalid.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') return;
    std::vector<std::string> f = splitTabs(line);
    if ((f.size() == 4 || f.size() == 5) && f[0] == "image") return addImage(f, lineNo);
    if (f.size() == 3 && f[0] == "sound") return addSound(f, lineNo);
    malformed(lineNo);
  }

 private:
  void malformed(int lineNo) {
    log("catalogue error: %s:%d: malformed line skipped", file_.c_str(), lineNo);
  }

  void addImage(const std::vector<std::string>& f, int lineNo) {
    Size size;
    // Four fields mean a plain card. A fifth must be one of the words in lookNamed, so even
    // "plain" written out makes the line malformed.
    std::optional<CardLook> look = f.size() == 5 ? lookNamed(f[4]) : CardLook::Plain;
    if (f[1].empty() || !parsePositive(f[2], size.width) || !parsePositive(f[3], size.height) || !look)
      return malformed(lineNo);
    // emplace leaves an existing entry alone, so the first listing wins. A repeat with the same
    // size and look passes silently.
    auto [it, added] = d_.images.emplace(f[1], size);
    if (!added && !(it->second == size))
      log("catalogue error: %s:%d: image \"%s\" listed again as %gx%g, keeping %gx%g", file_.c_str(), lineNo,
          f[1].c_str(), size.width, size.height, it->second.width, it->second.height);
    // Stored only along with a new size, so the size and look of an image come from the same line.
    if (added && *look != CardLook::Plain) d_.looks.emplace(f[1], *look);
    if (!added && lookIn(d_, f[1]) != *look)
      log("catalogue error: %s:%d: image \"%s\" listed again with another look, keeping the first", file_.c_str(),
          lineNo, f[1].c_str());
  }


  static std::optional<CardLook> lookNamed(const std::string& word) {
    if (word == "translucent") return CardLook::Translucent;
    if (word == "name-top") return CardLook::NameTop;
    if (word == "name-bottom") return CardLook::NameBottom;
    return std::nullopt;
  }

  void addSound(const std::vector<std::string>& f, int lineNo) {
    float seconds = 0;
    // Unlike an image side, a sound length may be zero.
    if (f[1].empty() || !parseFloat(f[2], seconds) || seconds < 0.0f) return malformed(lineNo);
    auto [it, added] = d_.sounds.emplace(f[1], seconds);
    if (!added && it->second != seconds)
      log("catalogue error: %s:%d: sound \"%s\" listed again as %g s, keeping %g s", file_.c_str(), lineNo,
          f[1].c_str(), seconds, it->second);
  }

  CatalogueData& d_;
  std::string file_;
};

std::string realPng(const std::string& name) {
  if (!endsWith(name, ".png")) return {};
  return FileUtils::instance().fullPathForFilename(name);
}

}  // namespace

AssetCatalogue& AssetCatalogue::instance() {
  static AssetCatalogue catalogue;
  return catalogue;
}

static CatalogueData& loadedData() {
  CatalogueData& d = data();
  if (!d.loaded) AssetCatalogue::instance().load(std::string(KIDSGAME_ASSET_DIR) + "/catalogue");
  return d;
}

void AssetCatalogue::load(const std::string& catalogueDir) {
  CatalogueData& d = data();
  // Set before anything is read, so a missing or empty directory is not searched again on each
  // query.
  d.loaded = true;
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a directory that cannot be opened ends the loop instead of throwing, and
  // the catalogue stays empty.
  for (fs::directory_iterator it(catalogueDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".tsv") files.push_back(it->path());
  }
  // Directory order is unspecified. Since the first listing wins, sorting makes the winner the
  // same everywhere: a.tsv beats b.tsv.
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    std::ifstream in(path);
    CatalogueReader reader(d, path.filename().string());
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) reader.readLine(line, lineNo);
  }
}

// The size of a real PNG beats the listed one; the list is the fallback when there is no file or
// its size cannot be read.
std::optional<Size> AssetCatalogue::imageSize(const std::string& name) const {
  CatalogueData& d = loadedData();
  const std::string path = realPng(name);
  if (!path.empty()) {
    auto it = d.pngSizes.find(path);
    if (it == d.pngSizes.end()) it = d.pngSizes.emplace(path, pngSize(path)).first;
    if (it->second) return it->second;
  }
  return catalogueImageSize(name);
}

std::optional<Size> AssetCatalogue::catalogueImageSize(const std::string& name) const {
  CatalogueData& d = loadedData();
  auto it = d.images.find(name);
  if (it == d.images.end()) return std::nullopt;
  return it->second;
}

CardLook AssetCatalogue::cardLook(const std::string& name) const { return lookIn(loadedData(), name); }

std::optional<float> AssetCatalogue::soundLength(const std::string& name) const {
  CatalogueData& d = loadedData();
  auto it = d.sounds.find(name);
  if (it == d.sounds.end()) return std::nullopt;
  return it->second;
}

bool AssetCatalogue::hasImage(const std::string& name) const { return imageSize(name).has_value(); }

bool AssetCatalogue::hasSound(const std::string& name) const {
  return soundLength(name).has_value() || FileUtils::instance().isFileExist(name);
}

// Looks only for a listing or a file and reads no PNG, so an unlisted image file with an
// unreadable size exists here while hasImage is false.
bool AssetCatalogue::exists(const std::string& name) const {
  CatalogueData& d = loadedData();
  return d.images.count(name) || d.sounds.count(name) || FileUtils::instance().isFileExist(name);
}

void AssetCatalogue::reportMissing(const std::string& name) {
  if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return;
  missing_.push_back(name);
  EventStream::instance().emit("asset", "missing " + EventStream::quote(name));
}

void AssetCatalogue::reportUnreadable(const std::string& name, const std::string& why) {
  if (std::find(unreadable_.begin(), unreadable_.end(), name) != unreadable_.end()) return;
  unreadable_.push_back(name);
  EventStream::instance().emit("asset", "unreadable " + EventStream::quote(name) + ": " + why);
}

// Clears the loaded flag too, so the next query loads the default directory again unless load is
// called first.
void AssetCatalogue::reset() {
  data() = CatalogueData{};
  clearReported();
}

}  // namespace engine
