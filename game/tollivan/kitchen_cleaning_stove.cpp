// The stove's repair, its touch-moved work, its stage ends and its releases: the towel on the
// stove, the cracked pipe, the screwdriver, the towel on the burner and the holes' remover.
#include <initializer_list>
#include <utility>

#include "tollivan/TollivanNames.h"
#include "tollivan/kitchen_cleaning.h"
#include "tollivan/kitchen_parts.h"

using namespace kitchen;
using common::SpotRub;
using K = kitchen_cleaning;

// ---- the parts of its stage ends ----

K::ThumbLeaves K::stoveTowelLeaves() const {
  return {towel_in_use, kStoveTowel, kTowelParked, towel_thumb, {1500.0f, 205.2f}};
}

// The plate back on the stove 3 s after a stage's end, with the next tools onto it.
std::vector<common::NodeMove> K::stovePlateBackWith(
    std::initializer_list<std::pair<engine::Node*, Vec2>> tools) {
  std::vector<common::NodeMove> in{{{tool_plate}, common::plateIn(kStovePlate), 3.0f}};
  for (const auto& [tool, at] : tools) in.push_back({{tool}, common::ontoPlate(at), 3.0f});
  return in;
}

// ---- work and ends ----

void K::wipeStove(Vec2) {
  if (wipeWithTowel({stove_dirts.data() + 1, kStoveDirts}, 0.075f, stove_wiped) == kStoveDirts)
    endStoveWipe();
}

// The towel rubs spots down, spot by spot; each finished one counts, sparkles and pauses the loop.
int K::wipeWithTowel(Sprites spots, float share, int& counter) {
  common::forEachRubbed(
      common::rubSpots(towel_in_use, spots, SpotRub{-1, share}, bar_.bar()),
      [this](size_t) { stove_towel_.loop().resume(); },
      [this, spots, &counter](size_t k) {
        ++counter;
        stove_towel_.loop().pause();
        finishSpot("okicon.plist", spots[k]->getPosition(), 1.0f);
      });
  return counter;
}

