// The garden's last phase: four holes dug with the trowel and a plant set in each, then the two
// broken fence parts tapped away and the two new pieces put in, which ends in the finish burst.
#include "tollivan/TollivanNames.h"
#include "tollivan/garden_parts.h"
#include "tollivan/garden_view.h"

using namespace garden;
using G = garden_view;

void garden_view::trowelAtHoles(Vec2) {
  trowel->setLocalZOrder(5);
  digging_.takeEach([this](size_t k) { dig(int(k)); });
}

void garden_view::pickPlant(Vec2 p) {
  const int k = plants_.pickFirstAt(p);
  if (k < 0) return;
  hideHint();
  playOnce("button_touch.mp3");
  plants[k]->setOpacity(ItemHeld);
  lockTouches();
  plant_state_ = PlantHeld;
}

void garden_view::carryPlant(Vec2 p) {
  plants_.followToOwnTarget(p, [this](size_t k) { return plant_holes[k]; },
                            [this](size_t k) { plant(int(k)); });
}

// A plant let go goes back to where the plate brought it.
void garden_view::releasePlant(Vec2) {
  plants_.returnCarried([this](size_t k) { plants[k]->setOpacity(ItemWaits); });
  const PlantRow& row = kPlantRows[plants_placed < 4 ? plants_placed : 3];
  releaseHint(row.hintFrom, row.hintTo, true);
  toolReturned(&plant_state_, PlantWaits);
}

// A broken part tapped away: the click and the praise, the lock kept till touch_manage; the second
// brings the first new piece.
common::StageEnd garden_view::brokenPartEnd(int n, int next, float unlockAfter) {
  return {.next = next,
          .state = &plant_state_,
          .hide = {fence_broken_parts[n]},
          .own = [this] { lockTouches(); },
          .sounds = {"button_touch.mp3"},
          .later = {{ENGINE_SEL(TollivanFrame::touch_manage), unlockAfter},
                    {ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f}}};
}

common::NodeMove garden_view::pieceComes(int n) {
  return {{fence_new_pieces[n]}, spawn(eased(1.0f, kNewPieceAt), sound("panel_come.mp3")), 0.5f};
}

void garden_view::tapBrokenPart1(Vec2 p) {
  if (!hits(fence_broken_parts[0], p)) return;
  swayHint({484.056f, 470.4f}, {466.028f, 469.2f}, 0.5f);
  endStage(brokenPartEnd(0, BrokenPart2Waits, 0.4f));
  endThisTouch();
}

void garden_view::tapBrokenPart2(Vec2 p) {
  if (!hits(fence_broken_parts[1], p)) return;
  pathHintAfter(kPieceHint[0][0], kPieceHint[0][1], 1.5f);
  common::StageEnd row = brokenPartEnd(1, Piece1Waits, 1.6f);
  row.in = {pieceComes(0)};
  endStage(row);
  endThisTouch();
}

void garden_view::piece1AtFence(Vec2) { pieceAtFence(0); }
void garden_view::piece2AtFence(Vec2) { pieceAtFence(1); }

void garden_view::pieceAtFence(int n) {
  static constexpr Vec2 kOtherPoint[2] = {{231.662f, 511.2f}, {545.352f, 502.8f}};
  Sprite* piece = fence_new_pieces[n];
  piece->setLocalZOrder(6 + n);
  if (hits(piece, kPiecePoint[n]) || hits(piece, kOtherPoint[n])) placeFencePiece(n);
}

// The plate in with the trowel for the next hole.
std::vector<common::NodeMove> garden_view::plantTrowelComes(float after) {
  return {{{tool_plate}, common::plateIn(kPlateHigh), after},
          {{trowel_thumb}, common::ontoPlate(kPlantTrowelThumbAt), after},
          {{trowel}, common::ontoPlate(kPlantTrowelAt), after}};
}

