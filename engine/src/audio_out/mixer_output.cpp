#include "engine/mixer_output.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "audio_out/sound_bank.h"
#include "engine/assets.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;
constexpr int kDeviceSamples = 1024;  // about 23 ms a buffer
constexpr int kLoopFadeInMs = 20;     // a loop's cue has no attack of its own
constexpr int kStopFadeMs = 20;       // a stop mid-sound fades rather than clicks
constexpr int kNoOwner = 0;
constexpr int kSimplePlayer = -1;     // the simple effect player's, which has no ids

int mixerVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool isMusic(const std::string& file) {
  const std::optional<float> seconds = AssetCatalogue::instance().soundLength(file);
  return seconds && *seconds >= MixerOutput::kMusicSeconds;
}

class SdlMixerOutput final : public MixerOutput {
 public:
  SdlMixerOutput() : bank_(kRate, kDefaultBudget) {
    owner_.assign(size_t(Mix_AllocateChannels(kFirstChannels)), kNoOwner);
  }

  ~SdlMixerOutput() override {
    if (AudioEngine::output() == this) AudioEngine::setOutput(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    bank_.dropUnused();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void play(int id, const std::string& file, bool loop, float volume) override {
    if (isMusic(file)) return playOnMusicStream(id, file, loop, volume);
    Mix_Chunk* chunk = bank_.effect(file, loop);
    const int channel = chunk ? freeChannel() : -1;
    if (channel < 0) return;
    Mix_Volume(channel, mixerVolume(volume));
    const int started = loop ? Mix_FadeInChannel(channel, chunk, -1, kLoopFadeInMs)
                             : Mix_PlayChannel(channel, chunk, 0);
    if (started < 0) return;
    owner_[size_t(channel)] = id;
    voices_[id] = Voice{channel, false};
    apply(voices_[id]);
  }

  void stop(int id) override {
    const Voice* voice = find(id);
    if (!voice) return;
    if (voice->channel == kMusicStream) {
      Mix_HaltMusic();  // a fade-out would hold up the next music until it is over
      musicOwner_ = kNoOwner;
    } else {
      fadeOut(voice->channel);
    }
    voices_.erase(id);
  }

  // A channel plays its sound to its own end; the music's phrase repeats, so the state ends it.
  void ended(int id) override {
    const Voice* voice = find(id);
    if (voice && voice->channel == kMusicStream) return stop(id);
    if (voice) owner_[size_t(voice->channel)] = kNoOwner;
    voices_.erase(id);
  }

  void pause(int id) override { setPaused(id, true); }
  void resume(int id) override { setPaused(id, false); }

  void setVolume(int id, float volume) override {
    const Voice* voice = find(id);
    if (!voice) return;
    if (voice->channel == kMusicStream) Mix_VolumeMusic(mixerVolume(volume));
    else Mix_Volume(voice->channel, mixerVolume(volume));
  }

  void stopAll() override {
    Mix_HaltMusic();
    for (int c = 0; c < int(owner_.size()); ++c) fadeOut(c);
    voices_.clear();
    musicOwner_ = kNoOwner;
  }

  void preload(const std::string& file) override {
    bool phrase = false;
    if (isMusic(file)) bank_.music(file, phrase);
    else bank_.effect(file, false);
  }

  void uncacheAll() override { bank_.dropUnused(); }

  void playEffect(const std::string& file, bool loop, float gain) override {
    Mix_Chunk* chunk = bank_.effect(file, loop);
    const int channel = chunk ? freeChannel() : -1;
    if (channel < 0) return;
    Mix_Volume(channel, mixerVolume(gain));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return;
    owner_[size_t(channel)] = kSimplePlayer;
    setSilent(channel, suspended_);
  }

  void stopEffects() override {
    for (int c = 0; c < int(owner_.size()); ++c)
      if (owner_[size_t(c)] == kSimplePlayer) fadeOut(c);
  }

  void playMusic(const std::string& file, bool loop) override {
    playOnMusicStream(kSimplePlayer, file, loop, 1.0f);
  }

  void stopMusic() override {
    if (musicOwner_ != kSimplePlayer) return;
    Mix_HaltMusic();
    musicOwner_ = kNoOwner;
  }

  void suspend() override {
    suspended_ = true;
    applyAll();
  }

  void restore() override {
    suspended_ = false;
    applyAll();
  }

  void setBudget(size_t bytes) override { bank_.setBudget(bytes); }
  size_t keptBytes() const override { return bank_.bytes(); }

 private:
  static constexpr int kMusicStream = -1;
  struct Voice {
    int channel = kMusicStream;  // or the music stream
    bool paused = false;         // as the engine's state has it
  };

  Voice* find(int id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
  }

  void playOnMusicStream(int id, const std::string& file, bool loop, float volume) {
    bool phrase = false;
    Mix_Music* music = bank_.music(file, phrase);
    if (!music) return;
    if (musicOwner_ != kNoOwner) voices_.erase(musicOwner_);  // the stream plays one music
    musicOwner_ = kNoOwner;
    Mix_HaltMusic();
    Mix_VolumeMusic(mixerVolume(volume));
    if (Mix_PlayMusic(music, loop || phrase ? -1 : 0) < 0) return;
    musicOwner_ = id;
    if (id == kSimplePlayer) return setSilent(kMusicStream, suspended_);
    voices_[id] = Voice{kMusicStream, false};
    apply(voices_[id]);
  }

  // A channel that is not playing, its last owner let go of; more channels when all are busy.
  int freeChannel() {
    for (int c = 0; c < int(owner_.size()); ++c) {
      if (Mix_Playing(c)) continue;
      release(c);
      return c;
    }
    if (owner_.size() >= size_t(kMostChannels)) return -1;
    const size_t first = owner_.size();
    const int wanted = int(std::min(owner_.size() * 2, size_t(kMostChannels)));
    owner_.resize(size_t(Mix_AllocateChannels(wanted)), kNoOwner);
    return owner_.size() > first ? int(first) : -1;
  }

  void release(int channel) {
    const int id = owner_[size_t(channel)];
    if (const Voice* voice = find(id); voice && voice->channel == channel) voices_.erase(id);
    owner_[size_t(channel)] = kNoOwner;
  }

  // A silent (paused) channel stops at once: a fade would first have to let it sound again.
  void fadeOut(int channel) {
    if (suspended_ || Mix_Paused(channel)) Mix_HaltChannel(channel);
    else if (Mix_Playing(channel)) Mix_FadeOutChannel(channel, kStopFadeMs);
    release(channel);
  }

  void setPaused(int id, bool paused) {
    if (Voice* voice = find(id)) {
      voice->paused = paused;
      apply(*voice);
    }
  }

  void apply(const Voice& voice) { setSilent(voice.channel, suspended_ || voice.paused); }

  static void setSilent(int channel, bool silent) {
    if (channel == kMusicStream) {
      if (silent) Mix_PauseMusic();
      else Mix_ResumeMusic();
    } else {
      if (silent) Mix_Pause(channel);
      else Mix_Resume(channel);
    }
  }

  // Sounds without a voice (the simple player's, those playing out their end) follow the window.
  void applyAll() {
    for (int c = 0; c < int(owner_.size()); ++c) applyTo(c, owner_[size_t(c)]);
    applyTo(kMusicStream, musicOwner_);
  }

  void applyTo(int channel, int owner) {
    if (const Voice* voice = find(owner); voice && voice->channel == channel) apply(*voice);
    else setSilent(channel, suspended_);
  }

  audio_out::SoundBank bank_;
  std::vector<int> owner_;     // by channel: the engine id playing there, or kNoOwner, kSimplePlayer
  std::map<int, Voice> voices_;  // by engine id: where it sounds
  int musicOwner_ = kNoOwner;
  bool suspended_ = false;
};

}  // namespace

std::unique_ptr<MixerOutput> MixerOutput::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // what fails to load here fails later, file by file
  // No format changes allowed: SDL converts, so the cues' samples are what the device plays.
  if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, kDeviceSamples, nullptr, 0) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto output = std::make_unique<SdlMixerOutput>();
  AudioEngine::setOutput(output.get());
  return output;
}

}  // namespace engine
