#include "audio_out/cue_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::audio_out {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// FNV-1a: a stable hash, so that a name sounds the same on every run and every machine.
uint64_t nameHash(const std::string& name) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The next value of a small generator seeded by the hash, in [0, 1).
double draw(uint64_t& state) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return double(state >> 11) / 9007199254740992.0;
}

// What a name sounds like: a pitch on a pentatonic scale (nothing sounds sour beside anything
// else), a few harmonics and a slow tremolo.
struct Voice {
  double pitch = 440.0;
  std::array<double, 4> harmonics{};  // weights of the 1st to 4th
  double glideSemitones = 0.0;        // over a one-shot cue's length
  double tremoloHz = 4.0;
  double tremoloDepth = 0.1;
  uint64_t seed = 0;
};

constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};

double scalePitch(double base, int degree) {
  const int octave = degree / int(kPentatonic.size());
  const int step = kPentatonic[size_t(degree % int(kPentatonic.size()))];
  return base * std::pow(2.0, double(octave * 12 + step) / 12.0);
}

Voice voiceFor(const std::string& name) {
  Voice v;
  uint64_t state = nameHash(name);
  v.seed = state;
  const int degree = int(draw(state) * 10.0);  // two octaves
  const double cents = (draw(state) - 0.5) * 40.0;
  v.pitch = scalePitch(330.0, degree) * std::pow(2.0, cents / 1200.0);
  v.harmonics = {1.0, draw(state) * 0.5, draw(state) * 0.3, draw(state) * 0.15};
  v.glideSemitones = (draw(state) - 0.5) * 8.0;
  v.tremoloHz = 3.0 + draw(state) * 4.0;
  v.tremoloDepth = draw(state) * 0.3;
  return v;
}

// One cycle of a waveform, read by phase (in cycles) between its points: a few multiplications a
// sample where the sum of harmonics would take a sine each.
class Wavetable {
 public:
  explicit Wavetable(const std::array<double, 4>& harmonics) {
    double weights = 0.0;
    for (double w : harmonics) weights += w;
    for (size_t i = 0; i <= kSize; ++i) {
      double sum = 0.0;
      for (size_t k = 0; k < harmonics.size(); ++k)
        sum += harmonics[k] * std::sin(kTwoPi * double(k + 1) * double(i) / double(kSize));
      table_[i] = sum / weights;
    }
  }
  double at(double phase) const {  // phase >= 0
    const double x = (phase - double(uint64_t(phase))) * double(kSize);
    const size_t i = std::min(size_t(x), kSize - 1);
    return table_[i] + (table_[i + 1] - table_[i]) * (x - double(i));
  }

 private:
  static constexpr size_t kSize = 4096;
  std::array<double, kSize + 1> table_{};  // the last point is the first again
};

const Wavetable& sine() {
  static const Wavetable table({1.0, 0.0, 0.0, 0.0});
  return table;
}

// 1 - depth at the trough of a cosine of `phase` cycles, 1 at its crest.
double tremolo(double depth, double phase) { return 1.0 - depth * (0.5 - 0.5 * sine().at(phase + 0.25)); }

// A raised-cosine ramp from 0 to 1 over `span`: no corner, so no click.
double ramp(double t, double span) {
  if (span <= 0.0 || t >= span) return 1.0;
  if (t <= 0.0) return 0.0;
  return 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * t / span);
}

int16_t toSample(double value) {
  const double scaled = std::clamp(value, -1.0, 1.0) * 32767.0;
  return int16_t(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);  // to the nearest
}

void pushStereo(std::vector<int16_t>& out, double value) {
  const int16_t s = toSample(value);
  out.push_back(s);
  out.push_back(s);
}

constexpr double kOnceLevel = 0.28;
constexpr double kLoopLevel = 0.22;
constexpr double kMusicLevel = 0.16;

std::vector<int16_t> onceCue(const Voice& v, size_t frames, int rate) {
  std::vector<int16_t> out;
  out.reserve(frames * 2);
  const double length = double(frames) / rate;
  const double attack = std::min(0.012, length / 4.0);
  const double release = std::min(0.08, length / 3.0);
  const Wavetable wave(v.harmonics);
  // The glide and the decay as steps a sample: the pitch climbs or falls by a constant ratio.
  const double glideStep = std::pow(2.0, v.glideSemitones / 12.0 / double(frames));
  const double decayStep = std::exp(-2.5 / double(frames));
  double phase = 0.0, pitch = v.pitch, decay = 1.0;
  for (size_t n = 0; n < frames; ++n) {
    const double t = double(n) / rate;
    const double envelope = ramp(t, attack) * ramp(length - t, release) * (0.5 + 0.5 * decay);
    pushStereo(out, kOnceLevel * envelope * tremolo(v.tremoloDepth, v.tremoloHz * t) * wave.at(phase));
    phase += pitch / rate;
    phase -= double(uint64_t(phase));
    pitch *= glideStep;
    decay *= decayStep;
  }
  return out;
}

