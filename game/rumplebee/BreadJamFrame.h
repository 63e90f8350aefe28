#pragma once
// What the three bread-and-jam scenes share of their frame: home and More Games slide in from the
// left after 1 s and pulse for ever, More Games plays "particals sound 2_FINAL.mp3", home (on the
// table and the sandwich) pauses every sound, clicks and opens the go-home pop-up, the icon image
// is parked far off screen, the touches are not swallowed and the praise voice has eleven clips.
#include <span>

#include "rumplebee/RumplebeeStory.h"

class BreadJamScene : public RumplebeeStory {
 protected:
  static constexpr const char* kButtonSound = "particals sound 2_FINAL.mp3";

  // The frame row with the scene's icon corner, and its preloads (no sound is stopped).
  void beginBreadJam(std::span<const char* const> preloads, engine::Vec2 iconAt, int iconZ);
  // More Games, then home, made at (-200, y): after 1 s each moves to its place in 0.8 s
  // (back-out); both pulse from the build on (to 1 in 0.5 s, to 0.9 in 0.5 s).
  void buildTopButtons(float y);
  // The icon image, parked where no one sees it.
  void parkIconImage(engine::Vec2 at);
  // A stage bar that fills upward from its bottom edge, 0 %, on the parent.
  static engine::ProgressTimer* addUpwardBar(engine::Node* parent, engine::Vec2 at);

  // ---- touch rows ----
  // While no pop-up is open: every sound paused, the click, the director paused and the go-home
  // pop-up. A home touch never reaches the rows after it.
  void tapHome(engine::Vec2 point);
  void tapMoreGames(engine::Vec2 point);

  engine::Sprite* more_games = nullptr;
  engine::Sprite* home = nullptr;
  engine::Sprite* icon_image = nullptr;
};