void K::endStoveWipe() {
  pathHintAfter({848.23f, 297.6f}, {852.73f, 106.8f}, 4.0f);
  endStage({.next = PipeWaits,
            .state = &stove_state,
            .writes = {{&stove_wiped, kStoveWiped}},
            .marks = {{Sprites{stove_dirts}.subspan(1, kStoveDirts), kWipedClean}},
            .loop = &stove_towel_.loop(),
            .out = thumbToolLeaves(stoveTowelLeaves()),
            .own = [this] { plateShownBarFull(); },
            .in = stovePlateBackWith({{crack_pipe_thumb, {897.80f, 127.2f}}}),
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

void K::carryPipe(Vec2) {
  crack_pipe->setLocalZOrder(10);
  if (!hits(crack_pipe, kPipeDropPoints[0]) && !hits(crack_pipe, kPipeDropPoints[1])) return;
  // The cracked pipe back on the plate as its thumb; the plate leaves with it and the new pipes
  // are offered.
  endStage({.next = PipeChoiceWaits,
            .state = &stove_state,
            .hide = {crack_pipe},
            .out = {{{tool_plate}, common::plateOut(kPlateParked), 1.0f},
                    {{crack_pipe_thumb}, common::plateSlide({1500.0f, 127.2f}, 0.5f), 1.0f}},
            .own =
                [this] {
                  crack_pipe_thumb->setVisible(true);
                  finishSpot("Back_Level_Button.plist", crack_pipe_thumb->getPosition(), 1.0f);
                },
            .later = {{ENGINE_SEL(K::select_pipe_popup_open), 1.5f}}});
}

void K::screwPipe(Vec2) {
  tool_tip->setScale(0.7f);
  if (!meets(tool_tip, stove_plug)) return;
  swayHint({457.01f, 78.0f}, {440.79f, 76.8f}, 4.5f);
  screwdriver_.loop().resume();
  screwdriver_in_use->setPosition({720.23f, 94.8f});
  stove_plug->runAction(sequence(animate(common::frameAnimation({"plug_1.png", "plug_2.png", "plug_3.png"}, 1.0f)),
                                 call([this] { screwdriver_.loop().stop(); })));
  screwdriver_in_use->runAction(repeat(
      animate(common::frameAnimation({"screw_driver_1_use.png", "screw_driver_2_use.png"}, 0.25f)), 6));
  // Once the screwing is over the screwdriver leaves the plate, the plate shown and off with it.
  endStage({.next = KnobBackWaits,
            .state = &stove_state,
            .out = {{{tool_plate}, plateShownThenOut(kPlateParked), 3.0f},
                    {{screwdriver_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 129.6f}), 3.5f},
                    {{screwdriver_in_use},
                     common::toolOffPlate(kScrewdriverOnPlate, {1500.0f, 147.6f}),
                     3.0f}},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 3.1f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}});
}

void K::wipeBurner(Vec2) {
  if (wipeWithTowel({burner_dusts.data() + 1, kBurnerDusts}, 0.17f, burner_wiped) ==
      kBurnerDusts)
    endBurnerWipe();
}

void K::endBurnerWipe() {
  endStage({.next = RemoverWaits,
            .state = &stove_state,
            .writes = {{&burner_wiped, kBurnerWiped}},
            .marks = {{Sprites{burner_dusts}.subspan(1, kBurnerDusts), kWipedClean}},
            .loop = &stove_towel_.loop(),
            .out = thumbToolLeaves(stoveTowelLeaves()),
            .own =
                [this] {
                  plateShownBarFull();
                  remover_thumb->setLocalZOrder(7);
                  remover_in_use->setLocalZOrder(7);
                  barComes(3.0f);
                },
            .in = stovePlateBackWith({{remover_thumb, {901.41f, 128.4f}},
                                      {remover_in_use, kRemoverOnPlate}}),
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

void K::cleanHoles(Vec2) {
  tool_tip->setScale(0.6f);
  // Hole by hole: a clean one stops its ring and pauses the loop before the next is tested.
  common::forEachRubbed(
      common::rubSpots(tool_tip, {burner_hole_dusts.data() + 1, kBurnerHoles}, kBurnerRub,
                       bar_.bar()),
      [this](size_t) {
        remover_.loop().resume();
        remover_particle->setVisible(true);
      },
      [this](size_t k) {
        remover_particle->setVisible(false);
        ++holes_cleaned;
        burner_rings[k + 1]->stopAllActions();
        burner_rings[k + 1]->setVisible(false);
        remover_.loop().pause();
        finishSpot("okicon.plist", burner_hole_dusts[k + 1]->getPosition(), 1.0f);
      });
  if (holes_cleaned == kBurnerHoles) endHoles();
}

// The last stove stage: the remover leaves and the burner's close-up shrinks back into the stove.
void K::endHoles() {
  const Vec2 back = burner_hit->getPosition();
  endStage({.next = StoveDone,
            .state = &stove_state,
            .writes = {{&holes_cleaned, kHolesCleaned}},
            .marks = {{Sprites{burner_hole_dusts}.subspan(1, kBurnerHoles), kWipedClean}},
            .hide = {remover_particle},
            .loop = &remover_.loop(),
            .out = thumbToolLeaves({remover_in_use, kRemoverOnPlate, {1500.0f, 146.4f},
                                    remover_thumb, {1500.0f, 128.4f}}),
            .own = [this] { plateShownBarFull(); },
            .in = {{{dim_bg}, hide(), 2.5f},
                   {{pipe_panel},
                    spawn(moveTo(1.0f, back), scaleTo(1.0f, 0.0f),
                          call([] { playOnce("close_popup_2.mp3"); })),
                    2.5f},
                   {{burner}, spawn(moveTo(1.0f, back), scaleTo(1.0f, 0.0f)), 2.5f}},
            .later = {{ENGINE_SEL(K::stove_popup_close), 4.0f}}});
}
