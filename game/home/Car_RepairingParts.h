#pragma once
// What the car's source files share: its sounds and moves, the drilled screws, the praise voices
// and the tracing's colour.
#include "home/Car_Repairing.h"
#include "home/HomeKit.h"

namespace car {

using namespace home;

inline constexpr const char* kPickSound = "item_pick_up.mp3";
inline constexpr const char* kBackSound = "item_back_to_place.mp3";
inline constexpr const char* kParticleSound = "particle.mp3";
inline constexpr const char* kDropSound = "Button_Drop_Sound.mp3";
inline constexpr const char* kTalented = "you are very telented.mp3";
inline constexpr const char* kSparkLoop = "mini_game_electricity2.mp3";
inline constexpr Vec2 kOffRight{500.0f, 0.0f};
inline constexpr Vec2 kOnPanel{-500.0f, 0.0f};

// One drilled screw: where the drill jumps, where the screw leaves, the praise.
struct ScrewRow {
  Vec2 drillAt;
  float exitX;
  const char* praise;
};
inline const ScrewRow kScrews[4] = {
    {{348.44f, 191.80f}, 258.30f, "great.mp3"},
    {{377.28f, 218.40f}, 286.24f, "amezing.mp3"},
    {{407.03f, 193.00f}, 313.28f, "wonderful.mp3"},
    {{377.28f, 170.20f}, 286.24f, "welldone.mp3"},
};

inline constexpr const char* kPairVoice[3] = {"good.mp3", "welldone.mp3",
                                              "you are very telented.mp3"};
inline constexpr const char* kCanPraise[5] = {"beautiful.mp3", "wow.mp3", "amezing.mp3",
                                              "fantastic.mp3", "pretty.mp3"};
struct DotPraise {
  int dot;
  const char* clip;
};
inline constexpr DotPraise kShape1Praise[] = {{5, "great.mp3"},
                                              {10, "perfect.mp3"},
                                              {15, "Nice.mp3"},
                                              {20, "fantastic.mp3"},
                                              {25, "amezing.mp3"},
                                              {30, "cool.mp3"},
                                              {35, "you_have_got_skills.mp3"}};
inline constexpr DotPraise kShape2Praise[] = {
    {5, "good.mp3"}, {10, "Nice.mp3"}, {15, "wonderful.mp3"}};
inline constexpr engine::Color4F kTraceColour{0.894f, 0.227f, 0.843f, 1.0f};
inline constexpr float kTraceRadius = 2.0f;

inline Sprite* transparent(Sprite* sprite) {
  if (sprite) sprite->setOpacity(0);
  return sprite;
}
inline Sprite* hidden(Sprite* sprite) {
  if (sprite) sprite->setVisible(false);
  return sprite;
}

inline ActionPtr tugRock() {
  return sequence(rotateTo(0.2f, -25), rotateTo(0.2f, 25), rotateTo(0.2f, -25), rotateTo(0.2f, 25),
                  rotateTo(0.2f, 0));
}
inline ActionPtr scaleIn() { return easeBackOut(scaleTo(0.5f, 1.0f)); }
inline ActionPtr fadeInAfterHalf() { return delayed(0.5f, fadeIn(0.5f)); }
inline ActionPtr slideOnto(float wait) {
  return delayed(wait, easeBackOut(moveBy(1.0f, kOnPanel)));
}
inline ActionPtr showAndLeave(float wait) {
  return delayed(wait, show(), delay(0.1f), easeBackIn(moveBy(1.0f, kOffRight)));
}

inline void run(engine::Node* node, ActionPtr action) {
  if (node) node->runAction(std::move(action));
}

// A held tool of the car: picked with its own sound, flown home with the back sound (one that
// hides at home is kept in the hand by a re-pick on its way), its tip working at an offset and
// arriving where asked.
inline common::ToolRow carTool(int waits, Vec2 home, common::ToolReturn back, Vec2 tip = {},
                               bool tipArrives = false) {
  return common::ToolRow{.waits = waits, .home = home, .back = back,
                         .pickStopsReturn = back == common::ToolReturn::FlyAndHide,
                         .headOffset = tip, .headArrives = tipArrives, .pickSound = kPickSound,
                         .backSound = kBackSound};
}

}  // namespace car
