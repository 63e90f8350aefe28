/*
 * Plays skeletal animations on a scene node. The loaded skeleton data is only read here; what
 * changes is the node's pose, whose bones and slots have the same indexes as the data. Each
 * update() advances the tracks and gathers their events, then writes the animations' current
 * values into the pose, and calls the listeners last. Drawing and the bounding box build quads
 * from the pose on demand, and updateWorld() must run before quads() because a step changes only
 * the bones' local values. Whatever no timeline touches keeps its value until a setup pose call
 * resets it.
 */
#include "engine/skeleton.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/log.h"
#include "engine/texture.h"
#include "engine/visitor.h"
#include "skeleton/skeleton_data.h"

namespace engine {

struct SkeletonPose {
  struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Stale after a change to the local values until updateWorld() fills it again.
    AffineTransform world;
  };
  struct Slot {
    // Empty means the slot shows nothing. A name is resolved through the skin only when quads are
    // built, so a skin change needs no change here.
    std::optional<std::string> attachment;
    Color4F color;
  };
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::string skin = "default";
  float scale = 1;
  std::set<std::string> reported;  // problems already logged once
};

namespace {

constexpr int kMaxTracks = 64;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Scales first, then rotates, then moves. The first two numbers are where the x axis lands: with
// 90 degrees and sx = 2 that is about (0, 2).
AffineTransform localTransform(float x, float y, float degrees, float sx, float sy) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

float lerp(float a, float b, float f) { return a + (b - a) * f; }

// The index of the last key at or before t, and how far t is towards the next key.
template <class K>
std::optional<std::pair<size_t, float>> locate(const std::vector<K>& keys, float t) {
  if (keys.empty()) return std::nullopt;
  // Keys must be in ascending time. With keys at 0, 1 and 3 and t = 2 the scan stops at index 1
  // and the fraction is (2 - 1) / 2 = 0.5.
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
  // Outside the keyed range the nearest key holds.
  if (t < keys[0].time || i + 1 == keys.size()) return std::pair{i, 0.0f};
  const float span = keys[i + 1].time - keys[i].time;
  return std::pair{i, span > 0 ? (t - keys[i].time) / span : 0.0f};
}

// Key values are relative to the setup pose: angles and offsets are added, scales multiplied. A
// setup rotation of 30, halfway between keys 0 and 90, gives 30 + 45 = 75. Starting from the setup
// value, not the pose, keeps repeated steps from accumulating.
void applyBoneTimeline(const SkeletonData& data, const SkeletonData::BoneTimeline& tl, float t,
                       SkeletonPose& pose) {
  auto at = locate(tl.keys, t);
  if (!at) return;
  const auto& k = tl.keys[at->first];
  const auto& next = at->first + 1 < tl.keys.size() ? tl.keys[at->first + 1] : k;
  const float f = k.stepped ? 0.0f : at->second;
  const float a = lerp(k.a, next.a, f), b = lerp(k.b, next.b, f);
  const SkeletonData::Bone& setup = data.bones[size_t(tl.bone)];
  SkeletonPose::Bone& bone = pose.bones[size_t(tl.bone)];
  switch (tl.property) {
    case SkeletonData::BoneProperty::Rotate: bone.rotation = setup.rotation + a; break;
    case SkeletonData::BoneProperty::Translate:
      bone.x = (setup.x + a) * pose.scale;
      bone.y = (setup.y + b) * pose.scale;
      break;
    case SkeletonData::BoneProperty::Scale:
      bone.scaleX = setup.scaleX * a;
      bone.scaleY = setup.scaleY * b;
      break;
  }
}

void applySlotTimelines(const SkeletonData::SlotTimelines& tl, float t, SkeletonPose& pose) {
  SkeletonPose::Slot& slot = pose.slots[size_t(tl.slot)];
  // locate() answers with the first key even when t lies before it. The time test keeps the slot's
  // attachment until that key is due, whereas colours take the first key's value at once.
  if (auto at = locate(tl.attachments, t); at && t >= tl.attachments[at->first].time)
    slot.attachment = tl.attachments[at->first].name;
  if (auto at = locate(tl.colors, t)) {
    const auto& k = tl.colors[at->first];
    const auto& next = at->first + 1 < tl.colors.size() ? tl.colors[at->first + 1] : k;
    const float f = k.stepped ? 0.0f : at->second;
    slot.color = {lerp(k.color.r, next.color.r, f), lerp(k.color.g, next.color.g, f),
                  lerp(k.color.b, next.color.b, f), lerp(k.color.a, next.color.a, f)};
  }
}

// Points into the data's region table, so a quad must not outlive the skeleton data.
struct Quad {
  const SkeletonData::Region* region;
  Vec2 corners[4];
  Color4F color;
};

// Every shown attachment as a quad in node space (bones must be up to date).
std::vector<Quad> quads(const SkeletonData& data, const SkeletonPose& pose) {
  std::vector<Quad> out;
  for (size_t i = 0; i < data.slots.size(); ++i) {
    const SkeletonPose::Slot& slot = pose.slots[i];
    if (!slot.attachment) continue;
    const SkeletonData::Attachment* att = data.findAttachment(pose.skin, int(i), *slot.attachment);
    auto region = att ? data.regions.find(att->region) : data.regions.end();
    if (region == data.regions.end()) continue;  // logged when the files were read
    // A negative size means the file gave none, so the region's own is used. A region 40 wide at
    // scale 0.5 gives w = 20, with corners at x = -10 and 10.
    const float w = (att->width >= 0 ? att->width : region->second.rect.size.width) * pose.scale;
    const float h = (att->height >= 0 ? att->height : region->second.rect.size.height) * pose.scale;
    const AffineTransform toNode =
        localTransform(att->x * pose.scale, att->y * pose.scale, att->rotation, att->scaleX, att->scaleY)
            .then(pose.bones[size_t(data.slots[i].bone)].world);
    Quad q{&region->second, {}, slot.color};
    const Vec2 local[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (int c = 0; c < 4; ++c) q.corners[c] = toNode.apply(local[c]);
    out.push_back(q);
  }
  return out;
}

}  // namespace

SkeletonNode::SkeletonNode() = default;
SkeletonNode::~SkeletonNode() = default;

// A node comes back even if the files could not be used; it then has no bones and shows nothing.
SkeletonNode* SkeletonNode::createWithJsonFile(const std::string& skeletonJson,
                                               const std::string& atlasFile, float scale) {
  auto* node = new SkeletonNode();
  node->initWithJsonFile(skeletonJson, atlasFile, scale);
  node->autorelease();
  return node;
}

// Returns false when no bones were loaded. Data and pose exist even then, so the other methods can
// work on an empty skeleton.
bool SkeletonNode::initWithJsonFile(const std::string& skeletonJson, const std::string& atlasFile,
                                    float scale) {
  Node::init();
  file_ = skeletonJson;
  loadScale_ = scale;
  data_ = loadSkeletonData(skeletonJson, atlasFile);
  pose_ = std::make_unique<SkeletonPose>();
  pose_->scale = scale;
  // Must precede setToSetupPose(), which writes to these lists by index.
  pose_->bones.resize(data_->bones.size());
  pose_->slots.resize(data_->slots.size());
  setToSetupPose();
  return !data_->bones.empty();
}

void SkeletonNode::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void SkeletonNode::accept(NodeVisitor& visitor) { visitor.visit(*this); }

bool SkeletonNode::hasAnimation(const std::string& name) const {
  return data_ && data_->animations.count(name) != 0;
}

float SkeletonNode::animationDuration(const std::string& name) const {
  if (!hasAnimation(name)) return 0.0f;
  return data_->animations.at(name).duration;
}

// Growing may leave tracks in between without a current entry, which a step skips. The index must
// have passed usable(): a negative one would become a huge size_t.
SkeletonNode::Track& SkeletonNode::track(int index) {
  if (size_t(index) >= tracks_.size()) tracks_.resize(size_t(index) + 1);
  return tracks_[size_t(index)];
}

SkeletonNode::TrackEntry* SkeletonNode::makeEntry(const std::string& name, bool loop, float delay) {
  auto* e = new TrackEntry();
  e->animation = name;
  e->loop = loop;
  e->delay = std::max(0.0f, delay);
  e->duration = animationDuration(name);
  return e;
}

// An unknown animation or track is logged once and ignored: the character keeps what it plays.
static bool usable(const SkeletonNode& node, int track, const std::string& name,
                   std::set<std::string>& reported) {
  if (track < 0 || track >= kMaxTracks) {
    log("skeleton: \"%s\": track %d is out of range", node.getFile().c_str(), track);
    return false;
  }
  if (node.hasAnimation(name)) return true;
  if (reported.insert("animation " + name).second)
    log("skeleton: \"%s\" has no animation \"%s\"", node.getFile().c_str(), name.c_str());
  return false;
}

// Cuts off what the track was playing: the old entry and the queued ones are deleted without a
// completion event, so pointers to them become invalid. The start event comes with a later
// update().
SkeletonNode::TrackEntry* SkeletonNode::setAnimation(int index, const std::string& name, bool loop) {
  if (!usable(*this, index, name, pose_->reported)) return nullptr;
  Track& t = track(index);
  t.queue.clear();
  t.current.reset(makeEntry(name, loop, 0.0f));
  noteDrawingChange(this);
  return t.current.get();
}

// On a track without a current entry the delay counts from the next step. Otherwise the entry
// waits until the current one completes, or a looping one ends its round, and the delay counts
// from there.
SkeletonNode::TrackEntry* SkeletonNode::addAnimation(int index, const std::string& name, bool loop,
                                                     float delay) {
  if (!usable(*this, index, name, pose_->reported)) return nullptr;
  Track& t = track(index);
  TrackEntry* e = makeEntry(name, loop, delay);
  if (!t.current) t.current.reset(e);
  else t.queue.emplace_back(e);
  noteDrawingChange(this);
  return e;
}

// The pose stays as the last step left it; setToSetupPose() brings back the setup values.
void SkeletonNode::clearTracks() {
  tracks_.clear();
  noteDrawingChange(this);
}

void SkeletonNode::clearTrack(int index) {
  if (index >= 0 && size_t(index) < tracks_.size()) tracks_[size_t(index)] = Track{};
  noteDrawingChange(this);
}

SkeletonNode::TrackEntry* SkeletonNode::getCurrent(int index) {
  if (index < 0 || size_t(index) >= tracks_.size()) return nullptr;
  return tracks_[size_t(index)].current.get();
}

void SkeletonNode::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void SkeletonNode::setBonesToSetupPose() {
  for (size_t i = 0; i < data_->bones.size(); ++i) {
    const SkeletonData::Bone& b = data_->bones[i];
    pose_->bones[i] = {b.x * loadScale_, b.y * loadScale_, b.rotation, b.scaleX, b.scaleY, {}};
  }
  noteDrawingChange(this);
}

void SkeletonNode::setSlotsToSetupPose() {
  for (size_t i = 0; i < data_->slots.size(); ++i)
    pose_->slots[i] = {data_->slots[i].attachment, data_->slots[i].color};
  noteDrawingChange(this);
}

// An unknown skin is logged once but still stored; findAttachment() then falls back to the default
// skin.
void SkeletonNode::setSkin(const std::string& skin) {
  if (!data_->skins.count(skin) && pose_->reported.insert("skin " + skin).second)
    log("skeleton: \"%s\" has no skin \"%s\"", file_.c_str(), skin.c_str());
  pose_->skin = skin;
  noteDrawingChange(this);
}

// Needs a queued entry. The time the previous entry ran past its end is credited to the new one:
// 0.3 over with a delay of 0.1 starts it at time 0.2, while 0.1 over with a delay of 0.3 leaves
// 0.2 to wait.
void SkeletonNode::startNext(Track& t, float overshoot) {
  t.current = std::move(t.queue.front());
  t.queue.erase(t.queue.begin());
  TrackEntry& e = *t.current;
  e.delay -= overshoot;
  if (e.delay < 0) {
    e.time = -e.delay;
    e.delay = 0;
  }
}

// Recurses when one entry hands over to the next. The recursion passes dt = 0 because startNext()
// has already credited the leftover time; the next start event still falls in this step, and a
// short entry may complete at once.
void SkeletonNode::advanceTrack(Track& t, int index, float dt, std::vector<Event>& events) {
  if (!t.current) return;
  TrackEntry& e = *t.current;
  if (e.delay > 0) {
    e.delay -= dt;
    if (e.delay > 0) return;
    // Only the time past the delay is played: 0.1 left and a dt of 0.25 give 0.15.
    dt = -e.delay;
    e.delay = 0;
  }
  if (!e.started) {
    e.started = true;
    events.push_back({false, index, e.animation});
  }
  // A finished entry stays current to hold its last frame; one queued since then takes over now.
  if (e.completed) {
    if (t.queue.empty()) return;
    startNext(t, 0.0f);
    return advanceTrack(t, index, 0.0f, events);
  }
  const float before = e.time;
  e.time += dt;
  if (e.loop) {
    // A round ends when the count of whole rounds grows: at duration 1, going from 0.9 to 1.1
    // raises it from 0 to 1. A step spanning several rounds reports one completion.
    if (e.duration <= 0 || std::floor(e.time / e.duration) <= std::floor(before / e.duration)) return;
    events.push_back({true, index, e.animation});
    if (t.queue.empty()) return;
    // The overshoot, 0.3 for time 2.3 and duration 1, is worked out before the call destroys the
    // entry behind e; e must not be used afterwards.
    startNext(t, e.time - std::floor(e.time / e.duration) * e.duration);
    return advanceTrack(t, index, 0.0f, events);
  }
  if (e.time < e.duration) return;
  e.completed = true;
  events.push_back({true, index, e.animation});
  if (t.queue.empty()) return;
  startNext(t, e.time - e.duration);
  advanceTrack(t, index, 0.0f, events);
}

// Tracks are applied in index order, so a higher track overrides a lower one where both animate
// the same value.
void SkeletonNode::applyAnimations() {
  for (const Track& t : tracks_) {
    const TrackEntry* e = t.current.get();
    if (!e || e->delay > 0) continue;
    auto it = data_->animations.find(e->animation);
    if (it == data_->animations.end()) continue;
    const float d = e->duration;
    // With d = 2, time 5 reads as 1 when looping and as 2 otherwise.
    const float time = d <= 0 ? 0 : e->loop ? std::fmod(e->time, d) : std::min(e->time, d);
    for (const auto& tl : it->second.bones) applyBoneTimeline(*data_, tl, time, *pose_);
    for (const auto& tl : it->second.slots) applySlotTimelines(tl, time, *pose_);
  }
}

// Listeners run after the step, so they may set, queue or clear animations, or remove the node.
void SkeletonNode::update(float dt) {
  std::vector<Event> events;
  const float scaled = dt * timeScale_;
  for (size_t i = 0; i < tracks_.size(); ++i) advanceTrack(tracks_[i], int(i), scaled, events);
  applyAnimations();
  // A skeleton moves while it plays.
  if (std::any_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return t.current != nullptr; }))
    noteDrawingChange(this);
  if (events.empty()) return;
  // A listener may drop the last other reference to this node, while the loop still reads its
  // members.
  retain();
  for (const Event& ev : events) {
    const Listener& listener = ev.complete ? onComplete_ : onStart_;
    if (listener) listener(ev.track, ev.animation);
  }
  release();
}

