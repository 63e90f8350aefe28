#pragma once
// Placeholder sounds: a catalogue sound without a file is heard as a short synthesised cue whose
// pitch and timbre come from its name. Samples are 16-bit stereo, interleaved, at the given rate.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio_out {

enum class CueKind {
  ONCE,   // soft attack, gentle decay, soft release to silence at its end
  LOOP,   // steady and periodic: its last sample runs on into its first without a seam
  MUSIC,  // a quiet phrase of notes, each fading out before the next, so that it repeats cleanly
};

// How long one music phrase lasts for a sound of `seconds`; the phrase repeats to fill the sound.
double musicPhraseSeconds(double seconds);

// The same name, length, kind and rate always give the same samples; a length of 0 gives none.
// A music cue is one phrase long. Lengths are capped at kLongestCue seconds.
std::vector<int16_t> synthesiseCue(const std::string& name, double seconds, CueKind kind, int rate);
constexpr double kLongestCue = 20.0;

// A canonical RIFF WAVE file around interleaved 16-bit stereo samples (the music stream reads
// files, not bare samples).
std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, int rate);

}  // namespace engine::audio_out
