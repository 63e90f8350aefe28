/*
 * Tracks sounds as plain bookkeeping that update moves on by dt, and passes changes on to an
 * AudioOutput if one is attached. Nothing is read back from the output, so states, positions and
 * ends are the same with or without one. AudioEngine works on ids in the shared AudioState, while
 * SimpleAudio passes effects and music on without tracking them. Requests to play, stop, pause or
 * resume emit their event first or regardless of the outcome, even for an unknown id.
 */
#include "engine/audio.h"

#include <cmath>
#include <map>

#include "engine/assets.h"
#include "engine/events.h"
#include "events/trace_format.h"
#include "engine/files.h"

namespace engine {

namespace {

// A stored state is either PLAYING or PAUSED; getState works out STOPPED from the id of a sound
// that has left the map.
struct Sound {
  std::string file;
  bool loop = false;
  float volume = 1.0f;
  AudioEngine::State state = AudioEngine::State::PLAYING;
  double position = 0.0;  // seconds; double so that a length ends on the same frame every run
  double length = 0.0;
};

struct AudioState {
  // Only climbs until reset, so an id is not reused and getState can tell a finished sound from
  // one that was never played.
  int nextId = 1;
  std::map<int, Sound> sounds;  // live ones only: a stopped or ended sound leaves
  unsigned nextEffectId = 1;
};

AudioState& audio() {
  static AudioState state;
  return state;
}

// Null once a sound has ended or been stopped. The pointer stays valid while other sounds come and
// go, but not after its own entry is erased.
Sound* find(int id) {
  auto it = audio().sounds.find(id);
  return it == audio().sounds.end() ? nullptr : &it->second;
}

// Outside the state: an output stays attached over a process reset.
AudioOutput*& attachedOutput() {
  static AudioOutput* output = nullptr;
  return output;
}

// Tells the attached output, if any.
template <class Call>
void tell(Call call) {
  // The call runs at once and is not kept, which is why callers may capture their arguments by
  // reference.
  if (AudioOutput* out = attachedOutput()) call(*out);
}

void emitSound(const std::string& text) { EventStream::instance().emit("sound", text); }
void emitEffect(const std::string& text) { EventStream::instance().emit("effect", text); }

// The catalogue gives a sound's length, also where a real file plays it (the state reads no files).
// One that is in neither place is a missing asset; it still gets an id and simply ends at once.
double lengthOf(const std::string& file) {
  if (std::optional<float> seconds = AssetCatalogue::instance().soundLength(file)) return *seconds;
  if (!FileUtils::instance().isFileExist(file)) AssetCatalogue::instance().reportMissing(file);
  // A real file without a listing also gets 0, but no report. Unless it loops, such a sound ends
  // on the first update in which it is playing.
  return 0.0;
}

// `change` may alter the sound it is given but must not erase it, as that would break the loop
// over the map.
template <class Pred, class Change>
void forEach(Pred pred, Change change) {
  for (auto& [id, sound] : audio().sounds)
    if (pred(sound)) change(id, sound);
}

bool isPlaying(const Sound& s) { return s.state == AudioEngine::State::PLAYING; }
bool isPaused(const Sound& s) { return s.state == AudioEngine::State::PAUSED; }

void pauseSound(int id, Sound& s) {
  s.state = AudioEngine::State::PAUSED;
  tell([id](AudioOutput& out) { out.pause(id); });
}

void resumeSound(int id, Sound& s) {
  s.state = AudioEngine::State::PLAYING;
  tell([id](AudioOutput& out) { out.resume(id); });
}

}  // namespace

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
  const int id = audio().nextId++;
  Sound sound;
  sound.file = file;
  sound.loop = loop;
  sound.volume = volume;
  sound.length = lengthOf(file);
  audio().sounds.emplace(id, sound);
  tell([&](AudioOutput& out) { out.play(id, file, loop, volume); });
  emitSound("play " + std::to_string(id) + " " + EventStream::quote(file) +
            " loop=" + (loop ? "1" : "0") + " vol=" + traceNumber(volume));
  return id;
}

void AudioEngine::stop(int id) {
  emitSound("stop " + std::to_string(id));
  // erase returns 0 for an id that is not live, so the output hears of a stop only for a sound
  // still tracked.
  if (audio().sounds.erase(id)) tell([id](AudioOutput& out) { out.stop(id); });
}

void AudioEngine::pause(int id) {
  emitSound("pause " + std::to_string(id));
  // Pausing a paused sound changes nothing and is not passed to the output, though the event above
  // is still emitted.
  if (Sound* s = find(id); s && isPlaying(*s)) pauseSound(id, *s);
}

void AudioEngine::resume(int id) {
  emitSound("resume " + std::to_string(id));
  if (Sound* s = find(id); s && isPaused(*s)) resumeSound(id, *s);
}

