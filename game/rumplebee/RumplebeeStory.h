#pragma once
// What every Rumplebee story scene shares: the frame (the world's top bar, go-home rule and praise
// table), the touch lock cleared by get_touch, the story panel with its typewriter text, the skip
// button, the hint hand and the characters' skeletons with their change of animation.
//
// The typewriter `type` reveals one letter of the label a tick, by index (a space has no letter
// sprite but still takes its tick); after the last it stops itself and fades the label out 0.5 s
// later, so a text of n characters is shown n ticks after it was started and gone 0.6 s after the
// next tick.
#include <initializer_list>
#include <optional>
#include <span>
#include <string>

#include "common/FramedActivity.h"
#include "common/HintHand.h"
#include "engine/engine.h"
#include "engine/skeleton.h"

class RumplebeeStory : public common::FramedActivity {
 public:
  // ---- scheduled members (the trace names them) ----
  void type(float);       // one typewriter tick
  void get_touch(float);  // clears the touch lock; the only way it is cleared

  using FramedActivity::rendomsound;
  void rendomsound() { rendomsound(0.0f); }  // the praise voice: one of seven clips, at once

  bool touchLocked() const { return touch_lock; }
  int letterIndex() const { return letter_index; }
  engine::Label* storyLabel() const { return story_label; }
  engine::Sprite* skipButton() const { return skip_button; }
  engine::Sprite* hintHand() const { return hint_.node(); }

  // The skeleton files of the world's characters.
  static constexpr const char* kBoy = "kid_boy_all_view_animation";
  static constexpr const char* kMom = "mom";
  static constexpr const char* kMomBack = "mom_back_side";
  static constexpr float kBoyTimeScale = 0.4f;
  static constexpr float kMomTimeScale = 0.6f;

  // A change of animation: every track cleared, the slots back to their setup pose, then the
  // animation on track 0.
  static void setCharacter(engine::SkeletonNode* who, const char* animation, bool loop);
  // The same as an action, for sequences on the character.
  static engine::ActionPtr changeTo(engine::SkeletonNode* who, const char* animation, bool loop);

 protected:
  RumplebeeStory() = default;

  // The scene's frame row, the frame's praise clips and the scene's own preloads (then every
  // sound stopped).
  void beginStory(std::span<const char* const> preloads,
                  const common::FrameRow& frame = common::frames::kRumplebee);
  // The end of every build: the icon-ad corner, the banner squeeze, the listeners.
  void endStory();
  // The back key opens the go-home pop-up with the director paused in every scene, whatever the
  // home button does.
  void keyReleased() override;

  // A character from its skeleton file at a skeleton scale, node scale and time scale.
  engine::SkeletonNode* addCharacter(const char* file, engine::Vec2 at, float skeletonScale,
                                     float timeScale, float nodeScale = 1.0f, int z = 0);
  // The story panel (transparent) and its label with the first text (transparent).
  void buildStoryPanel(const std::string& firstText);
  // The skip button, made at scale 0.
  void buildSkipButton();
  // The hint hand "hand.png", hidden, in front; or of a scene's own style.
  void buildHintHand(engine::Vec2 at, float rotation = 0.0f);
  void buildHintHand(const common::HintStyle& style);

  // After the last letter: the label fades out (a scene may do otherwise).
  virtual void typed();

  // A new text: the label's string, typed every `interval` s from now.
  void typeText(const std::string& text, float interval);
  void startTyping(float interval);
  void stopTyping();
  // The skip answers in its box from the end of its growing to 1 to the start of its shrinking.
  bool skipAnswers(engine::Vec2 point) const;
  void scaleSkip(float wait, bool shown, float seconds = 0.5f);
  // The skip's own sound and shrink: "button_sound.mp3", scale to 1.1 in 0.1 s, to 0 in 0.2 s.
  void pressSkip();
  // The label and the panel wait 0.1 s and fade out over 0.5 s.
  void fadeStoryOut();
  // A stage end's timer that frees the touches after `seconds` (get_touch).
  static common::LaterMember touchesFreeAfter(float seconds) {
    return {ENGINE_SEL(RumplebeeStory::get_touch), seconds};
  }
  // Hint hand stopped and hidden.
  void stopHand();
  // The hand, stopped and put at a point (turned first, when asked), bobs over it forever (one
  // jump of 20 in 0.5 s), shown after a while.
  void bobHand(engine::Vec2 at, float showAfter, std::optional<float> rotation = std::nullopt);
  // The hand, stopped, runs its legs forever from where it stands (or from `from`), 1 s a leg,
  // shown after a while.
  void runHandPath(std::initializer_list<engine::Vec2> legs, float showAfter,
                   std::optional<engine::Vec2> from = std::nullopt);
  // A thing's state written, and shown as its sprite's opacity: the one place a scene sets either.
  static void mark(engine::Sprite* node, int& state, int value);
  // A step sparkle: the particle at a point, z 15, emitting for `emission` s (negative: without
  // end), then "particle.mp3" and the praise voice when asked.
  void stepSparkle(const char* plist, engine::Vec2 at, float emission, bool praise);

  bool touch_lock = true;
  int letter_index = 0;
  engine::Color3B typedInk_{36, 38, 41};  // a typed letter's colour
  engine::Sprite* text_panel = nullptr;
  engine::Label* story_label = nullptr;
  engine::Sprite* skip_button = nullptr;
  bool skipShown_ = false;  // from the end of the skip's growing to the start of its shrinking
  common::HintHand hint_;
};
