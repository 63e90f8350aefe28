#pragma once
// What the three bread-and-jam scenes share of their frame: home and More Games slide in from the
// left after 1 s and pulse for ever, More Games plays "particals sound 2_FINAL.mp3", and the icon
// image is parked far off screen.
#include "common/SceneFrame.h"
#include "engine/engine.h"

namespace breadjam {

constexpr const char* kButtonSound = "particals sound 2_FINAL.mp3";
constexpr float kMoreX = 168.5f;
constexpr float kHomeX = 58.59f;

// A top button made at (-200, y): after 1 s it moves to (toX, y) in 0.8 s (back-out) and it pulses
// from the build on (to 1 in 0.5 s, to 0.9 in 0.5 s).
engine::Sprite* addSlidingButton(engine::Node* layer, const char* image, float y, float toX);

// More Games: the button sound, then the more-apps page.
void openMoreGames();

// The table's and the sandwich's home: while no pop-up is open, every sound paused, the click,
// the director paused and the go-home pop-up at z.
void openHomeWithClick(engine::Node* layer, int z);

// The frame row of the three scenes: the world's, without swallowing, with their icon corner.
common::FrameRow frameRow(engine::Vec2 iconAt, int iconZ);

}  // namespace breadjam
