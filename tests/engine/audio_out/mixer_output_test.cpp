// The mixer output on SDL's file-writing audio driver: what would be heard is read back from the
// file. The driver writes in real time, so each test waits for an amount of written sound, not for
// a time, and judges spans a tenth of a second away from where a change was asked.
#include "engine/mixer_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio_out/cue_synth.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/support/temp_dir.h"

using engine::AudioEngine;
using engine::MixerOutput;

namespace {

constexpr size_t kRate = MixerOutput::kRate;
constexpr size_t kMargin = kRate / 10;  // frames between a change asked for and where it is judged
constexpr size_t kWindow = kRate / 100;

size_t frames(double seconds) { return size_t(seconds * double(kRate)); }

class MixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioEngine::reset();
    engine::AssetCatalogue::instance().reset();
    engine::FileUtils::instance().setSearchPaths({dir.path()});
    dir.write("catalogue/s.tsv",
              "sound\tTap.mp3\t0.5\nsound\tRub.mp3\t0.4\nsound\tHum.mp3\t0.5\nsound\tLong.mp3\t3\n"
              "sound\tBGM.mp3\t30\n");
    engine::AssetCatalogue::instance().load(dir.path() + "catalogue");
    raw = dir.path() + "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    std::string error;
    output = MixerOutput::open(error);
    ASSERT_TRUE(output) << error;
  }
  void TearDown() override {
    output.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    AudioEngine::reset();
    engine::AssetCatalogue::instance().reset();
    engine::FileUtils::instance().reset();
  }

  size_t framesWritten() const {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(raw, ec);
    return ec ? 0 : size_t(bytes) / 4;
  }
  // Waits until this much more sound has been written; returns the frames written by then.
  size_t waitFor(double seconds) const {
    const size_t target = framesWritten() + frames(seconds);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (framesWritten() < target && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return framesWritten();
  }
  // Closes the device and reads back everything it played (16-bit stereo).
  std::vector<int16_t> heard() {
    output.reset();
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  static int peak(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
    int p = 0;
    for (size_t i = fromFrame * 2; i < std::min(toFrame * 2, s.size()); ++i) p = std::max(p, std::abs(int(s[i])));
    return p;
  }
  // Every 10 ms between the two frames has sound in it.
  static bool soundsThroughout(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
    for (size_t at = fromFrame; at + kWindow <= toFrame; at += kWindow)
      if (peak(s, at, at + kWindow) < 500) return false;
    return toFrame > fromFrame + kWindow;
  }
  static bool silentFrom(const std::vector<int16_t>& s, size_t fromFrame, size_t toFrame) {
    return toFrame > fromFrame && peak(s, fromFrame, toFrame) == 0;
  }
  // The first and last frames louder than a whisper.
  static std::pair<size_t, size_t> soundingSpan(const std::vector<int16_t>& s) {
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (std::abs(int(s[i])) <= 8) continue;
      first = std::min(first, i / 2);
      last = i / 2;
    }
    return {first, last};
  }

  enginetest::TempDir dir;
  std::string raw;
  std::unique_ptr<MixerOutput> output;
};

TEST_F(MixerOutputTest, AnEffectSoundsForAboutItsLength) {
  AudioEngine::play2d("Tap.mp3");
  waitFor(1.0);
  const auto samples = heard();
  const auto [first, last] = soundingSpan(samples);
  ASSERT_LT(first, last);
  EXPECT_NEAR(double(last - first) / kRate, 0.5, 0.03);
}

TEST_F(MixerOutputTest, PauseAllSilencesEverySoundAndResumeAllBringsThemBack) {
  AudioEngine::play2d("Rub.mp3", true);
  AudioEngine::play2d("BGM.mp3", true, 0.6f);  // on the music stream
  const size_t paused = waitFor(0.3);
  AudioEngine::pauseAll();
  const size_t resumed = waitFor(0.3);
  AudioEngine::resumeAll();
  const size_t end = waitFor(0.3);
  const auto samples = heard();
  EXPECT_TRUE(soundsThroughout(samples, kMargin, paused));
  EXPECT_TRUE(silentFrom(samples, paused + kMargin, resumed));
  EXPECT_TRUE(soundsThroughout(samples, resumed + kMargin, end));
}

