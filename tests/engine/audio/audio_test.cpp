/*
 * Drives the audio engine by calling update with a fixed time step, so that seconds of sound pass
 * at once, and checks ids, states, traced events and the calls passed on to an output. The
 * engine's state is static and shared, so the fixture resets it around each test and loads a small
 * catalogue whose lengths decide when a sound ends. Calls are traced in the event stream even when
 * they change nothing, while an attached output hears of actual changes.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include "engine/assets.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/support/temp_dir.h"

using engine::AudioEngine;
using engine::EventStream;
using State = engine::AudioEngine::State;

namespace {

// One sixtieth of a second as a float, which rounds slightly upwards, so 90 steps come to 1.5 s
// and not just short of it.
constexpr float kFrame = 0.016666668f;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioEngine::reset();
    EventStream::instance().reset();
    engine::AssetCatalogue::instance().reset();
    engine::FileUtils::instance().setSearchPaths({dir.path()});
    dir.write("catalogue/s.tsv", "sound\tHorn.mp3\t1.5\nsound\tBGM.mp3\t30\n");
    engine::AssetCatalogue::instance().load(dir.path() + "catalogue");
  }
  void TearDown() override {
    AudioEngine::reset();
    engine::AssetCatalogue::instance().reset();
    engine::FileUtils::instance().reset();
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) AudioEngine::update(kFrame);
  }
  static std::vector<std::string> soundTexts() {
    std::vector<std::string> out;
    for (const auto& e : EventStream::instance().find("sound")) out.push_back(e.text);
    return out;
  }
  enginetest::TempDir dir;
};

TEST_F(AudioTest, IdsStartAtOneAndAreNeverReused) {
  const int a = AudioEngine::play2d("Horn.mp3");
  AudioEngine::stop(a);
  const int b = AudioEngine::play2d("Horn.mp3");
  AudioEngine::stopAll();
  // Stopping leaves the id counter alone, so the second sound got 2; the reset sets the counter
  // back to 1.
  AudioEngine::reset();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(AudioEngine::play2d("Horn.mp3"), 1);  // a new process starts over
}

TEST_F(AudioTest, EveryCallIsTraced) {
  const int id = AudioEngine::play2d("BGM.mp3", true, 0.6f);
  AudioEngine::pause(id);
  AudioEngine::resume(id);
  AudioEngine::stop(id);
  // The sound has already been stopped, yet this call and the two after it still leave their lines
  // in the trace.
  AudioEngine::pauseAll();
  AudioEngine::resumeAll();
  AudioEngine::stopAll();
  AudioEngine::preload("Horn.mp3");
  AudioEngine::play2d("Horn.mp3");
  // Effects are traced under a kind of their own, so this one is absent from the sound list and is
  // looked up separately.
  engine::SimpleAudio::playEffect("Horn.mp3", false, 1.0f, 0.0f, 1.0f);

  EXPECT_EQ(soundTexts(), (std::vector<std::string>{
                              R"(play 1 "BGM.mp3" loop=1 vol=0.6)", "pause 1", "resume 1", "stop 1",
                              "pause-all", "resume-all", "stop-all", R"(preload "Horn.mp3")",
                              R"(play 2 "Horn.mp3" loop=0 vol=1)"}));
  EXPECT_EQ(EventStream::instance().find("effect").at(0).text, R"(play "Horn.mp3")");
}

TEST_F(AudioTest, UnknownAndStaleIdsDoNothing) {
  const int live = AudioEngine::play2d("BGM.mp3", true);
  const int stale = AudioEngine::play2d("Horn.mp3");
  AudioEngine::stop(stale);
  // Ids begin at 1, so 0 and -1 are never handed out; 99 has not been reached, and the stale id
  // belongs to a stopped sound. None of the calls may disturb the live one.
  for (int id : {0, -1, stale, 99}) {
    AudioEngine::stop(id);
    AudioEngine::pause(id);
    AudioEngine::resume(id);
    AudioEngine::setVolume(id, 0.1f);
    EXPECT_FALSE(AudioEngine::isLoop(id)) << id;
  }
  EXPECT_EQ(AudioEngine::getState(live), State::PLAYING);
  // A stopped id is still remembered as STOPPED, while an id that was never given out answers
  // NONE.
  EXPECT_EQ(AudioEngine::getState(stale), State::STOPPED);
  EXPECT_EQ(AudioEngine::getState(0), State::NONE);
  EXPECT_EQ(AudioEngine::getState(99), State::NONE);
  EXPECT_EQ(AudioEngine::playingCount(), 1);
}

TEST_F(AudioTest, IsLoopHoldsOnlyForAPlayingOrPausedLoopingSound) {
  const int music = AudioEngine::play2d("BGM.mp3", true, 0.6f);
  const int once = AudioEngine::play2d("Horn.mp3");
  EXPECT_TRUE(AudioEngine::isLoop(music));
  EXPECT_FALSE(AudioEngine::isLoop(once));
  AudioEngine::pause(music);
  EXPECT_TRUE(AudioEngine::isLoop(music));
  // 60 * 40 frames are 40 s, longer than the 30 s listed for the music, so a sound that ended at
  // its length would be gone after either stretch.
  frames(60 * 40);  // a paused loop stays; a looping one never ends by itself
  AudioEngine::resume(music);
  frames(60 * 40);
  EXPECT_TRUE(AudioEngine::isLoop(music));
  AudioEngine::stopAll();  // the background music goes too
  EXPECT_FALSE(AudioEngine::isLoop(music));
  EXPECT_EQ(AudioEngine::getState(music), State::STOPPED);
}

TEST_F(AudioTest, ASoundThatIsNotLoopedEndsAfterItsCatalogueLength) {
  const int id = AudioEngine::play2d("Horn.mp3");  // 1.5 s = 90 frames
  // 89 frames reach about 1.483 s, still inside the sound; the 90th brings it to 1.5 s and ends
  // it.
  frames(89);
  EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
  frames(1);
  EXPECT_EQ(AudioEngine::getState(id), State::STOPPED);
  EXPECT_EQ(AudioEngine::getDuration("Horn.mp3"), 1.5f);
}

TEST_F(AudioTest, APausedSoundKeepsItsPlaceUntilResumed) {
  const int id = AudioEngine::play2d("Horn.mp3");
  frames(45);
  AudioEngine::pause(id);
  // Ten seconds pass while paused and count for nothing. The 45 frames before and the 44 after
  // make 89, so the sound is one frame short of its end until the last step.
  frames(600);
  EXPECT_EQ(AudioEngine::getState(id), State::PAUSED);
  AudioEngine::resume(id);
  frames(44);
  EXPECT_EQ(AudioEngine::getState(id), State::PLAYING);
  frames(1);
  EXPECT_EQ(AudioEngine::getState(id), State::STOPPED);
}

TEST_F(AudioTest, ResumeAllResumesSoundsPausedOneByOneToo) {
  const int a = AudioEngine::play2d("BGM.mp3", true);
  const int b = AudioEngine::play2d("BGM.mp3", true);
  const int c = AudioEngine::play2d("BGM.mp3", true);
  AudioEngine::pause(a);
  // One sound is already paused by id when this pauses the rest. The engine keeps no record of
  // which pause came from where, so resumeAll brings back all three.
  AudioEngine::pauseAll();
  EXPECT_EQ(AudioEngine::playingCount(), 0);
  AudioEngine::resumeAll();
  for (int id : {a, b, c}) EXPECT_EQ(AudioEngine::getState(id), State::PLAYING) << id;
}

TEST_F(AudioTest, ASoundNamedNowhereIsAMissingAssetAndEndsAtOnce) {
  const int id = AudioEngine::play2d("Nowhere.mp3");
  AudioEngine::play2d("Nowhere.mp3");
  // A play that finds no sound still returns a valid id, and callers need no special case. Having
  // no length, the sound is STOPPED after the first update. The second play of the same name adds
  // no further report.
  EXPECT_GE(id, 1);
  EXPECT_EQ(EventStream::instance().count("asset", R"(missing "Nowhere.mp3")"), 1u);
  frames(1);
  EXPECT_EQ(AudioEngine::getState(id), State::STOPPED);
}

// Writes down what an output is told, one line a call.
class RecordingOutput final : public engine::AudioOutput {
 public:
  std::vector<std::string> told;
  void play(int id, const std::string& file, bool loop, float volume) override {
    // std::to_string prints a float with six decimals, which is why the expected lines read
    // 0.500000 and not 0.5.
    told.push_back("play " + std::to_string(id) + " " + file + (loop ? " loop " : " ") + std::to_string(volume));
  }
  void stop(int id) override { told.push_back("stop " + std::to_string(id)); }
  // Told when a sound runs out by itself, as distinct from stop, which follows a request.
  void ended(int id) override { told.push_back("ended " + std::to_string(id)); }
  void pause(int id) override { told.push_back("pause " + std::to_string(id)); }
  void resume(int id) override { told.push_back("resume " + std::to_string(id)); }
  void setVolume(int id, float volume) override {
    told.push_back("volume " + std::to_string(id) + " " + std::to_string(volume));
  }
  void stopAll() override { told.push_back("stop-all"); }
  void preload(const std::string& file) override { told.push_back("preload " + file); }
  void uncacheAll() override { told.push_back("uncache"); }
  void playEffect(const std::string& file, bool loop, float gain) override { told.push_back("effect " + file); }
  void stopEffects() override { told.push_back("stop-effects"); }
  void playMusic(const std::string& file, bool loop) override { told.push_back("music " + file); }
  void stopMusic() override { told.push_back("stop-music"); }
};

// The second pause of the music, the resume of 99, the volume for id 0 and the stop of the
// finished horn must leave no line. pauseAll and resumeAll arrive as one line per sound affected,
// while stopAll arrives as a single call.
TEST_F(AudioTest, AnAttachedOutputIsToldEachChangeTheStateMakesAndNothingElse) {
  RecordingOutput out;
  AudioEngine::setOutput(&out);
  const int music = AudioEngine::play2d("BGM.mp3", true, 0.5f);
  const int horn = AudioEngine::play2d("Horn.mp3");
  AudioEngine::pause(music);
  AudioEngine::pause(music);  // already paused
  AudioEngine::resume(99);
  // The music is already paused, so the output hears just "pause 2"; resumeAll then resumes both,
  // giving "resume 1" and "resume 2".
  AudioEngine::pauseAll();  // the horn alone is playing
  AudioEngine::resumeAll();
  AudioEngine::setVolume(music, 0.25f);
  AudioEngine::setVolume(0, 1.0f);
  frames(90);  // the horn's 1.5 s
  AudioEngine::stop(horn);  // stale by now
  AudioEngine::preload("Horn.mp3");
  AudioEngine::stopAll();
  AudioEngine::reset();  // a process reset stops what was playing, the output still attached
  AudioEngine::play2d("Horn.mp3");
  // The engine holds a plain pointer to a local object, so it must be detached before the test
  // returns; the fixture's reset would otherwise call into a destroyed output. The play after this
  // shows that nothing more is told.
  AudioEngine::setOutput(nullptr);
  AudioEngine::play2d("Horn.mp3");

  EXPECT_EQ(out.told, (std::vector<std::string>{
                          "play 1 BGM.mp3 loop 0.500000", "play 2 Horn.mp3 1.000000", "pause 1", "pause 2",
                          "resume 1", "resume 2", "volume 1 0.250000", "ended 2", "preload Horn.mp3",
                          "stop-all", "stop-all", "play 1 Horn.mp3 1.000000"}));
}

}  // namespace
