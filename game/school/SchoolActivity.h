#pragma once
// A School activity: the School and Home frame, opened and made ready the one way every School
// scene is. init() begins it from its opening row (beginSchool), builds its nodes, and ends in
// openScene: the scene's hit sprites, the hint hand, the scene's tools bound and its opening
// timers, then the touches and keys listened to. The three parts in between are the scene's own.
#include <optional>
#include <span>
#include <vector>

#include "common/SchoolFrame.h"

namespace school {

class SchoolActivity : public common::SchoolFrame {
 protected:
  SchoolActivity() = default;

  // What every School scene's init() opens with: the frame at the scene's places, the School
  // level its Next opens (none: the world's last activity), its hint, effect and touch tables, the
  // drag groups whose placed items praise, the clips it preloads once it has begun, and its tag.
  struct Opening {
    common::FrameRow frame;
    std::optional<int> nextLevel{};
    std::span<const common::HintRow> hints{};
    std::span<const common::EffectRow> effects{};
    std::span<const TouchRow> rows{};
    std::vector<const common::DragGroup*> praising{};
    std::span<const char* const> preloads{};
    int tag = 0;
  };
  void beginSchool(const Opening& opening);

  // The end of init(), once the nodes are built (the hint hand in its style).
  void openScene(const common::HintStyle& hint = {});
  virtual void buildHitSprites() {}
  virtual void bindTools() {}
  virtual void scheduleOpening() {}
};

// The clip every School scene preloads.
inline constexpr const char* kCheerPreload[] = {"cheerk.mp3"};

}  // namespace school
