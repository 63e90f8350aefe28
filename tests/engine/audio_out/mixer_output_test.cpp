// The mixer output heard through SDL's file-writing audio driver.
#include "engine/mixer_output.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio_out/cue_synth.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/support/disk_audio.h"
#include "engine/support/temp_dir.h"

using engine::AudioEngine;
using engine::MixerOutput;

namespace {

using enginetest::DiskAudio;
constexpr size_t kRate = DiskAudio::kRate;
constexpr size_t kMargin = DiskAudio::kMargin;

class MixerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioEngine::reset();
    engine::EventStream::instance().reset();
    engine::AssetCatalogue::instance().reset();
    engine::FileUtils::instance().setSearchPaths({dir.path()});
    // The two 30 s entries are long enough to count as music and go to the music stream; the short
    // ones play on channels.
    dir.write("catalogue/s.tsv",
              "sound\tTap.mp3\t0.5\nsound\tRub.mp3\t0.4\nsound\tHum.mp3\t0.5\nsound\tLong.mp3\t3\n"
              "sound\tBGM.mp3\t30\nsound\tTheme.wav\t30\n");
    engine::AssetCatalogue::instance().load(dir.path() + "catalogue");
    audio = std::make_unique<DiskAudio>(dir.path() + "out.raw");
    output = audio->output();
    // A fatal failure here keeps the test body from running, so the tests can use the output
    // without checking it for null.
    ASSERT_TRUE(output) << audio->error();
  }
  void TearDown() override {
    audio.reset();
    AudioEngine::reset();
    engine::AssetCatalogue::instance().reset();
    engine::FileUtils::instance().reset();
  }
  // The first and last frames louder than a whisper.
  static std::pair<size_t, size_t> soundingSpan(const std::vector<int16_t>& s) {
    // Starting with first at the end and last at zero means that silence gives first > last, which
    // a caller can detect, as the effect test does with its ASSERT_LT.
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      if (std::abs(int(s[i])) <= 8) continue;
      // Halving turns a value index into a frame index: values 10 and 11 both belong to frame 5.
      first = std::min(first, i / 2);
      last = i / 2;
    }
    return {first, last};
  }

  // Declared before the audio, so it is destroyed after it and the directory outlives the object
  // writing into it.
  enginetest::TempDir dir;
  std::unique_ptr<DiskAudio> audio;
  MixerOutput* output = nullptr;
};

TEST_F(MixerOutputTest, AnEffectSoundsForAboutItsLength) {
  AudioEngine::play2d("Tap.mp3");
  // Twice the length of the sound, so that its end is in the recording as well.
  audio->waitFor(1.0);
  const auto samples = audio->heard();
  const auto [first, last] = soundingSpan(samples);
  ASSERT_LT(first, last);
  // The tolerance leaves room for the quiet edges, which fall under the threshold and shorten the
  // measured span a little.
  EXPECT_NEAR(double(last - first) / kRate, 0.5, 0.03);
}

using Heard = std::vector<std::string>;

TEST_F(MixerOutputTest, PauseAllSilencesEverySoundAndResumeAllBringsThemBack) {
  AudioEngine::play2d("Rub.mp3", true);
  AudioEngine::play2d("BGM.mp3", true, 0.6f);  // on the music stream
  // Each step listens for its number of seconds and then runs its action, so an action shows in
  // the next step's word. The last step has nothing left to do and passes nullptr.
  EXPECT_EQ(audio->listen({{0.3, AudioEngine::pauseAll}, {0.3, AudioEngine::resumeAll}, {0.3, nullptr}}),
            (Heard{"heard", "silent", "heard"}));
}

TEST_F(MixerOutputTest, StopAllAndStopSilenceWhatSoundsAndALoopSoundsOverItsJoinsUntilThen) {
  AudioEngine::play2d("Rub.mp3", true);
  AudioEngine::play2d("Long.mp3");
  AudioEngine::play2d("BGM.mp3", true, 0.6f);
  int rub = 0;
  EXPECT_EQ(audio->listen({{0.3, AudioEngine::stopAll},
                           {0.3, [&] { rub = AudioEngine::play2d("Rub.mp3", true); }},
                           {1.5, [&] { AudioEngine::stop(rub); }},  // nearly four times round
                           {0.3, nullptr}}),
            (Heard{"heard", "silent", "heard", "silent"}));
}

