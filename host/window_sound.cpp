#include "window_sound.h"

#include <ostream>

#ifdef KIDSGAME_HAVE_MIXER
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/mixer_output.h"
#else
namespace engine {
// Never made: what the sound's holder needs of it, where there is no mixer.
class MixerOutput {
 public:
  void suspend() {}
  void restore() {}
};
}  // namespace engine
#endif

namespace host {

#ifdef KIDSGAME_HAVE_MIXER

namespace {

// Standard error to /dev/null until the returned handle is given back (-1: left as it was).
int quietenStandardError() {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
  return saved;
}

void restoreStandardError(int saved) {
  if (saved < 0) return;
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
}

}  // namespace

WindowSound::WindowSound(std::ostream& messages) {
  std::string error;
  // Without a sound card the system's audio libraries write their own complaints while a device is
  // sought; the one line below says it all.
  const int standardError = quietenStandardError();
  output_ = engine::MixerOutput::open(error);
  restoreStandardError(standardError);
  if (!output_) messages << "kidsgame: no audio device (" << error << "); playing silently\n";
}

#else

WindowSound::WindowSound(std::ostream& messages) {
  messages << "kidsgame: built without SDL2_mixer, so there is no sound\n";
}

#endif

WindowSound::~WindowSound() = default;

void WindowSound::suspend() {
  if (output_) output_->suspend();
}

void WindowSound::restore() {
  if (output_) output_->restore();
}

}  // namespace host