// Whole cycles over the cue of every periodic part: sample `frames` would equal sample 0.
std::vector<int16_t> loopCue(const Voice& v, size_t frames, int rate) {
  std::vector<int16_t> out;
  out.reserve(frames * 2);
  const double seconds = double(frames) / rate;
  const double cycles = std::max(1.0, std::round(v.pitch * seconds));
  const double tremoloCycles = std::max(1.0, std::round(v.tremoloHz * seconds));
  const Wavetable wave(v.harmonics);
  for (size_t n = 0; n < frames; ++n) {
    const double u = double(n) / double(frames);  // 0 to 1 over the cue
    pushStereo(out, kLoopLevel * tremolo(0.1 + v.tremoloDepth, tremoloCycles * u) * wave.at(cycles * u));
  }
  return out;
}

constexpr int kPhraseNotes = 8;
constexpr double kPhraseSeconds = 4.0;

// A walk over the scale, each note struck softly and gone before the next one starts.
std::vector<int16_t> musicCue(const Voice& v, size_t frames, int rate) {
  std::vector<int16_t> out;
  out.reserve(frames * 2);
  uint64_t state = v.seed;
  std::array<double, kPhraseNotes> pitches{};
  int degree = 2 + int(draw(state) * 4.0);
  for (double& pitch : pitches) {
    pitch = scalePitch(220.0, degree);
    degree = std::clamp(degree + int(draw(state) * 5.0) - 2, 0, 9);
  }
  const size_t noteFrames = std::max<size_t>(1, frames / kPhraseNotes);
  const double noteSeconds = double(noteFrames) / rate;
  const Wavetable tone({1.0, 0.3, 0.08, 0.0});
  const double decayStep = std::exp(-3.0 / double(noteFrames));
  double decay = 1.0;
  for (size_t n = 0; n < frames; ++n) {
    const size_t note = std::min<size_t>(n / noteFrames, kPhraseNotes - 1);
    const size_t inNote = n - note * noteFrames;
    if (inNote == 0) decay = 1.0;
    const double t = double(inNote) / rate;
    const double left = (note == kPhraseNotes - 1 ? double(frames - note * noteFrames) / rate : noteSeconds) - t;
    const double envelope = ramp(t, 0.015) * ramp(left, noteSeconds * 0.25) * decay;
    pushStereo(out, kMusicLevel * envelope * tone.at(pitches[note] * t));
    decay *= decayStep;
  }
  return out;
}

void putLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

double musicPhraseSeconds(double seconds) {
  if (seconds <= kPhraseSeconds) return seconds;
  return seconds / std::round(seconds / kPhraseSeconds);
}

std::vector<int16_t> synthesiseCue(const std::string& name, double seconds, CueKind kind, int rate) {
  const double length = std::min(kind == CueKind::MUSIC ? musicPhraseSeconds(seconds) : seconds, kLongestCue);
  const size_t frames = length > 0.0 ? size_t(std::lround(length * rate)) : 0;
  if (frames == 0) return {};
  const Voice voice = voiceFor(name);
  switch (kind) {
    case CueKind::ONCE: return onceCue(voice, frames, rate);
    case CueKind::LOOP: return loopCue(voice, frames, rate);
    case CueKind::MUSIC: return musicCue(voice, frames, rate);
  }
  return {};
}

std::vector<uint8_t> wavFile(const std::vector<int16_t>& samples, int rate) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  auto tag = [&out](const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(text[i]));
  };
  tag("RIFF");
  putLittleEndian(out, 36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  putLittleEndian(out, 16, 4);
  putLittleEndian(out, 1, 2);  // PCM
  putLittleEndian(out, 2, 2);  // stereo
  putLittleEndian(out, uint32_t(rate), 4);
  putLittleEndian(out, uint32_t(rate) * 4, 4);
  putLittleEndian(out, 4, 2);
  putLittleEndian(out, 16, 2);
  tag("data");
  putLittleEndian(out, dataBytes, 4);
  for (int16_t s : samples) putLittleEndian(out, uint16_t(s), 2);
  return out;
}

}  // namespace engine::audio_out
