#pragma once
// Skeletal characters from our JSON skeleton format and a texture atlas. The node advances with the
// engine clock (a pause freezes it); durations come from the file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace engine {

struct SkeletonData;  // parsed file, shared by every node made from it
struct SkeletonPose;  // the node's own bones and slots
class Texture2D;

class SkeletonNode : public Node {
 public:
  // One entry on a track: what plays, and for how long.
  struct TrackEntry {
    std::string animation;
    bool loop = false;
    float delay = 0.0f;     // seconds before it starts (queued entries)
    float time = 0.0f;      // seconds into the animation
    float duration = 0.0f;  // from the file
    bool started = false;   // the start listener has been told
    bool completed = false; // a non-looping entry has reached its end
  };
  // What the renderer draws: each slot's attachment in draw order, as a quad in node space.
  struct Piece {
    Texture2D* texture = nullptr;  // the atlas page
    Rect region;                   // pixels in the page, origin at its top-left corner
    Vec2 corners[4];               // bottom-left, bottom-right, top-right, top-left
    Color4F color;
  };
  using Listener = std::function<void(int track, const std::string& animation)>;

  // Reads the skeleton (JSON) and the atlas; a missing file is logged and gives an empty skeleton.
  static SkeletonNode* createWithJsonFile(const std::string& skeletonJson,
                                          const std::string& atlasFile, float scale = 1.0f);
  bool initWithJsonFile(const std::string& skeletonJson, const std::string& atlasFile, float scale);

  // Replaces what the track plays; returns the entry (owned by the node, valid until replaced).
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  // Queues after what the track plays; on an empty track it starts at once (after its delay).
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0.0f);
  void clearTracks();
  void clearTrack(int track);
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }
  TrackEntry* getCurrent(int track = 0);
  bool hasAnimation(const std::string& name) const;
  float animationDuration(const std::string& name) const;  // 0 when unknown
  void setSkin(const std::string& skin);
  // Called when an entry ends (non-looping) or completes a loop.
  void setCompleteListener(Listener listener) { onComplete_ = std::move(listener); }
  void setStartListener(Listener listener) { onStart_ = std::move(listener); }

  void onEnter() override;
  void update(float dt) override;
  Rect getBoundingBox() const override;
  void accept(NodeVisitor& visitor) override;

  const std::string& getFile() const { return file_; }
  std::vector<Piece> pieces() const;

 protected:
  SkeletonNode();
  ~SkeletonNode() override;

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<std::unique_ptr<TrackEntry>> queue;
  };
  struct Event {
    bool complete;
    int track;
    std::string animation;
  };
  Track& track(int index);
  void advanceTrack(Track& track, int index, float dt, std::vector<Event>& events);
  void startNext(Track& track, float overshoot);
  void applyAnimations();
  void updateWorld() const;
  TrackEntry* makeEntry(const std::string& name, bool loop, float delay);

  std::string file_;
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<SkeletonPose> pose_;
  std::vector<Track> tracks_;
  float timeScale_ = 1.0f;
  float loadScale_ = 1.0f;
  Listener onComplete_, onStart_;
};

}  // namespace engine
