#pragma once
// The go-home pop-up an activity opens from its home button or back key. The opener pauses all
// sounds and (as a rule) the director, and opens one only while open_check is 0; Yes goes to the
// world map, No resumes the scene, More opens the more-apps page.
#include "engine/node.h"

namespace engine {
class Button;
}

class Exit_PopUp_Ad_ViewHome : public engine::Layer {
 public:
  static Exit_PopUp_Ad_ViewHome* create();
  bool init() override;

  // One-shot reset of level_check_var, scheduled on close.
  void level_varigale_manage(float dt);
  // A pop-up that leaves the stage while still open (its scene replaced under it) lets go of
  // open_check, or the home button and back key would stay dead for the rest of the session.
  void onExit() override;

  Exit_PopUp_Ad_ViewHome() = default;

 private:
  void onYes();
  void onNo();
  void onMore();
  void placeIconAdAfterClose();
  engine::Button* addButton(const char* image, engine::Vec2 at);

  void close();

  engine::Button* buttons_[5] = {};
  bool open_ = false;
};

// What an activity does on its home button or back key: when no pop-up is open, pause all sounds,
// pause the director unless told not to, and add a new pop-up to the layer at z. Returns the
// pop-up, or null when one is already open.
Exit_PopUp_Ad_ViewHome* openGoHomePopUp(engine::Node* layer, int z, bool pauseDirector = true,
                                        const char* soundAfterPause = nullptr);
