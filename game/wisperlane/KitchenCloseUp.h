#pragma once
// What the close-ups pushed over a room share (the kitchen's four, the colouring page): their layer
// with the room's two overlays, their frame row (no story, the kitchen's coins, the icon-ad corner
// top left), and the oven of the two cake scenes, with its closed door and its off button.
#include "common/ActivityLayer.h"
#include "engine/engine.h"
#include "wisperlane/WisperlaneRoom.h"

namespace wisperlane {

class CloseUp : public common::ActivityLayer {
 public:
  // ---- scheduled members ----
  void EnabledKeyBack(float) {}
  void change_scene(float);  // back to the room under the close-up

 protected:
  void keyReleased() override {}  // the back key does nothing in a close-up
  // The key-back timer, armed in init() as every Wisperlane scene arms it.
  void armKeyBack();
  // A state of the scene's and its node's tag, written together here only.
  static void mark(int& state, engine::Node* node, int value);
  // Whether a guard node (or a thing in its own flight) still runs an action.
  static bool runs(const engine::Node* node) {
    return node && node->getNumberOfRunningActions() > 0;
  }
  Hand_Indication* hand() const { return overlays_.hand; }

  Overlays overlays_;
};

constexpr engine::Vec2 kOvenAt{252.55f, 513.02f};
constexpr engine::Vec2 kOvenDoorAt{260.0f, 183.0f};    // in the oven's space
constexpr engine::Vec2 kOvenButtonAt{428.0f, 215.0f};  // in the oven's space

// `logLine` is the close-up's own line at its start (the class name, or another), empty for none.
SceneRow closeUpRow(const char* logLine);

struct Oven {
  engine::Sprite* body = nullptr;
  engine::Sprite* door = nullptr;
  engine::Sprite* button = nullptr;
};
// The oven at z 0 with its door and button (children at z 2).
Oven addClosedOven(engine::Node* parent);

}  // namespace wisperlane