// A hole dug: the trowel goes back to the plate and leaves with it; the hole's plant comes.
void garden_view::dig(int k) {
  ++plant_holes_dug;
  plant_holes[k]->setVisible(true);
  plant_hole_rings[k]->setVisible(false);
  const Vec2 hole = plant_holes[k]->getPosition();
  if (pit_sparkles[k]) pit_sparkles[k]->setPosition(hole);
  digWithTrowel(kPlantRows[k].dig, hole, pit_sparkles[k]);
  endStage({.next = PlantWaits,
            .state = &plant_state_,
            .out = {{{tool_plate}, show(), 0.9f},
                    {{trowel_thumb}, show(), 1.4f},
                    {{tool_plate}, common::plateOut(kPlateHighOut), 2.5f},
                    {{trowel}, sequence(eased(0.5f, {1500.0f, 247.2f}), hide()), 2.5f},
                    {{trowel_thumb}, eased(0.5f, {1500.0f, 235.2f}), 2.5f}},
            .own = [this, k] {
              appreciateAfter(1.0f);
              pathHintAfter(kPlantRows[k].hintFrom, kPlantRows[k].hintTo, 4.5f);
            },
            .in = {{{plants[k]}, spawn(eased(1.0f, kPlantArrivesAt), sound("panel_come.mp3")), 3.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}});
}

// A plant set in its hole: its sparkle and the praise; the plate brings the trowel for the next
// hole, or, after the fourth, the broken fence parts wait.
void garden_view::plant(int k) {
  ++plants_placed;
  plants[k]->setPosition(kPlantRows[k].planted);
  plants[k]->setTexture(kPlantRows[k].image);
  const bool holesLeft = plants_placed <= 3;
  common::StageEnd row{.next = Planted,
                       .state = &plant_state_,
                       .marks = {{{plants[k]}, ItemPlaced}},
                       .hide = {plant_holes[k]},
                       .out = {{{pit_sparkles[k]}, sequence(show(), delay(0.5f), hide()), 0.2f}},
                       .own = [this, holesLeft] {
                         playLater("Change_Sound.mp3", 0.2f);
                         if (holesLeft) swayHint(kTrowelTapHint[0], kTrowelTapHint[1], 2.0f);
                       },
                       .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f},
                                 {ENGINE_SEL(TollivanFrame::touch_manage), 2.0f}}};
  if (holesLeft)
    row.in = plantTrowelComes(1.0f);
  endStage(row);
  writeLater(&plant_state_, PlantTrowelWaits, 2.0f);
  if (plants_placed != 4) return;
  // Queued after the write of 0: both fall due in one frame and the fence step stands.
  plants_placed = 5;
  swayHint({141.521f, 468.0f}, {123.493f, 466.8f}, 2.0f);
  writeLater(&plant_state_, BrokenPart1Waits, 2.0f);
}

// A new piece set in the fence, behind the grass: its sparkle and the praise; the first brings the
// second, the second ends the garden.
void garden_view::placeFencePiece(int n) {
  static constexpr Vec2 kPlaced[2] = {{213.634f, 490.8f}, {548.958f, 490.8f}};
  Sprite* piece = fence_new_pieces[n];
  const bool first = n == 0;
  if (first) pathHintAfter(kPieceHint[1][0], kPieceHint[1][1], 1.5f);
  grass_strip->setLocalZOrder(5);
  for (Sprite* p : plants) p->setLocalZOrder(6);
  piece->setLocalZOrder(grass_strip->getLocalZOrder() - 1);
  piece->setPosition(kPlaced[n]);
  common::StageEnd row{.next = first ? Piece2Waits : FenceMended,
                       .state = &plant_state_,
                       .own = [this, piece] {
                         if (auto* sparkle = common::spawnParticle(this, "Back_Level_Button.plist",
                                                                   piece->getPosition(), 1.0f, 10))
                           sparkle->setDuration(0.5f);
                         runAction(sound("Change_Sound.mp3"));
                       },
                       .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f}}};
  if (first) {
    row.in = {pieceComes(1)};
    row.later.push_back({ENGINE_SEL(TollivanFrame::touch_manage), 1.6f});
  } else {
    row.later.push_back({ENGINE_SEL(TollivanFrame::end_particle), 0.5f});
  }
  endStage(row);
}
