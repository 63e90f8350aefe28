#pragma once
// Level 2 of the Rumplebee world played as a child would, group by group, for the arrangement's
// test and its benchmark. Places come from the scene's tables; each stage answers false as soon
// as the scene is not where it should be.
#include "engine/engine.h"
#include "engine/testing.h"
#include "rumplebee/arrangment_view.h"

namespace level2 {

using engine::Vec2;
using A = arrangment_view;

inline A* room(engine::testing::Driver& d) { return dynamic_cast<A*>(d.layer()); }

inline void drag(engine::testing::Driver& d, Vec2 from, std::initializer_list<Vec2> moves) {
  d.touchBegan(from);
  Vec2 last = from;
  for (Vec2 to : moves) d.touchMoved(last = to);
  d.touchEnded(last);
}

// Toy after toy into the basket, each once the one before has settled; the books then open.
inline bool toysIntoTheBasket(engine::testing::Driver& d) {
  for (int k = 1; k <= A::kToys; ++k) {
    drag(d, A::kToyAt[k], {A::kBasketHitAt});
    if (room(d)->toy(k)->getOpacity() != A::Placed) return false;
    d.seconds(1.05f);
  }
  d.seconds(1.2f);
  return room(d)->bookLock() == A::PlayOpen;
}

inline bool booksAndBuntings(engine::testing::Driver& d) {
  for (int k = 0; k < A::kBooks; ++k) drag(d, A::kBookAt[k], {A::kBookShelf[k]});
  if (room(d)->bookCount() != A::kBooks + 1) return false;
  d.seconds(0.6f);
  for (int k = 0; k < A::kBuntings; ++k) drag(d, A::kBuntingAt[k], {A::kBuntingWall[k]});
  if (room(d)->buntingCount() != A::kBuntings + 1) return false;
  d.seconds(1.2f);
  return room(d)->clothesLock() == A::PlayOpen;
}

// Each piece dropped where its folded copy waits in the wardrobe.
inline bool clothesIntoTheWardrobe(engine::testing::Driver& d) {
  drag(d, A::kShirtAt, {A::kFoldedShirtIn});
  drag(d, A::kPantsAt, {A::kFoldedPantsIn});
  return room(d)->shirt()->getOpacity() == A::Closed;
}

inline bool potLampAndWall(engine::testing::Driver& d) {
  drag(d, A::kPotAt, {A::kPotOutline});
  drag(d, A::kLampAt, {A::kLampOutline});
  drag(d, A::kWallAt[0], {A::kWallOutline[0]});
  drag(d, A::kWallAt[1], {A::kWallOutline[1]});
  return room(d)->wallObject(1).floor->getOpacity() == A::Closed;
}

// From the build to the finish: the story, then every group.
inline bool arrangeRoom(engine::testing::Driver& d) {
  d.seconds(A::kPlayOpensAt + 0.1f);
  if (!toysIntoTheBasket(d) || !booksAndBuntings(d) || !clothesIntoTheWardrobe(d)) return false;
  d.seconds(1.7f);
  return potLampAndWall(d);
}

}  // namespace level2
