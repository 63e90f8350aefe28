#pragma once
// Sounds played once, and a tool's looping sound.
#include <initializer_list>
#include <string>

namespace common {

// Plays each file once at volume 1, in order.
void playOnce(const std::string& file);
void playOnce(std::initializer_list<const char*> files);

// A tool's looping sound. start() plays it looped at volume 1 (paused at once when asked);
// resume() wakes it; stop() ends it. The next start() makes a new id, and first stops a loop that
// was never stopped: otherwise a re-pick would leave the old one paused, and the go-home pop-up's
// resume-all would make it sound for good.
class LoopSound {
 public:
  void start(const char* file, bool paused);
  void resume() const;
  void pause() const;
  void stop();
  int id() const { return id_; }

 private:
  int id_ = 0;
  bool live_ = false;  // started and not stopped since
};

}  // namespace common
