/*
 * Turns a skeleton's JSON file and its text atlas into one SkeletonData that callers share
 * read-only. loadSkeletonData() looks in its cache, reads both files, parses them separately and
 * joins the atlas regions to the skeleton. The JSON readers run in the order bones, slots, skins,
 * animations, because each resolves names into indexes of lists filled before it. They report bad
 * input by throwing, which parseSkeletonJson() turns into a log line and an empty skeleton,
 * whereas the atlas parser skips a bad line and goes on.
 */
#include "skeleton/skeleton_data.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <set>
#include <sstream>

#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {

using nlohmann::json;

const SkeletonData::Attachment* SkeletonData::findAttachment(const std::string& skin, int slot,
                                                             const std::string& name) const {
  // Tries the requested skin first, then the one called "default", for which the null pointer
  // stands. A skin therefore needs to list only what differs from the default.
  for (const std::string* s : {&skin, static_cast<const std::string*>(nullptr)}) {
    auto it = skins.find(s ? *s : std::string("default"));
    if (it == skins.end()) continue;
    auto a = it->second.find({slot, name});
    if (a != it->second.end()) return &a->second;
  }
  return nullptr;
}

namespace {

// Eight hex digits in the order red, green, blue, alpha: "ff8000ff" gives 1, 128/255 (about 0.5),
// 0 and 1. A string of another length throws and so rejects the whole skeleton.
Color4F parseColor(const std::string& hex) {
  unsigned v = 0xffffffffu;
  if (hex.size() != 8 || std::sscanf(hex.c_str(), "%8x", &v) != 1)
    throw std::runtime_error("bad colour \"" + hex + "\"");
  return {float((v >> 24) & 0xff) / 255.0f, float((v >> 16) & 0xff) / 255.0f,
          float((v >> 8) & 0xff) / 255.0f, float(v & 0xff) / 255.0f};
}

// Only an absent key yields the fallback; a value of the wrong kind, such as a string, throws.
float num(const json& j, const char* key, float fallback) {
  if (!j.contains(key)) return fallback;
  return j.at(key).get<float>();
}

// An explicit null reads like an absent key: no attachment, which is how a key frame hides a slot.
std::optional<std::string> optionalName(const json& j, const char* key) {
  if (!j.contains(key) || j.at(key).is_null()) return std::nullopt;
  return j.at(key).get<std::string>();
}

// Searches only what has been read so far and throws if the name is not there, which gives up the
// whole file.
template <class T>
int indexOf(const std::vector<T>& items, const std::string& name, const char* what) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].name == name) return int(i);
  throw std::runtime_error(std::string("unknown ") + what + " \"" + name + "\"");
}

// A member that may be absent: absent reads as empty (no copies of the document).
const json& member(const json& j, const char* key) {
  // A null value iterates as an empty container, and being static it outlives the reference
  // returned here.
  static const json empty;
  auto it = j.find(key);
  return it == j.end() ? empty : *it;
}

// Any other curve value, such as a list of control points, is read as linear.
bool stepped(const json& key) { return key.contains("curve") && key.at("curve") == "stepped"; }

void readBones(const json& root, SkeletonData& d) {
  for (const json& b : member(root, "bones")) {
    SkeletonData::Bone bone;
    bone.name = b.at("name").get<std::string>();
    // The parent must come earlier in the file, so its index is smaller than the child's.
    // SkeletonNode::updateWorld() relies on this to compute the bones in one pass.
    if (b.contains("parent")) bone.parent = indexOf(d.bones, b.at("parent").get<std::string>(), "bone");
    bone.x = num(b, "x", 0);
    bone.y = num(b, "y", 0);
    bone.rotation = num(b, "rotation", 0);
    bone.scaleX = num(b, "scaleX", 1);
    bone.scaleY = num(b, "scaleY", 1);
    d.bones.push_back(bone);
  }
}

void readSlots(const json& root, SkeletonData& d) {
  for (const json& s : member(root, "slots")) {
    SkeletonData::Slot slot;
    slot.name = s.at("name").get<std::string>();
    slot.bone = indexOf(d.bones, s.at("bone").get<std::string>(), "bone");
    slot.attachment = optionalName(s, "attachment");
    if (s.contains("color")) slot.color = parseColor(s.at("color").get<std::string>());
    d.slots.push_back(slot);
  }
}

