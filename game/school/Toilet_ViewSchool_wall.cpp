// The school toilets' tiled wall: two broken tiles knocked out, their beds glued, and two new
// tiles from the tray set in their rings.
#include "school/Toilet_ViewSchool.h"

#include <algorithm>
#include <iterator>

#include "school/SchoolScene.h"

namespace {
using T = Toilet_ViewSchool;
// clang-format off
constexpr Vec2 kNewTilePlace[2] = {{339.83f, 499.20f}, {795.94f, 282.00f}};
constexpr Vec2 kGluePath[2][3] = {{{457.92f, 548.40f}, {550.76f, 552.00f}, {499.38f, 464.40f}},
                                  {{901.41f, 320.40f}, {1005.97f, 318.00f}, {960.00f, 243.60f}}};
// clang-format on

// The six knocks on the broken tiles: the step a knock waits at, the step while the tile shakes or
// falls, the step after it, the tile knocked and whether the knock is its last (it falls).
struct Knock {
  int waits, knocked, next;
  size_t tile;
  bool last;
};
constexpr Knock kKnocks[] = {
    {T::Tile1FirstKnock, T::Tile1Shaking, T::Tile1SecondKnock, 0, false},
    {T::Tile1SecondKnock, T::Tile1ShakingAgain, T::Tile1LastKnock, 0, false},
    {T::Tile1LastKnock, T::Tile1Falling, T::Tile2FirstKnock, 0, true},
    {T::Tile2FirstKnock, T::Tile2Shaking, T::Tile2SecondKnock, 1, false},
    {T::Tile2SecondKnock, T::Tile2ShakingAgain, T::Tile2LastKnock, 1, false},
    {T::Tile2LastKnock, T::Tile2Falling, T::FirstGlueWaits, 1, true},
};
}  // namespace

void Toilet_ViewSchool::tapTiles(Vec2 p) {
  if (!hits(brokenTiles_, p)) return;
  endStage(popUpOpens(TilesOpening, tilesPopUp_, Tile1FirstKnock));
}

// Two knocks shake a broken tile in place; the third knocks it off the wall.
void Toilet_ViewSchool::knockTile(Vec2 p) {
  const int waiting = step_;
  const Knock& knock = *std::find_if(std::begin(kKnocks), std::end(kKnocks),
                                     [waiting](const Knock& k) { return k.waits == waiting; });
  const size_t tile = knock.tile;
  const bool last = knock.last;
  if (!hits(wallTiles_[tile], p)) return;
  common::StageEnd row{.next = knock.knocked,
                       .out = {{{wallTiles_[tile]},
                                sequence(moveBy(0.2f, {10, 0}), moveBy(0.2f, {-20, 0}),
                                         moveBy(0.2f, {20, 0}), moveBy(0.2f, {-10, 0}))}},
                       .sounds = {kWoodClick},
                       .effectAfter = 1.0f,
                       .hintAfter = 1.0f,
                       .thenStep = knock.next,
                       .thenAfter = 1.1f};
  if (last) {  // off the wall, its bed bare
    row.out = {{{wallTiles_[tile]},
                sequence(spawn(jumpTo(1.0f, {547.15f, -500.0f}, 200.0f, 1),
                               rotateBy(1.0f, tile == 0 ? 360.0f : -360.0f)),
                         hide())}};
    row.own = [this, tile] { tileBeds_[tile]->setVisible(true); };
  }
  if (last && tile == 1) {  // both off: the glue gun comes, its first ring after 2 s
    row.in = {{{glueGun_}, easeBackOut(moveTo(1.0f, kGunRest)), 1.0f}};
    row.shown = {rings_[0]};
    row.shownAfter = 2.0f;
    row.thenAfter = 2.0f;
  }
  endStage(row);
}

// The gun lays the bed's three glue spots on its own, 1.5 s apart, and goes back to its rest.
void Toilet_ViewSchool::glueBed(size_t bed) {
  rings_[bed]->setVisible(false);
  const auto& path = kGluePath[bed];
  engine::ActionPtr glueing = sequence(moveTo(0.5f, path[0]), delay(1.0f), moveTo(0.5f, path[1]),
                                       delay(1.0f), moveTo(0.5f, path[2]), delay(1.0f),
                                       moveTo(0.5f, kGunRest));
  glueGun_->runAction(bed == 0 ? glueing : sequence(glueing, moveBy(1.0f, kOut)));
  soundAfter("BottleSqueez_Sound", "cream_squeezk.mp3", 0.5f, 1.5f, 2);
  const float spotDelay[3] = {0.5f, 2.0f, 3.5f};
  for (size_t k = 0; k < 3; ++k)
    glueSpots_[3 * bed + k]->runAction(delayed(spotDelay[k], scaleTo(1.0f, 1.0f)));
}

void Toilet_ViewSchool::glueFirstBed() {
  endStage({.next = FirstGluing,
            .own = [this] { glueBed(0); },
            .shown = {rings_[1]},
            .shownAfter = 4.5f,
            .effectAfter = 3.5f,
            .hintAfter = 4.5f,
            .thenStep = SecondGlueWaits,
            .thenAfter = 4.6f});
}

// The second bed: the gun leaves, and the tray of new tiles comes in after 6 s.
void Toilet_ViewSchool::glueSecondBed() {
  endStage({.next = SecondGluing,
            .own =
                [this] {
                  glueBed(1);
                  tray_->setVisible(true);
                },
            .in = {{{tray_}, easeBackOut(moveTo(1.0f, kTrayRest)), 6.0f}},
            .effectAfter = 3.5f,
            .hintAfter = 6.9f,
            .thenStep = FirstTileWaits,
            .thenAfter = 7.0f});
}

// The first new tile meets its ring: it jumps in, and the tray waits for the second.
void Toilet_ViewSchool::landFirstTile() {
  endStage({.next = FirstTileLanding,
            .out = {{{newTiles_[0]}, jumpTo(1.0f, kNewTilePlace[0], 50.0f, 1)}},
            .laterSounds = {{"Dustbin_Sound", kLandingSound, 1.0f}},
            .effectAfter = 1.0f,
            .hintAfter = 1.0f,
            .thenStep = SecondTileWaits,
            .thenAfter = 1.1f});
}

// The last tile: the close-up shuts, the finish burst comes at 3 s and Next slides in.
void Toilet_ViewSchool::placeLastTile() {
  endStage({.next = Finished,
            .hide = {brokenTiles_},
            .out = {{{newTiles_[1]}, jumpTo(1.0f, kNewTilePlace[1], 50.0f, 1)},
                    {{tray_}, sequence(moveBy(1.0f, kOut), hide()), 1.0f},
                    {{tilesPopUp_}, scaleTo(1.0f, 0.0f), 2.0f}},
            .own =
                [this] {
                  areaBurstAfter(*this, "TilesDirtParticle_Method", 1.0f);
                  topBar_.bringNextIn(kNextOnScreen, 3.0f);
                },
            .effectAfter = 3.0f});
}
