// The stage-end table: each row's event found in order and timed from the touch before it.
#include "common/Actions.h"
#include "common/Listeners.h"
#include "game/common/StageEnds.h"

#include <gtest/gtest-spi.h>

#include "game/common/LayerFixture.h"

namespace {

using commontest::LayerTest;
using StageEndsTest = LayerTest;

// A touch anywhere plays "done.mp3" 2 s later.
void playDoneTwoSecondsAfterATouch(engine::Layer* layer) {
  common::listenTouches(layer, true, [layer](engine::Vec2) {
    layer->runAction(common::delayed(
        2.0f, engine::actions::call([] { engine::AudioEngine::play2d("done.mp3"); })));
  });
}

TEST_F(StageEndsTest, TimesEachEndFromTheTouchBeforeIt) {
  playDoneTwoSecondsAfterATouch(layer);
  d.clearEvents();
  d.seconds(1);
  d.tap({500, 400});
  d.seconds(2.5f);
  d.tap({500, 400});
  d.seconds(3);
  const playtest::StageEnd rows[] = {{"first", "sound", "\"done.mp3\"", 2.0},
                                     {"second", "sound", "\"done.mp3\"", 2.0}};
  playtest::expectStageEnds(d, rows);

  // Timed from the tap's lift, a frame after its press.
  const playtest::StageEnd late[] = {{"first", "sound", "\"done.mp3\"", 1.0}};
  EXPECT_NONFATAL_FAILURE(playtest::expectStageEnds(d, late), "ended 1.98");
  const playtest::StageEnd third[] = {rows[0], rows[1], {"third", "sound", "\"done.mp3\"", 2.0}};
  EXPECT_NONFATAL_FAILURE(playtest::expectStageEnds(d, third), "stage \"third\": no sound event");
}

// A row with a list of texts takes the first event that holds any of them.
TEST_F(StageEndsTest, ARowOfSeveralTextsTakesAnyOfThem) {
  d.clearEvents();
  d.tap({500, 400});
  d.seconds(0.5f);
  engine::AudioEngine::play2d("other.mp3");
  d.seconds(0.5f);
  engine::AudioEngine::play2d("great.mp3");
  d.seconds(0.5f);
  engine::AudioEngine::play2d("fine.mp3");
  static constexpr const char* kPraise[] = {"\"fine.mp3\"", "\"great.mp3\""};
  const playtest::StageEnd rows[] = {{"first praise", "sound", "play", 1.0, kPraise},
                                     {"second praise", "sound", "play", 1.5, kPraise}};
  playtest::expectStageEnds(d, rows);

  const playtest::StageEnd early[] = {{"praise", "sound", "play", 0.5, kPraise}};
  EXPECT_NONFATAL_FAILURE(playtest::expectStageEnds(d, early), "ended 1.01");
  const playtest::StageEnd third[] = {rows[0], rows[1], {"third", "sound", "play", 2.0, kPraise}};
  EXPECT_NONFATAL_FAILURE(playtest::expectStageEnds(d, third), "stage \"third\": no sound event");
}

}  // namespace