TEST_F(MixerOutputTest, StopAllSilencesEffectsLoopsAndMusic) {
  AudioEngine::play2d("Rub.mp3", true);
  AudioEngine::play2d("Long.mp3");
  AudioEngine::play2d("BGM.mp3", true, 0.6f);
  const size_t stopped = waitFor(0.3);
  AudioEngine::stopAll();
  const size_t end = waitFor(0.3);
  const auto samples = heard();
  EXPECT_TRUE(soundsThroughout(samples, kMargin, stopped));
  EXPECT_TRUE(silentFrom(samples, stopped + kMargin, end));
}

TEST_F(MixerOutputTest, ALoopedSoundKeepsSoundingOverItsJoinsUntilStopped) {
  const int rub = AudioEngine::play2d("Rub.mp3", true);
  const size_t stopped = waitFor(1.5);  // nearly four times round
  AudioEngine::stop(rub);
  const size_t end = waitFor(0.3);
  const auto samples = heard();
  EXPECT_TRUE(soundsThroughout(samples, kMargin, stopped));
  EXPECT_TRUE(silentFrom(samples, stopped + kMargin, end));
}

TEST_F(MixerOutputTest, MinimisingHoldsEverySoundAndRestoringKeepsTheStatesPauses) {
  const int rub = AudioEngine::play2d("Rub.mp3", true);
  const int hum = AudioEngine::play2d("Hum.mp3", true);
  AudioEngine::pause(hum);
  const size_t minimised = waitFor(0.3);
  output->suspend();
  AudioEngine::resume(hum);  // told while minimised: heard from the restore on
  AudioEngine::pause(hum);
  const size_t restored = waitFor(0.3);
  output->restore();
  const size_t rubStopped = waitFor(0.3);
  AudioEngine::stop(rub);  // what is left is the paused hum: nothing
  const size_t end = waitFor(0.3);
  const auto samples = heard();
  EXPECT_TRUE(soundsThroughout(samples, kMargin, minimised));
  EXPECT_TRUE(silentFrom(samples, minimised + kMargin, restored));
  EXPECT_TRUE(soundsThroughout(samples, restored + kMargin, rubStopped));
  EXPECT_TRUE(silentFrom(samples, rubStopped + kMargin, end));
}

TEST_F(MixerOutputTest, ARealWavFilePlaysItsOwnSamples) {
  std::vector<int16_t> recording;
  for (int n = 0; n < 4410; ++n) {  // 0.1 s, never 0, so that its start is found
    recording.push_back(int16_t(1000 + (n * 37) % 2000));
    recording.push_back(int16_t(-1000 - (n * 53) % 2000));
  }
  const auto wav = engine::audio_out::wavFile(recording, int(kRate));
  dir.write("sounds/Real.wav", std::string(wav.begin(), wav.end()));
  AudioEngine::play2d("Real.wav");
  waitFor(0.4);
  const auto samples = heard();
  const auto start = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
  ASSERT_GE(samples.end() - start, std::ptrdiff_t(recording.size()));
  EXPECT_TRUE(std::equal(recording.begin(), recording.end(), start));
  EXPECT_TRUE(std::all_of(start + std::ptrdiff_t(recording.size()), samples.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(MixerOutputTest, SoundsAreKeptWithinTheBudgetUnlessTheyArePlaying) {
  const size_t tap = frames(0.5) * 4, longOne = frames(3.0) * 4, rubLoop = frames(0.4) * 4;
  output->setBudget(100000);
  AudioEngine::preload("Tap.mp3");
  EXPECT_EQ(output->keptBytes(), tap);
  AudioEngine::preload("Long.mp3");  // alone over the budget: made anyway, Tap let go
  EXPECT_EQ(output->keptBytes(), longOne);
  AudioEngine::play2d("Rub.mp3", true);
  EXPECT_EQ(output->keptBytes(), rubLoop);
  AudioEngine::preload("Tap.mp3");  // the playing loop stays
  EXPECT_EQ(output->keptBytes(), rubLoop + tap);
}

}  // namespace
