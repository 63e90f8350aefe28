// The stage-end table: each row's event found in order and timed from the touch before it.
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

  const playtest::StageEnd late[] = {{"first", "sound", "\"done.mp3\"", 1.0}};
  // The sound comes two seconds after the tap went down, 1.983 s after it came up a frame later.
  EXPECT_NONFATAL_FAILURE(playtest::expectStageEnds(d, late), "stage \"first\" ended 1.98");
  const playtest::StageEnd third[] = {rows[0], rows[1], {"third", "sound", "\"done.mp3\"", 2.0}};
  EXPECT_NONFATAL_FAILURE(playtest::expectStageEnds(d, third), "stage \"third\": no sound event");
}

}  // namespace
