// The Next button's scene change heard through the mixer output on SDL's file-writing driver.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "common/SceneFrame.h"
#include "engine/support/disk_audio.h"
#include "engine/support/temp_dir.h"
#include "game/school/BusPlay.h"
#include "shell/Loading_ADHome.h"

namespace {

using enginetest::DiskAudio;

struct NextLevelSoundTest : ::testing::Test {
  engine::testing::Driver d;
  bustest::AdHost host;
  bustest::BusPlay play{d};
  enginetest::TempDir dir;
};

TEST_F(NextLevelSoundTest, WhatTheActivityWasPlayingFallsSilentOnTheNextButtonsSceneChange) {
  play.open();
  d.seconds(2.0f);  // past the activity's opening sounds
  DiskAudio audio(dir.path() + "out.raw");
  ASSERT_TRUE(audio.output()) << audio.error();
  engine::AudioEngine::play2d("ointment_rubbingk.mp3", true);  // a rub loop, held as a wiping step holds it
  engine::AudioEngine::play2d("cheerk.mp3");                   // and a 3 s cheer
  const size_t changed = audio.waitFor(0.3);
  common::runNextLevelChain(common::NextLevel{}, nullptr);
  ASSERT_TRUE(d.runUntil([&] { return dynamic_cast<Loading_ADHome*>(d.layer()) && !engine::Director::instance().isInTransition(); }, 5.0f));
  engine::AudioEngine::stop(soundbg);  // the next scene's music, the one sound meant to go on
  const size_t end = audio.waitFor(0.8);
  const auto samples = audio.heard();
  EXPECT_TRUE(DiskAudio::soundsThroughout(samples, DiskAudio::kMargin, changed));
  // The chain's own click lasts 0.3 s.
  EXPECT_TRUE(DiskAudio::silentFrom(samples, changed + DiskAudio::frames(0.5), end));
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
}

}  // namespace
