#pragma once
// The sounds the mixer plays, by name: a real file's decoded samples where one exists, else the
// catalogue's synthesised cue. Each is made once and kept within a byte budget.
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine::audio_out {

class SoundBank {
 public:
  SoundBank(int rate, size_t budget) : rate_(rate), budget_(budget) {}
  ~SoundBank();  // frees everything: nothing may be playing by then
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // An effect for a channel; nullptr when there is nothing to hear (no file, no catalogue line, a
  // length of 0).
  Mix_Chunk* effect(const std::string& file, bool loop);
  // Music for the music stream. A synthesised phrase is to repeat for as long as the sound lasts
  // (`phrase` true); a real file plays as it is.
  Mix_Music* music(const std::string& file, bool& phrase);

  void setBudget(size_t bytes) { budget_ = bytes; }
  size_t bytes() const { return bytes_; }
  void dropUnused();  // everything not playing now

 private:
  struct Entry {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    std::vector<int16_t> samples;  // a cue's, which its chunk plays in place
    std::vector<uint8_t> wav;      // a music cue's file, which its music reads in place
    size_t bytes = 0;
    uint64_t lastUse = 0;
  };

  Entry* find(const std::string& key);
  Entry& keep(const std::string& key, Entry entry);
  Entry makeEffect(const std::string& file, bool loop);
  Entry makeMusic(const std::string& file);
  bool inUse(const Entry& entry) const;
  void makeRoomFor(size_t bytes);
  static void release(Entry& entry);

  int rate_;
  size_t budget_;
  size_t bytes_ = 0;
  uint64_t uses_ = 0;
  std::map<std::string, Entry> entries_;
  const Mix_Music* lastMusic_ = nullptr;  // the one handed out last: the one on the stream
};

}  // namespace engine::audio_out