TEST_F(MixerOutputTest, MinimisingHoldsEverySoundAndRestoringKeepsTheStatesPauses) {
  const int rub = AudioEngine::play2d("Rub.mp3", true);
  const int hum = AudioEngine::play2d("Hum.mp3", true);
  AudioEngine::pause(hum);
  const auto minimise = [&] {
    output->suspend();
    // The state engine goes on accepting changes while the output is suspended. This pair leaves
    // the hum paused, and neither call may let sound through before the restore.
    AudioEngine::resume(hum);  // told while minimised: heard from the restore on
    AudioEngine::pause(hum);
  };
  EXPECT_EQ(audio->listen({{0.3, minimise},
                           {0.3, [&] { output->restore(); }},
                           {0.3, [&] { AudioEngine::stop(rub); }},  // what is left is the paused hum
                           {0.3, nullptr}}),
            (Heard{"heard", "silent", "heard", "silent"}));
}

// Real.wav is in no catalogue (a channel plays it); Theme.wav is listed at music length (the music
// stream plays it).
TEST_F(MixerOutputTest, RealWavFilesPlayTheirOwnSamplesAsEffectsAndAsMusic) {
  std::vector<int16_t> recording;
  for (int n = 0; n < 4410; ++n) {  // 0.1 s, never 0, so that its start is found
    // The first channel stays within 1000 to 2999 and the second within -2999 to -1000, so swapped
    // or blended channels could not match.
    recording.push_back(int16_t(1000 + (n * 37) % 2000));
    recording.push_back(int16_t(-1000 - (n * 53) % 2000));
  }
  const auto wav = engine::audio_out::wavFile(recording, int(kRate));
  const std::vector<std::string> names = {"Real.wav", "Theme.wav"};
  for (const std::string& name : names) dir.write("sounds/" + name, std::string(wav.begin(), wav.end()));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The old recorder has to go before the next is built: make_unique in the assignment would
    // construct the new one while the old was still open.
    audio.reset();
    audio = std::make_unique<DiskAudio>(dir.path() + name + ".raw");
    ASSERT_TRUE(audio->output()) << audio->error();
    AudioEngine::play2d(name);
    audio->waitFor(0.4);
    const auto samples = audio->heard();
    const auto start = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    // std::equal below reads as many values as the recording holds, starting here, so this must be
    // fatal if too few remain.
    ASSERT_GE(samples.end() - start, std::ptrdiff_t(recording.size()));
    // Exact equality, not a tolerance: at the default volume the samples must come through without
    // scaling or resampling.
    EXPECT_TRUE(std::equal(recording.begin(), recording.end(), start));
    const auto after = start + std::ptrdiff_t(recording.size());
    // Silence up to the end shows that the file played once and was not followed by a synthesised
    // cue.
    EXPECT_TRUE(std::all_of(after, samples.end(), [](int16_t s) { return s == 0; }));
  }
}

TEST_F(MixerOutputTest, AFileThatDoesNotDecodeIsLoggedAndItsCatalogueCuePlaysInstead) {
  dir.write("sounds/Tap.mp3", "not a sound");
  AudioEngine::play2d("Tap.mp3");
  // Both plays start together, so the span stays near 0.5 s, and the single log entry shows that
  // the failed decoding is not repeated.
  AudioEngine::play2d("Tap.mp3");  // tried once
  audio->waitFor(1.0);
  const auto [first, last] = soundingSpan(audio->heard());
  EXPECT_NEAR(double(last - first) / kRate, 0.5, 0.03);
  const auto logged = engine::EventStream::instance().find("log");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].text.find("audio: cannot decode"), std::string::npos) << logged[0].text;
}

TEST_F(MixerOutputTest, SoundsAreKeptWithinTheBudgetUnlessTheyArePlaying) {
  // Sizes are in bytes, four a frame: two channels of 16 bits. At 44100 frames a second, for
  // instance, Tap would take 88200 and Long 529200.
  const size_t tap = DiskAudio::frames(0.5) * 4, longOne = DiskAudio::frames(3.0) * 4;
  const size_t rubLoop = DiskAudio::frames(0.4) * 4;
  output->setBudget(100000);
  AudioEngine::preload("Tap.mp3");
  EXPECT_EQ(output->keptBytes(), tap);
  AudioEngine::preload("Long.mp3");  // alone over the budget: made anyway, Tap let go
  EXPECT_EQ(output->keptBytes(), longOne);
  AudioEngine::play2d("Rub.mp3", true);
  // Long was kept but idle, so it is dropped to make room for the loop.
  EXPECT_EQ(output->keptBytes(), rubLoop);
  AudioEngine::preload("Tap.mp3");  // the playing loop stays
  // Being in use protects the loop from removal, and the newly made sound is kept too, even where
  // the two together exceed the budget.
  EXPECT_EQ(output->keptBytes(), rubLoop + tap);
}

}  // namespace
