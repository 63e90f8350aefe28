#pragma once
// The tool tray of the Wisperlane rooms that bring their tools in one at a time (the bathroom, the
// swimming pool): each tool waits 1000 units off screen and slides in alone when its stage
// begins; a drag hand loops over the move to make between two path points; the target arrows bob
// (the stage bar is the rooms' panel, slid the tray's way); the praise voice walks a ten-clip
// rotation on a counter the room names; sparkles of four kinds are made for the caller to
// place. The room keeps its nodes and its tables; the tray only moves and sounds them.
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "common/Actions.h"
#include "common/HintHand.h"
#include "common/StageEnd.h"
#include "engine/engine.h"

namespace wisperlane {

enum class TrayEase { BackIn, BackOut };

// One slide of a tool: its parts (the first carries the arrival call), the shift, the time and
// the easing.
struct TraySlide {
  std::span<engine::Node* const> parts;
  engine::Vec2 by;
  float seconds = 1.0f;
  TrayEase ease = TrayEase::BackIn;
};

// A tray stage's end once the stage's own steps are done: the coin from a node (where it stands
// then) and what comes with it, after `goesAfter` the tool out (the bar out first when `barOut`),
// after `comesAfter` the next tool in (or what comes instead, after the last tool).
struct TrayEnd {
  engine::Node* coinFrom;
  std::function<void()> withCoin{};
  float goesAfter;
  int goes;
  bool barOut = false;
  float comesAfter;
  int comes;
  std::function<void()> comesInstead{};
};
// The room's own steps of a stage's end with the hand-over's steps after them, for one sequence.
template <class Room>
std::vector<engine::ActionPtr> thenHandOver(Room* room, std::vector<engine::ActionPtr> own,
                                            const TrayEnd& end) {
  using namespace engine::actions;
  own.push_back(call([room, from = end.coinFrom, with = end.withCoin] {
    room->award(from->getPosition());
    if (with) with();
  }));
  own.push_back(delay(end.goesAfter));
  own.push_back(call([room, goes = end.goes, barOut = end.barOut] {
    if (barOut) room->progressBar(Room::BarOut);
    room->toolsGoes(goes);
  }));
  own.push_back(delay(end.comesAfter));
  own.push_back(call([room, comes = end.comes, instead = end.comesInstead] {
    if (instead) return instead();
    room->toolsComes(comes);
  }));
  return own;
}

// A rub stage's unhurried end on the tray: 0.5 s on the tool flies home in 0.3 s (`landed` as it
// lands), 0.4 s later `coins`, 1.0 s later `burst` with the tool out and then the bar out, 0.7 s
// later `next`.
struct UnhurriedEnd {
  engine::Node* tool;
  engine::Vec2 home;
  std::function<void()> landed;
  std::function<void()> coins;
  std::function<void()> burst;
  int goes;
  std::function<void()> next;
};
template <class Room>
common::StageEnd unhurriedEnd(Room* room, const UnhurriedEnd& end) {
  using namespace engine::actions;
  return {.out = {{{end.tool}, moveTo(0.3f, end.home), 0.5f}},
          .onceHome = {end.landed, 0.4f, [room, end] {
                         end.coins();
                         room->runAction(common::delayed(1.0f, call([room, end] {
                                                           end.burst();
                                                           room->toolsGoes(end.goes);
                                                           room->progressBar(Room::BarOut);
                                                         }),
                                                         delay(0.7f), call(end.next)));
                       }}};
}

class ToolTray {
 public:
  static constexpr float kParkShift = 1000.0f;  // a tool's working place minus this in x
  static constexpr std::array<const char*, 10> kPraise{
      "amazing.mp3",   "awesome.mp3",   "perfect.mp3",
      "fantastic.mp3", "great.mp3",     "welldone.mp3",
      "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3",
      "excellent.mp3"};

  void setDragHand(engine::Sprite* hand) { dragHand_.adopt(hand); }
  void setArrows(std::span<engine::Sprite* const> arrows) { arrows_ = arrows; }

  engine::Vec2 pathStart;  // the drag hand's two ends, set per tool
  engine::Vec2 pathEnd;

  // Moves every part by the shift; the first part's arrival plays "tools_comes.mp3" (or
  // `arrivalSound`, null for none) and then runs `arrived`.
  static void slide(const TraySlide& slide, std::function<void()> arrived,
                    const char* arrivalSound = "tools_comes.mp3");
  // 1: loops from pathStart to pathEnd, 2: from pathEnd to pathStart (turned -90 degrees, 0.7 s
  // there, hidden on the 0.3 s way back); other values nothing.
  void handAction(int direction);
  void stopHand();
  // Every arrow, shown or hidden, bobs in place for ever (a 0.3 s jump of height 5).
  void handRun() const;
  // Arrow k (from 1) at a point, shown.
  void showArrow(int k, engine::Vec2 at) const;
  // The next praise clip of the rotation on `counter`: at 10 or more it restarts at 1 with the
  // first clip, else the clip of its old value plays and it grows by one.
  static const char* praise(int& counter);
  // "Change_Sound.mp3" and a new sparkle "toolsParticle_<kind>.plist" of 0.5 s at z 100 on the
  // layer; null for a kind outside 1..4 (the sound still plays).
  static engine::ParticleSystem* sparkle(engine::Node* layer, int kind);

 private:
  common::HintHand dragHand_;
  std::span<engine::Sprite* const> arrows_;
};

}  // namespace wisperlane