// One pass is enough because readBones() puts a parent before its children. The method is const
// yet writes the pose, which it reaches through a pointer.
void SkeletonNode::updateWorld() const {
  for (size_t i = 0; i < pose_->bones.size(); ++i) {
    SkeletonPose::Bone& b = pose_->bones[i];
    const AffineTransform local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
    const int parent = data_->bones[i].parent;
    b.world = parent >= 0 ? local.then(pose_->bones[size_t(parent)].world) : local;
  }
}

std::vector<SkeletonNode::Piece> SkeletonNode::pieces() const {
  updateWorld();
  std::vector<Piece> out;
  for (const Quad& q : quads(*data_, *pose_)) {
    Piece p;
    p.texture = TextureCache::instance().addImage(q.region->page);
    p.region = q.region->rect;
    std::copy(std::begin(q.corners), std::end(q.corners), std::begin(p.corners));
    p.color = q.color;
    out.push_back(p);
  }
  return out;
}

// The box of what the current pose shows; the file's own box when nothing shows.
Rect SkeletonNode::getBoundingBox() const {
  updateWorld();
  std::optional<Rect> box;
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const Quad& q : quads(*data_, *pose_))
    for (const Vec2& c : q.corners) {
      // The first corner sets both ends of the range; the initial zeros would otherwise pull the
      // origin into the box.
      if (!box) minX = maxX = c.x, minY = maxY = c.y;
      minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
      box = Rect(minX, minY, maxX - minX, maxY - minY);
    }
  if (!box && data_->box) {
    const Rect& b = *data_->box;
    box = Rect(b.origin * loadScale_, Size(b.size.width * loadScale_, b.size.height * loadScale_));
  }
  // Everything above is in node space; the result is in the parent's space.
  return getNodeToParentTransform().apply(box.value_or(Rect()));
}

}  // namespace engine
