#pragma once
// Level 3 of the Rumplebee world played as a child would: the messy table and the sandwich, stage
// by stage, for the tests of the three scenes and their benchmark. Places come from the scenes'
// tables and nodes; each stage answers false as soon as the scene is not where it should be.
#include "engine/engine.h"
#include "engine/testing.h"
#include "Level2Play.h"
#include "rumplebee/Bread_Jam_View.h"
#include "rumplebee/bread_jam_view2.h"

namespace level3 {

using engine::Vec2;

template <class Scene>
Scene* layer(engine::testing::Driver& d) {
  return dynamic_cast<Scene*>(d.layer());
}

using level2::drag;

// A held tool rubbed `moves` times with its working point on `at`, then let go.
inline void rubAt(engine::testing::Driver& d, Vec2 pick, Vec2 at, Vec2 face, int moves,
                  bool release = true) {
  d.touchBegan(pick);
  for (int i = 0; i < moves; ++i) d.touchMoved(at - face);
  if (release) d.touchEnded(at - face);
}

using T = Bread_Jam_View;

inline bool binDusts(engine::testing::Driver& d) {
  d.seconds(1.1f);
  for (int k = 0; k < T::kDusts; ++k) {
    drag(d, T::kDustAt[k], {T::kHitAt});
    if (layer<T>(d)->dust(k)->getOpacity() != T::Done) return false;
    d.seconds(0.8f);
  }
  d.seconds(2.2f);  // the basket arrives
  return true;
}

inline bool stackDishes(engine::testing::Driver& d) {
  for (int k = 0; k < T::kDishes; ++k) {
    drag(d, T::kDishAt[k], {T::kHitAt});
    if (layer<T>(d)->dish(k)->getOpacity() != T::Done) return false;
    d.seconds(0.6f);
  }
  d.seconds(2.0f);  // the basket leaves, the bottle and the bar come
  return true;
}

inline bool sprayStains(engine::testing::Driver& d) {
  for (int k = 0; k < T::kStains; ++k) {
    if (layer<T>(d)->stepNumber() != T::SprayWaiting) return false;
    drag(d, T::kToolWaits, {T::kStainAt[k] - T::kSprayTip});
    d.seconds(1.2f);
  }
  d.seconds(1.6f);  // the bottle and the bar leave, the sponge and the bar come
  return true;
}

// From the sponge waiting to the new cloth waiting: the two large stains and the old cloth.
inline bool cleanUpToTheNewCloth(engine::testing::Driver& d) {
  if (layer<T>(d)->stepNumber() != T::SpongeWaiting) return false;
  rubAt(d, T::kToolWaits, T::kSpongeStainAt, T::kSpongeFace, 120);
  d.seconds(2.0f);  // the sponge and the bar leave, the towel and the bar come
  if (layer<T>(d)->stepNumber() != T::TowelWaiting) return false;
  rubAt(d, T::kToolWaits, T::kTowelStainAt, T::kTowelFace, 120);
  d.seconds(1.2f);
  if (layer<T>(d)->stepNumber() != T::OldClothWaiting) return false;
  d.tap(T::kOldClothAt);
  d.seconds(2.0f);
  return layer<T>(d)->stepNumber() == T::NewClothWaiting;
}

inline bool cleanTable(engine::testing::Driver& d) {
  if (!binDusts(d) || !stackDishes(d) || !sprayStains(d) || !cleanUpToTheNewCloth(d))
    return false;
  d.tap({127.1f, 230.4f});
  if (layer<T>(d)->stepNumber() != T::NewClothSpreading) return false;
  return true;
}

using S = bread_jam_view2;

inline Vec2 dishCentre(engine::testing::Driver& d) {
  return layer<S>(d)->dish()->getPosition();
}

// From the build to the sauce bottle waiting, one step after another.
inline bool makeSandwichUpToTheSauce(engine::testing::Driver& d) {
  d.seconds(2.2f);
  if (layer<S>(d)->stepNumber() != S::SliceKnifeWaiting) return false;
  drag(d, S::kSliceKnifeAt, {S::kSliceHitAt});
  d.seconds(4.2f);
  for (int cut = 0; cut < S::kCrusts; ++cut) {
    if (layer<S>(d)->stepNumber() != S::CrustKnifeWaiting) return false;
    drag(d, S::kCrustKnifeAt, {S::kCrustHitAt[cut]});
    d.seconds(0.8f);
  }
  d.seconds(2.2f);
  if (layer<S>(d)->stepNumber() != S::ButterKnifeWaiting) return false;
  rubAt(d, S::kButterKnifeAt, dishCentre(d), S::kKnifeFace, 123);
  d.seconds(3.4f);
  if (layer<S>(d)->stepNumber() != S::ChoiceWaiting) return false;
  d.tap(S::kChoiceAt[1]);
  d.seconds(2.8f);
  if (layer<S>(d)->stepNumber() != S::SpreadKnifeWaiting) return false;
  rubAt(d, S::kSpreadKnifeAt, dishCentre(d), S::kKnifeFace, 123);
  d.seconds(1.4f);
  if (layer<S>(d)->stepNumber() != S::TopSliceWaiting) return false;
  d.tap({512.0f, 400.0f});
  d.seconds(2.2f);
  return layer<S>(d)->stepNumber() == S::SauceWaiting;
}

// From the build to the finish burst.
inline bool makeSandwich(engine::testing::Driver& d) {
  if (!makeSandwichUpToTheSauce(d)) return false;
  rubAt(d, S::kSauceAt, dishCentre(d), S::kSauceFace, 123);
  d.seconds(0.7f);
  return true;
}

}  // namespace level3
