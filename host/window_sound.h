#pragma once
// The window's sound: the mixer output where it is built in and an audio device opens; else the
// game goes on silently, with one line saying why.
#include <iosfwd>
#include <memory>

namespace engine {
class MixerOutput;
}

namespace host {

class WindowSound {
 public:
  explicit WindowSound(std::ostream& messages);
  ~WindowSound();
  WindowSound(const WindowSound&) = delete;
  WindowSound& operator=(const WindowSound&) = delete;

  bool audible() const { return output_ != nullptr; }
  void suspend();  // the window minimised
  void restore();  // and shown again

 private:
  std::unique_ptr<engine::MixerOutput> output_;
};

}  // namespace host
