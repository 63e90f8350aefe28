#pragma once
// What every Home scene's sources name at their top: the engine's actions and points and the
// shared helpers the scenes call. A scene's source says `using namespace home;`.
#include <initializer_list>
#include <string>

#include "common/Actions.h"
#include "common/HintHand.h"
#include "common/SchoolFrame.h"
#include "common/AssetNames.h"
#include "common/HeldTool.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "common/SceneUsings.h"
#include "engine/engine.h"

namespace home {

using common::addHitSprite;
using common::addSprite;
using common::HintKind;
using common::HintRow;
using common::HintTiming;
using common::kParked;
using common::numbered;
using common::PickOrder;
using common::ToolReturn;
using common::ToolRow;
using engine::ActionPtr;

// The Home frame's pictures and sounds that every scene names: the stage bar's panel, bar and
// top, the hint hand, the hidden hit box, the button click, the pop-ups' and side panels' sounds.
inline constexpr const char* kBarPanelBack = "Progress_Bar_panel_back.png";
inline constexpr const char* kBarFill = "New_Progress_Bar.png";
inline constexpr const char* kBarPanelTop = "Progress_Bar_panel_up.png";
inline constexpr const char* kHintHand = "Indicator.png";
inline constexpr const char* kHitBox = "CloseNormal.png";
inline constexpr const char* kButtonSound = "button_sound.mp3";
inline constexpr const char* kPopUpOpen = "pop_up_open.mp3";
inline constexpr const char* kPopUpClose = "pop_up_close.mp3";
inline constexpr const char* kPanelCome = "panel_come.mp3";

// A frame animation of the images in order, `each` seconds a frame, played once.
inline ActionPtr playFrames(std::initializer_list<std::string> images, float each) {
  return animate(common::frameAnimation(images, each));
}

}  // namespace home
