/*
 * Examines the samples synthesised for a sound name directly, with no audio device: they must be
 * repeatable, differ between names, have the right length, start and end quietly or loop smoothly,
 * and stay moderate in loudness. The samples are interleaved stereo at 44100 frames a second, so a
 * frame is two values and the helpers compare values two apart to stay within one channel.
 */
#include "audio_out/cue_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

using engine::audio_out::CueKind;
using engine::audio_out::synthesiseCue;

namespace {

constexpr int kRate = 44100;

int peakOf(const std::vector<int16_t>& s, size_t from, size_t to) {
  int peak = 0;
  // Widening to int first matters for -32768, whose absolute value does not fit in 16 bits. The
  // end is clamped to the data, but the start is not.
  for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(int(s[i])));
  return peak;
}

// The largest jump between neighbouring samples of one channel (interleaved stereo).
int largestStep(const std::vector<int16_t>& s) {
  int step = 0;
  for (size_t i = 2; i < s.size(); ++i) step = std::max(step, std::abs(int(s[i]) - int(s[i - 2])));
  return step;
}

size_t upwardCrossings(const std::vector<int16_t>& s) {
  size_t n = 0;
  // Follows the first channel alone and counts each passage from below zero to zero or above,
  // roughly one per cycle.
  for (size_t i = 2; i < s.size(); i += 2) n += (s[i - 2] < 0 && s[i] >= 0);
  return n;
}

const std::vector<std::string> kNames = {"button_touch123k.mp3", "dropk.mp3", "well_done123k.mp3",
                                         "ointment_rubbingk.mp3", "cheerk.mp3", "Pachhu_gayuk.mp3"};

TEST(CueSynthTest, EachNameSoundsItsOwnWayAndAlwaysTheSame) {
  std::set<std::vector<int16_t>> cues;
  std::set<size_t> pitches;
  for (const std::string& name : kNames) {
    const auto cue = synthesiseCue(name, 0.8, CueKind::ONCE, kRate);
    EXPECT_EQ(cue, synthesiseCue(name, 0.8, CueKind::ONCE, kRate)) << name;
    cues.insert(cue);
    // Over 0.8 s, eight crossings are a difference of about 10 Hz. Counts of 352 and 359 both give
    // 44 and so count as one pitch.
    pitches.insert(upwardCrossings(cue) / 8);  // coarse: equal only for much the same pitch
  }
  EXPECT_EQ(cues.size(), kNames.size());
  // Six names must give at least four distinct pitch groups; a few may fall together, though the
  // cues themselves must all differ.
  EXPECT_GE(pitches.size(), kNames.size() - 2);
}

TEST(CueSynthTest, LengthIsTheCataloguesWithinLimits) {
  struct Case {
    double seconds;
    CueKind kind;
    double expected;
  };
  for (const Case& c : {Case{0.3, CueKind::ONCE, 0.3}, Case{1.5, CueKind::LOOP, 1.5},
                        Case{0.0, CueKind::ONCE, 0.0}, Case{96.0, CueKind::MUSIC, 4.0},
                        Case{3.0, CueKind::MUSIC, 3.0}, Case{3600.0, CueKind::ONCE, engine::audio_out::kLongestCue}}) {
    const auto cue = synthesiseCue("Horn.mp3", c.seconds, c.kind, kRate);
    // 0.3 s is 13230 frames, hence 26460 values. The 96 s of music is cut to a 4 s phrase, while 3
    // s of music keeps its length.
    EXPECT_EQ(cue.size(), size_t(std::lround(c.expected * kRate)) * 2) << c.seconds << " s";
  }
  // Eight phrases of 3.75 s fill 30 s exactly, so repeating the phrase leaves no remainder.
  EXPECT_DOUBLE_EQ(engine::audio_out::musicPhraseSeconds(30.0), 3.75);  // whole phrases
}

TEST(CueSynthTest, OneShotsAndMusicRiseFromSilenceAndFallBackToIt) {
  for (const std::string& name : kNames) {
    for (CueKind kind : {CueKind::ONCE, CueKind::MUSIC}) {
      const auto cue = synthesiseCue(name, kind == CueKind::MUSIC ? 96.0 : 0.3, kind, kRate);
      const int peak = peakOf(cue, 0, cue.size());
      EXPECT_EQ(cue.front(), 0) << name;
      // 44 frames are about a millisecond, two values each. A sudden start or end would be heard
      // as a click, so the first must stay below a quarter of the peak and the last below a
      // fiftieth.
      EXPECT_LT(peakOf(cue, 0, 2 * 44), peak / 4) << name << ": the first millisecond";
      EXPECT_LT(peakOf(cue, cue.size() - 2 * 44, cue.size()), peak / 50) << name << ": the last millisecond";
    }
  }
}

TEST(CueSynthTest, LoopsRunOnFromTheirEndIntoTheirStartWithoutASeam) {
  for (const std::string& name : kNames) {
    for (double seconds : {0.4, 1.5, 2.0}) {
      const auto cue = synthesiseCue(name, seconds, CueKind::LOOP, kRate);
      // The value two from the end is the first channel of the last frame, so the jump is measured
      // within one channel. It may be no larger than the steps found inside the cue.
      const int wrap = std::abs(int(cue.front()) - int(cue[cue.size() - 2]));
      EXPECT_LE(wrap, largestStep(cue)) << name << " " << seconds << " s";
      for (size_t at = 0; at + 441 * 2 <= cue.size(); at += 441 * 2)  // never a silent 10 ms
        ASSERT_GT(peakOf(cue, at, at + 441 * 2), 1000) << name << " at frame " << at / 2;
    }
  }
}

TEST(CueSynthTest, SoundsAreGentleAndMusicQuieter) {
  for (const std::string& name : kNames) {
    const auto once = synthesiseCue(name, 1.0, CueKind::ONCE, kRate);
    const auto music = synthesiseCue(name, 96.0, CueKind::MUSIC, kRate);
    // A third of full scale is 10922, so three such cues can sound at once without exceeding the
    // 16-bit range.
    EXPECT_LT(peakOf(once, 0, once.size()), 32767 / 3) << name;
    EXPECT_LT(peakOf(music, 0, music.size()), peakOf(once, 0, once.size())) << name;
  }
}

}  // namespace
