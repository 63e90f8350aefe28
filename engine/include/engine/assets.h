#pragma once
// The asset catalogue (assets/catalogue/*.tsv): every image the game names with its pixel size, and
// every sound with its length. Real files in the search path are used where they exist.
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

// How a placeholder card shows, from the catalogue's optional fifth column: a plain card with its
// name along its top edge (as "name-top" says too); a dimming backdrop ("translucent"), drawn
// see-through; or a card with its name along its bottom edge ("name-bottom"), clear of what its
// screen puts over its top.
enum class CardLook { Plain, Translucent, NameTop, NameBottom };

class AssetCatalogue {
 public:
  static AssetCatalogue& instance();

  // Pixel size of an image: the real PNG's where the file exists, else the catalogue's.
  std::optional<Size> imageSize(const std::string& name) const;
  // The catalogue's size alone (placeholders for images whose file is missing or damaged).
  std::optional<Size> catalogueImageSize(const std::string& name) const;
  // The look of the image's placeholder card (Plain for images the catalogue does not list).
  CardLook cardLook(const std::string& name) const;
  // Length in seconds of a sound from the catalogue: the audio engine's state goes by it even where
  // a real file is what the window plays.
  std::optional<float> soundLength(const std::string& name) const;
  bool hasImage(const std::string& name) const;
  bool hasSound(const std::string& name) const;
  // Any asset kind: images, sounds, property lists, skeletons, atlases, fonts.
  bool exists(const std::string& name) const;

  // Logs one "asset missing" event per name (repeats are not logged again) and records it.
  void reportMissing(const std::string& name);
  const std::vector<std::string>& missing() const { return missing_; }
  // Logs one "asset unreadable" event per name, with why: a file that is there but cannot be used.
  void reportUnreadable(const std::string& name, const std::string& why);
  // Forgets what was reported, so that a new launch reports it again.
  void clearReported() {
    missing_.clear();
    unreadable_.clear();
  }

  // Loads the catalogue files from a directory (done once on first use from the packaged assets).
  void load(const std::string& catalogueDir);
  void reset();

 private:
  AssetCatalogue() = default;
  struct Data;
  std::vector<std::string> missing_;
  std::vector<std::string> unreadable_;
};

}  // namespace engine
