#include "window_sound.h"

#include <ostream>
#include <string>

#ifdef KIDSGAME_HAVE_MIXER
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

WindowSound::WindowSound(std::ostream& messages) {
#ifdef KIDSGAME_HAVE_MIXER
  std::string error;
  output_ = engine::MixerOutput::open(error);
  if (!output_) messages << "kidsgame: no audio device (" << error << "); playing silently\n";
#else
  messages << "kidsgame: built without SDL2_mixer, so there is no sound\n";
#endif
}

WindowSound::~WindowSound() = default;

void WindowSound::suspend() {
  if (output_) output_->suspend();
}

void WindowSound::restore() {
  if (output_) output_->restore();
}

}  // namespace host