void readSkins(const json& root, SkeletonData& d) {
  for (const auto& [skinName, slots] : member(root, "skins").items()) {
    // Creates the skin even if it lists nothing, so setSkin() knows its name.
    auto& skin = d.skins[skinName];
    for (const auto& [slotName, attachments] : slots.items()) {
      const int slot = indexOf(d.slots, slotName, "slot");
      for (const auto& [name, a] : attachments.items()) {
        SkeletonData::Attachment att;
        // Without a region of its own the attachment uses the region that bears its name.
        att.region = a.value("region", name);
        att.x = num(a, "x", 0);
        att.y = num(a, "y", 0);
        att.rotation = num(a, "rotation", 0);
        att.scaleX = num(a, "scaleX", 1);
        att.scaleY = num(a, "scaleY", 1);
        // -1 marks a size the file does not give; quads() then takes the region's size.
        att.width = num(a, "width", -1);
        att.height = num(a, "height", -1);
        // The slot is part of the key, so two slots may use one name for different attachments.
        skin[{slot, name}] = att;
      }
    }
  }
}

// Looks only at the last key of each list, so keys must be in ascending time. An animation without
// keys lasts 0.
float lastKeyTime(const SkeletonData::Animation& a) {
  float t = 0;
  for (const auto& tl : a.bones)
    if (!tl.keys.empty()) t = std::max(t, tl.keys.back().time);
  for (const auto& tl : a.slots) {
    if (!tl.attachments.empty()) t = std::max(t, tl.attachments.back().time);
    if (!tl.colors.empty()) t = std::max(t, tl.colors.back().time);
  }
  return t;
}

SkeletonData::BoneTimeline readBoneTimeline(int bone, SkeletonData::BoneProperty property,
                                            const json& keys) {
  SkeletonData::BoneTimeline tl{bone, property, {}};
  const bool rotate = property == SkeletonData::BoneProperty::Rotate;
  // The value that changes nothing: scales multiply the setup pose, offsets are added to it. A
  // scale key with only x = 2 gives a = 2 and b = 1, which leaves the height alone.
  const float fallback = property == SkeletonData::BoneProperty::Scale ? 1.0f : 0.0f;
  for (const json& k : keys) {
    SkeletonData::Key key;
    key.time = num(k, "time", 0);
    key.a = rotate ? num(k, "angle", 0) : num(k, "x", fallback);
    key.b = rotate ? 0 : num(k, "y", fallback);
    key.stepped = stepped(k);
    tl.keys.push_back(key);
  }
  return tl;
}

void readAnimations(const json& root, SkeletonData& d) {
  using P = SkeletonData::BoneProperty;
  for (const auto& [name, a] : member(root, "animations").items()) {
    SkeletonData::Animation anim;
    for (const auto& [boneName, timelines] : member(a, "bones").items()) {
      const int bone = indexOf(d.bones, boneName, "bone");
      // A bone gets one timeline for each of these kinds it has; other kinds are ignored.
      for (const auto& [kind, property] : {std::pair{"rotate", P::Rotate}, std::pair{"translate", P::Translate},
                                           std::pair{"scale", P::Scale}})
        if (timelines.contains(kind)) anim.bones.push_back(readBoneTimeline(bone, property, timelines.at(kind)));
    }
    for (const auto& [slotName, timelines] : member(a, "slots").items()) {
      SkeletonData::SlotTimelines tl;
      tl.slot = indexOf(d.slots, slotName, "slot");
      for (const json& k : member(timelines, "attachment"))
        tl.attachments.push_back({num(k, "time", 0), optionalName(k, "name")});
      for (const json& k : member(timelines, "color"))
        tl.colors.push_back({num(k, "time", 0), parseColor(k.at("color").get<std::string>()), stepped(k)});
      anim.slots.push_back(tl);
    }
    // A duration given in the file wins over the last key, so an animation can hold its final pose
    // for a while before it ends or loops.
    anim.duration = a.contains("duration") ? a.at("duration").get<float>() : lastKeyTime(anim);
    d.animations[name] = anim;
  }
}

}  // namespace