void AudioEngine::stopAll() {
  emitSound("stop-all");
  audio().sounds.clear();
  tell([](AudioOutput& out) { out.stopAll(); });
}

void AudioEngine::pauseAll() {
  emitSound("pause-all");
  forEach(isPlaying, pauseSound);
}

void AudioEngine::resumeAll() {
  emitSound("resume-all");
  forEach(isPaused, resumeSound);
}

bool AudioEngine::isLoop(int id) {
  const Sound* s = find(id);
  return s && s->loop;
}

AudioEngine::State AudioEngine::getState(int id) {
  if (const Sound* s = find(id)) return s->state;
  // After three plays nextId is 4: a finished sound 2 gives STOPPED, while 0 and 4 give NONE.
  return (id >= 1 && id < audio().nextId) ? State::STOPPED : State::NONE;
}

float AudioEngine::getVolume(int id) {
  const Sound* s = find(id);
  return s ? s->volume : 0.0f;
}

void AudioEngine::setVolume(int id, float volume) {
  if (Sound* s = find(id)) {
    s->volume = volume;
    tell([=](AudioOutput& out) { out.setVolume(id, volume); });
  }
}

// A plain query: an unlisted sound gives 0 and, unlike in play2d or preload, is not reported as
// missing.
float AudioEngine::getDuration(const std::string& file) {
  std::optional<float> seconds = AssetCatalogue::instance().soundLength(file);
  return seconds ? *seconds : 0.0f;
}

void AudioEngine::preload(const std::string& file) {
  emitSound("preload " + EventStream::quote(file));
  // Called only for its report of a missing asset; the length is dropped.
  lengthOf(file);
  tell([&](AudioOutput& out) { out.preload(file); });
}

void AudioEngine::uncacheAll() {
  tell([](AudioOutput& out) { out.uncacheAll(); });
}

void AudioEngine::update(float dt) {
  for (auto it = audio().sounds.begin(); it != audio().sounds.end();) {
    Sound& s = it->second;
    // A paused sound keeps its position and goes on from there when resumed.
    if (!isPlaying(s)) {
      ++it;
      continue;
    }
    s.position += dt;
    if (s.loop) {
      // fmod keeps the overshoot: at 1.75 of 2 seconds, a dt of 0.5 gives 2.25 and so 0.25. A
      // length of 0 must not reach it, since the result would not be a number.
      if (s.length > 0.0) s.position = std::fmod(s.position, s.length);
      ++it;
    } else if (s.position >= s.length) {
      // The id is copied first because erase destroys the entry. The sound is already gone when
      // the output is told, so getState then gives STOPPED.
      const int id = it->first;
      it = audio().sounds.erase(it);
      tell([id](AudioOutput& out) { out.ended(id); });
    } else {
      ++it;
    }
  }
}

int AudioEngine::playingCount() {
  int n = 0;
  forEach(isPlaying, [&n](int, Sound&) { ++n; });
  return n;
}

void AudioEngine::reset() {
  // Ids start at 1 again, so the output is told to stop everything; otherwise an old sound there
  // could share an id with a new one.
  audio() = AudioState{};
  tell([](AudioOutput& out) { out.stopAll(); });
}

// Only the pointer is kept, so the output must live until it is replaced or detached with null. It
// is not told about sounds that are already playing.
void AudioEngine::setOutput(AudioOutput* output) { attachedOutput() = output; }

AudioOutput* AudioEngine::output() { return attachedOutput(); }

// Effects are numbered separately from play2d ids and never enter the sound map, so update does
// not end them and playingCount does not count them.
unsigned SimpleAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
  emitEffect("play " + EventStream::quote(file));
  lengthOf(file);
  tell([&](AudioOutput& out) { out.playEffect(file, loop, gain); });
  return audio().nextEffectId++;
}

void SimpleAudio::stopAllEffects() {
  emitEffect("stop-all");
  tell([](AudioOutput& out) { out.stopEffects(); });
}

void SimpleAudio::preloadEffect(const std::string& file) {
  emitEffect("preload " + EventStream::quote(file));
  lengthOf(file);
  tell([&](AudioOutput& out) { out.preload(file); });
}

// Music gets no id and no entry in the sound map, so pauseAll and stop do not reach it through the
// tracked sounds.
void SimpleAudio::playBackgroundMusic(const std::string& file, bool loop) {
  emitEffect("music " + EventStream::quote(file) + " loop=" + (loop ? "1" : "0"));
  lengthOf(file);
  tell([&](AudioOutput& out) { out.playMusic(file, loop); });
}

void SimpleAudio::stopBackgroundMusic() {
  emitEffect("music-stop");
  tell([](AudioOutput& out) { out.stopMusic(); });
}

}  // namespace engine
