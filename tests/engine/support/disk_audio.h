#pragma once
// The mixer output on SDL's file-writing audio driver: what would be heard is read back from the
// file. The driver writes in real time, so tests wait for an amount of written sound, not for a
// time, and judge spans a tenth of a second away from where a change was asked.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/mixer_output.h"

namespace enginetest {

class DiskAudio {
 public:
  static constexpr size_t kRate = engine::MixerOutput::kRate;
  static constexpr size_t kMargin = kRate / 10;  // frames between a change and where it is judged
  static constexpr size_t kWindow = kRate / 100;
  static size_t frames(double seconds) { return size_t(seconds * double(kRate)); }

  // Opens the output, attached to the audio engine, writing into `file`; output() is null (and
  // error() says why) when it does not open.
  explicit DiskAudio(std::string file) : raw_(std::move(file)) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
    output_ = engine::MixerOutput::open(error_);
  }
  ~DiskAudio() {
    output_.reset();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  engine::MixerOutput* output() const { return output_.get(); }
  const std::string& error() const { return error_; }

  size_t framesWritten() const {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(raw_, ec);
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
    output_.reset();
    std::ifstream in(raw_, std::ios::binary);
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

  // A timeline from now: stretches of `seconds` of written sound, each followed by its `then` (if
  // any). Closes the device and tells of each stretch, from a margin after its start, whether it was
  // "heard" throughout, "silent", or "mixed". The first stretch starts at what is written when the
  // timeline begins, not at the file's start: what the device wrote while a loaded machine kept the
  // test from asking for its sounds is no part of it.
  struct Stretch {
    double seconds;
    std::function<void()> then;
  };
  std::vector<std::string> listen(const std::vector<Stretch>& stretches) {
    const size_t begun = framesWritten();
    std::vector<size_t> ends;
    for (const Stretch& stretch : stretches) {
      ends.push_back(waitFor(stretch.seconds));
      if (stretch.then) stretch.then();
    }
    const std::vector<int16_t> samples = heard();
    std::vector<std::string> told;
    for (size_t i = 0, start = begun; i < ends.size(); start = ends[i++]) {
      told.push_back(soundsThroughout(samples, start + kMargin, ends[i]) ? "heard"
                     : silentFrom(samples, start + kMargin, ends[i])     ? "silent"
                                                                         : "mixed");
    }
    return told;
  }

 private:
  std::string raw_;
  std::string error_;
  std::unique_ptr<engine::MixerOutput> output_;
};

}  // namespace enginetest