SkeletonData parseSkeletonJson(const std::string& text, const std::string& fileName) {
  SkeletonData d;
  try {
    const json root = json::parse(text);
    // The box stays unset without this header; getBoundingBox() uses it when the pose shows
    // nothing.
    if (root.contains("skeleton")) {
      const json& s = root.at("skeleton");
      d.box = Rect(num(s, "x", 0), num(s, "y", 0), num(s, "width", 0), num(s, "height", 0));
    }
    readBones(root, d);
    readSlots(root, d);
    readSkins(root, d);
    readAnimations(root, d);
  } catch (const std::exception& e) {
    log("skeleton: \"%s\" is not a usable skeleton: %s", fileName.c_str(), e.what());
    // What was read before the error is dropped, so callers get a whole skeleton or an empty one.
    return SkeletonData{};
  }
  return d;
}

std::map<std::string, SkeletonData::Region> parseAtlas(const std::string& text,
                                                       const std::string& fileName) {
  std::map<std::string, SkeletonData::Region> regions;
  std::istringstream in(text);
  // The page lives outside the loop because it applies to the region lines after it: "page a.png"
  // followed by "region head 0 0 64 32" puts head on a.png. A region line before the first page is
  // malformed.
  std::string line, page;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string directive, name, rest;
    if (!(words >> directive) || directive[0] == '#') continue;
    float x, y, w, h;
    // Reading one more word must fail, so extra words make a line malformed; names therefore
    // cannot contain spaces.
    if (directive == "page" && (words >> name) && !(words >> rest)) {
      page = name;
    } else if (directive == "region" && !page.empty() && (words >> name >> x >> y >> w >> h) &&
               !(words >> rest) && w >= 0 && h >= 0) {
      regions[name] = {page, Rect(x, y, w, h)};
    } else {
      log("skeleton: \"%s\":%d: malformed atlas line skipped", fileName.c_str(), lineNo);
    }
  }
  return regions;
}

// Problems a scene would otherwise meet only when it first draws: atlas pages that are no asset,
// attachments whose region the atlas lacks.
static void checkReferences(const SkeletonData& d, const std::string& jsonFile) {
  // Regions often share a page; the set reports each missing one once.
  std::set<std::string> pages;
  for (const auto& [name, region] : d.regions) pages.insert(region.page);
  for (const std::string& page : pages)
    if (!AssetCatalogue::instance().exists(page)) AssetCatalogue::instance().reportMissing(page);
  for (const auto& [skin, attachments] : d.skins)
    for (const auto& [key, att] : attachments)
      if (!d.regions.count(att.region))
        log("skeleton: \"%s\": attachment \"%s\" names the region \"%s\", which the atlas lacks",
            jsonFile.c_str(), key.second.c_str(), att.region.c_str());
}

// A missing file gives the same empty text as an empty one, and the loader treats both as not
// there.
static std::string readAsset(const std::string& name) {
  if (!FileUtils::instance().isFileExist(name)) {
    AssetCatalogue::instance().reportMissing(name);
    return {};
  }
  return FileUtils::instance().getStringFromFile(name);
}

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile) {
  static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
  // The line break keeps the two paths apart, so "a" with "bc" and "ab" with "c" get different
  // keys. The scale is no part of the key because it belongs to the node's pose.
  const std::string key = FileUtils::instance().fullPathForFilename(jsonFile) + "\n" +
                          FileUtils::instance().fullPathForFilename(atlasFile);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto data = std::make_shared<SkeletonData>();
  const std::string jsonText = readAsset(jsonFile);
  const std::string atlasText = readAsset(atlasFile);
  // Replaces the whole object, so the regions have to be filled in after it.
  if (!jsonText.empty()) *data = parseSkeletonJson(jsonText, jsonFile);
  if (!atlasText.empty()) data->regions = parseAtlas(atlasText, atlasFile);
  // Files that are not there are not kept: a later run may supply them.
  if (jsonText.empty() || atlasText.empty()) return data;
  checkReferences(*data, jsonFile);
  // A skeleton that was present but unusable is kept too, as an empty one, so its error is logged
  // only on the first load.
  cache[key] = data;
  return data;
}

}  // namespace engine
