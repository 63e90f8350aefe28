#pragma once
// What the garden's source files share: the tools' places, the sounds, the flowers' and the
// pointer's opacity marks, and the small actions more than one stage plays.
#include <vector>

#include "home/Garden_Cleaning.h"
#include "home/HomeKit.h"

namespace garden {

using namespace home;

// Tool places.
inline constexpr Vec2 kSawTray{805.859253f, 123.600204f};
inline constexpr Vec2 kPanelIn{973.521301f, 442.400299f};
inline constexpr Vec2 kPanelOut{1200.0f, 442.400299f};
inline constexpr Vec2 kHolderRest{755.380371f, 416.40033f};
inline constexpr Vec2 kShovelOnCart{788.999634f, 268.000244f};
inline constexpr Vec2 kShovelOnGround{787.000366f, 134.999771f};
inline constexpr Vec2 kCartIn{871.999817f, 227.000626f};
inline constexpr Vec2 kCartOut{1371.999817f, 227.000626f};
inline constexpr Vec2 kWheelIn{831.999878f, 127.000031f};
inline constexpr Vec2 kWheelOut{1331.999878f, 127.000031f};
inline constexpr Vec2 kDiggerRest{690.999634f, 159.000275f};
inline constexpr Vec2 kFillerRest{680.0f, 100.0f};
inline constexpr Vec2 kRakeRest{725.0f, 220.0f};
inline constexpr Vec2 kRakeOut{1525.0f, 220.0f};
inline constexpr Vec2 kPloughRest{988.0f, 313.0f};
inline constexpr Vec2 kSeedBoxRest{840.0f, 115.0f};
inline constexpr Vec2 kPipeRest{900.0f, 115.0f};
inline constexpr Vec2 kClockOut{1736.0f, 278.0f};
inline constexpr Vec2 kClockIn{936.0f, 278.0f};
inline constexpr Vec2 kScreenCentre{512.0f, 384.0f};
inline constexpr Vec2 kStageSparkleAt{350.0f, 128.0f};
// The dotted guides of the three rows.
inline constexpr Vec2 kGuideAt[Garden_Cleaning::kPipes] = {{27, 319}, {27, 199}, {27, 81}};

inline constexpr const char* kToolComeSound = "brellan_tool_come.mp3";
inline constexpr const char* kToolGoSound = "brellan_tool_go.mp3";
inline constexpr const char* kParticleSound = "brellan_particle.mp3";
inline constexpr const char* kPickSound = "general_button3.mp3";
inline constexpr const char* kBackSound = "item_back_to_place.mp3";
inline constexpr const char* kWoosh = "brellan_as_woosh_item_back_to_place.mp3";
inline constexpr const char* kShovelHit = "brellan_garden_shovel_hit_after_covering_sand.mp3";
inline constexpr const char* kSparkleList = "brellan_Dressup_Back_5.plist";
inline constexpr const char* kStarList = "brellan_color_star_particle_Saffronglow.plist";
inline constexpr const char* kMonsterList = "brellan_Monster_Particle.plist";
inline constexpr int kSparkleZ = 15;

// A flower's state, written to its opacity with it (the node dumps show it): rooted, dug out and
// loose, carried to the bin, thrown away, its heap shovelled back into its hole.
inline constexpr int kFlowerRooted = 255;
inline constexpr int kFlowerLoose = 254;
inline constexpr int kFlowerCarried = 253;
inline constexpr int kFlowerThrown = 252;
inline constexpr int kFlowerHoleFilled = 251;
// The hint hand over a row shows whether the plough has met it yet (a release before then starts
// the row over).
inline constexpr int kPointerUnmet = 255;
// A leaf on the rake shows once the rake has taken it.
inline constexpr int kRakeLeafHidden = 0, kRakeLeafShown = 255;
inline constexpr int kPointerMet = 254;

// The index of a step in a family of steps (the pipe, the row, the load it belongs to); -1 for
// none of them.
template <size_t N>
int indexIn(const int (&steps)[N], int step) {
  for (size_t k = 0; k < N; ++k)
    if (steps[k] == step) return int(k);
  return -1;
}

// The shovel empties itself: its frames from "hole_ani_02.png" to the tool picture.
inline engine::ActionPtr shovelEmpties() {
  return playFrames({"hole_ani_02.png", "hole_ani_03.png", "hole_ani_04.png", "hole_ani_05.png",
                     "hole_ani_06.png", "hole_ani_07.png", "hole_tool_panel.png"},
                    0.15f);
}

inline engine::ActionPtr rockBy(float degrees, int times, float each) {
  std::vector<engine::ActionPtr> turns;
  for (int i = 0; i < times; ++i)
    turns.push_back(engine::actions::rotateTo(each, i % 2 ? -degrees : degrees));
  return engine::actions::sequence(std::move(turns));
}

inline void hideNode(engine::Node* node) {
  if (node) node->setVisible(false);
}
inline void park(engine::Node* node) {
  if (node) node->setPosition(common::kParked);
}

}  // namespace garden
