#pragma once
// The frame rows of the Rumplebee scenes: each scene's row is the world's (common::frames::
// kRumplebee) or one of these, and a scene changes nothing of it by hand.
#include "common/SceneFrame.h"

namespace rumplebee::frames {

// The bedroom: the world's row as it is.
const common::FrameRow& bedroom();
// Breakfast: home and More Games stand lower; home clicks again once the sounds are paused, and
// the meal goes on behind the pop-up (the back key still pauses the director).
const common::FrameRow& breakfast();
// Bedtime: More Games, home, then a Next that waits at the top; home as at breakfast.
const common::FrameRow& bedtime();
// The room arrangement: home, More Games, Next at the top right with the touch click, home with no
// click of its own but the one after the pause, no press effect, Next cutting with every sound
// going on, the icon-ad corner at the top left, a praise of its own seven clips.
const common::FrameRow& arrangement();
// The three bread-and-jam scenes: the world's row with the touches passed on, the eleven-clip
// praise and the scene's icon corner (its frame 10 below the ad).
common::FrameRow breadJam(engine::Vec2 iconAt, int iconZ);

}  // namespace rumplebee::frames
