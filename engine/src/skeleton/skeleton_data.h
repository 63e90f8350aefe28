#pragma once
// The parsed skeleton and atlas files (format in FORMAT.md), at load scale 1.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

struct SkeletonData {
  struct Bone {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  };
  struct Slot {
    std::string name;
    int bone = 0;
    std::optional<std::string> attachment;
    Color4F color;
  };
  struct Attachment {
    std::string region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  };
  struct Region {
    std::string page;  // the page's image name
    Rect rect;         // pixels, origin at the page's top-left corner
  };
  // One key of a bone timeline: rotate uses a; translate and scale use a (x) and b (y).
  struct Key {
    float time = 0, a = 0, b = 0;
    bool stepped = false;
  };
  enum class BoneProperty { Rotate, Translate, Scale };
  struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<Key> keys;
  };
  struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name;
  };
  struct ColorKey {
    float time = 0;
    Color4F color;
    bool stepped = false;
  };
  struct SlotTimelines {
    int slot = 0;
    std::vector<AttachmentKey> attachments;
    std::vector<ColorKey> colors;
  };
  struct Animation {
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimelines> slots;
  };

  std::vector<Bone> bones;
  std::vector<Slot> slots;
  // skin -> (slot index, attachment name) -> attachment
  std::map<std::string, std::map<std::pair<int, std::string>, Attachment>> skins;
  std::map<std::string, Animation> animations;
  std::optional<Rect> box;
  std::map<std::string, Region> regions;

  const Attachment* findAttachment(const std::string& skin, int slot, const std::string& name) const;
};

// Parsed once per pair of files and shared. Missing files are reported as missing assets, damaged
// ones logged; both give empty data.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile);

// Parsers on text, for the loader and the tests. Errors go to the log under the file's name.
SkeletonData parseSkeletonJson(const std::string& text, const std::string& fileName);
std::map<std::string, SkeletonData::Region> parseAtlas(const std::string& text,
                                                       const std::string& fileName);

}  // namespace engine
