#pragma once
// Sound you can hear, through SDL_mixer: an AudioOutput that follows the audio engine's state.
// Built only where SDL2_mixer is found; its users see KIDSGAME_HAVE_MIXER defined.
//
// Effects play on mixer channels keyed by the engine's sound ids; a sound of music length (from the
// catalogue) plays on the music stream. A real .mp3, .ogg or .wav found by its name in the asset
// search path plays as it is; a catalogue sound without one plays a synthesised cue, made once per
// name and kept within a budget.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio.h"

namespace engine {

class MixerOutput : public AudioOutput {
 public:
  static constexpr int kRate = 44100;
  static constexpr size_t kDefaultBudget = size_t(48) << 20;
  // Sounds at least this long (catalogue seconds) are music.
  static constexpr float kMusicSeconds = 20.0f;

  // Opens the default audio device (SDL's choice, or SDL_AUDIODRIVER's) and attaches itself to the
  // audio engine; nullptr, with the reason in `error`, when no device opens. Destroying it stops
  // every sound, detaches it and closes the device.
  static std::unique_ptr<MixerOutput> open(std::string& error);

  // The window minimised and restored: everything falls silent and holds its place, and on restore
  // each sound goes on as the engine's state has it (a sound paused there stays paused).
  virtual void suspend() = 0;
  virtual void restore() = 0;

  // Bytes of decoded and synthesised sound kept. Past the budget, sounds that are not playing are
  // dropped, least recently played first, and made again when next played.
  virtual void setBudget(size_t bytes) = 0;
  virtual size_t keptBytes() const = 0;
};

}  // namespace engine
