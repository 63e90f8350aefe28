#pragma once
// The audio engine. No sound device is needed: it keeps the state of every id and reports every
// call to the event stream. Ids start at 1 and are never reused; unknown or stale ids (0 included)
// do nothing. A sound that is not looped ends after its length (from the asset catalogue).
// What is heard is an output's business (see AudioOutput); without one, all stays silent.
#include <string>

namespace engine {

// Where sound is heard. The engine's state decides; an attached output is told each change the
// state makes, after it makes it, and follows. Ids are the state's; an id that the state ignores
// (unknown, stale, or not in the right state) is never passed on.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(int id, const std::string& file, bool loop, float volume) = 0;
  virtual void stop(int id) = 0;
  // A non-looped sound reached its length in the state: whatever is still sounding may finish.
  virtual void ended(int id) = 0;
  virtual void pause(int id) = 0;   // pause-all comes as one pause per playing sound
  virtual void resume(int id) = 0;  // resume-all as one resume per paused sound
  virtual void setVolume(int id, float volume) = 0;
  virtual void stopAll() = 0;  // every sound, the simple player's effects and music too
  virtual void preload(const std::string& file) = 0;
  virtual void uncacheAll() = 0;
  // The simple effect player: effects without ids, and a background music of its own.
  virtual void playEffect(const std::string& file, bool loop, float gain) = 0;
  virtual void stopEffects() = 0;
  virtual void playMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
};

class AudioEngine {
 public:
  enum class State { NONE, PLAYING, PAUSED, STOPPED };
  static constexpr int INVALID_AUDIO_ID = -1;

  static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
  static void stop(int id);
  static void pause(int id);
  static void resume(int id);
  static void stopAll();    // the background music too
  static void pauseAll();
  static void resumeAll();  // every paused sound, also those paused one by one
  // True for a playing or paused looping sound; false for an unknown or stopped id.
  static bool isLoop(int id);
  static State getState(int id);
  static float getVolume(int id);
  static void setVolume(int id, float volume);
  static float getDuration(const std::string& file);  // seconds; 0 when unknown
  static void preload(const std::string& file);
  static void uncacheAll();

  // Advances play positions; non-looped sounds end after their length. The director calls it once
  // per unpaused frame with the frame interval (a paused director freezes every sound's position).
  static void update(float dt);
  static int playingCount();
  static void reset();  // process reset: no sounds, ids start at 1 again

  // The output that follows the state (nullptr: silent, the default). It stays attached over a
  // process reset, which stops everything it plays; the caller keeps it alive while attached.
  static void setOutput(AudioOutput* output);
  static AudioOutput* output();
};

// The simple effect player of the title screen. Traced as "effect play \"FILE\"" (also
// "effect stop-all", "effect preload \"FILE\"", "effect music \"FILE\" loop=0|1", "effect music-stop").
class SimpleAudio {
 public:
  static unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                             float pan = 0.0f, float gain = 1.0f);
  static void stopAllEffects();
  static void preloadEffect(const std::string& file);
  static void playBackgroundMusic(const std::string& file, bool loop = true);
  static void stopBackgroundMusic();
};

}  // namespace engine
