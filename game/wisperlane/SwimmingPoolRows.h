#pragma once
// The swimming pool's four pieces to restyle (the table, the chair, the pool tube, the toy), shared
// by its source files: each piece's node and options, its options' picture and home, and how its
// shop fans them out and gives the piece its new look.
#include "engine/engine.h"
#include "wisperlane/SwimmingPool.h"

namespace pool {

struct PieceRow {
  engine::Sprite* SwimmingPool::Nodes::*piece;
  std::array<engine::Sprite*, 6> SwimmingPool::Nodes::*options;
  const char* optionImage;
  engine::Vec2 optionHome;
  float firstFlight;    // the first option's way out
  bool fixedPoint;      // the piece point is `point`, else where the piece stands
  engine::Vec2 point;
  float sparkleFlight;  // the done particle's way to the piece
  const char* newImage;
  engine::Vec2 hint;            // the option hint's point
};
using N = SwimmingPool::Nodes;
// By piece (SwimmingPool::Piece).
inline constexpr PieceRow kPieces[] = {
    {&N::mainTable, &N::tableOption, "J_table_button_%d.png", {319.1f, 561.6f}, 0.5f, true,
     {324.51f, 565.2f}, 0.3f, "J_table_%d.png", {319.1f, 442.8f}},
    {&N::mainChair, &N::chairOption, "J_chair_button_%d.png", {930.25f, 489.6f}, 0.3f, true,
     {930.25f, 489.6f}, 0.5f, "J_chair_%d.png", {947.38f, 285.6f}},
    {&N::mainTube, &N::tubeOption, "J_pool_tube_%d.png", {662.54f, 236.4f}, 0.3f, false, {},
     0.5f, "J_tube_%d.png", {592.23f, 126.0f}},
    {&N::mainToy, &N::toyOption, "J_toy_button_%d.png", {355.15f, 294.0f}, 0.3f, false, {}, 0.5f,
     "J_toy_%d.png", {274.03f, 174.0f}},
};

}  // namespace pool
