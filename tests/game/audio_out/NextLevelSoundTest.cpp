// The Next button's scene change heard through the mixer output on SDL's file-writing driver.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "common/SceneFrame.h"
#include "engine/support/disk_audio.h"
#include "engine/support/temp_dir.h"
#include "game/common/ActivityPlay.h"
#include "school/Bus_View.h"
#include "shell/Loading_ADHome.h"

namespace {

using enginetest::DiskAudio;

struct NextLevelSoundTest : playtest::ActivityPlay<Bus_View> {
  enginetest::TempDir dir;
};

TEST_F(NextLevelSoundTest, WhatTheActivityWasPlayingFallsSilentOnTheNextButtonsSceneChange) {
  open();
  d.seconds(2.0f);  // past the activity's opening sounds
  DiskAudio audio(dir.path() + "out.raw");
  ASSERT_TRUE(audio.output()) << audio.error();
  engine::AudioEngine::play2d("ointment_rubbingk.mp3", true);  // a rub loop, held as a wiping step holds it
  engine::AudioEngine::play2d("cheerk.mp3");                   // and a 3 s cheer
  const auto nextButton = [&] {
    common::runNextLevelChain(common::frames::kSchool.next, common::NextLevel{}, nullptr);
    const auto arrived = [&] {
      return dynamic_cast<Loading_ADHome*>(d.layer()) && !engine::Director::instance().isInTransition();
    };
    ASSERT_TRUE(d.runUntil(arrived, 5.0f));
    engine::AudioEngine::stop(soundbg);  // the next scene's music, the one sound meant to go on
  };
  const std::vector<std::string> heard = audio.listen({{0.3, nextButton}, {0.4, nullptr}, {0.4, nullptr}});
  EXPECT_EQ(heard.at(0), "heard");
  EXPECT_EQ(heard.at(2), "silent");  // by then the chain's own click (0.3 s) is over
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
}

}  // namespace
