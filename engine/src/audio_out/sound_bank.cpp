#include "audio_out/sound_bank.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "audio_out/cue_synth.h"
#include "engine/assets.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine::audio_out {

namespace {

bool playableExtension(const std::string& file) {
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = file.substr(dot);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".mp3" || ext == ".ogg" || ext == ".wav";
}

// A real recording in the search path, found by its bare name; empty when there is none.
std::string realFile(const std::string& file) {
  if (!playableExtension(file)) return {};
  return FileUtils::instance().fullPathForFilename(file);
}

// The file is closed here: given the file to close, the mixer leaves it open when it cannot tell
// the file's format.
Mix_Chunk* loadChunk(const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
  SDL_RWclose(file);
  return chunk;
}

double catalogueSeconds(const std::string& file) {
  const std::optional<float> seconds = AssetCatalogue::instance().soundLength(file);
  return seconds ? double(*seconds) : 0.0;
}

}  // namespace

SoundBank::~SoundBank() {
  for (auto& [key, entry] : entries_) release(entry);
}

void SoundBank::release(Entry& entry) {
  if (entry.chunk) Mix_FreeChunk(entry.chunk);
  if (entry.music) Mix_FreeMusic(entry.music);
  entry.chunk = nullptr;
  entry.music = nullptr;
}

SoundBank::Entry* SoundBank::find(const std::string& key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  it->second.lastUse = ++uses_;
  return &it->second;
}

SoundBank::Entry& SoundBank::keep(const std::string& key, Entry entry) {
  makeRoomFor(entry.bytes);
  bytes_ += entry.bytes;
  entry.lastUse = ++uses_;
  return entries_.insert_or_assign(key, std::move(entry)).first->second;
}

Mix_Chunk* SoundBank::effect(const std::string& file, bool loop) {
  // A real file is the same sound either way; a cue is made for the way it is played.
  const std::string key = realFile(file).empty() ? file + (loop ? "\tloop" : "\tonce") : file;
  if (Entry* entry = find(key)) return entry->chunk;
  return keep(key, makeEffect(file, loop)).chunk;
}

Mix_Music* SoundBank::music(const std::string& file, bool& phrase) {
  const std::string key = file + "\tmusic";
  Entry* entry = find(key);
  if (!entry) entry = &keep(key, makeMusic(file));
  phrase = !entry->wav.empty();
  lastMusic_ = entry->music;
  return entry->music;
}

// A file that does not decode is logged once (its empty or cue entry is kept) and its catalogue
// cue, if any, is heard in its place.
SoundBank::Entry SoundBank::makeEffect(const std::string& file, bool loop) {
  Entry entry;
  if (const std::string path = realFile(file); !path.empty()) {
    entry.chunk = loadChunk(path);
    if (entry.chunk) {
      entry.bytes = entry.chunk->alen;
      return entry;
    }
    log("audio: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
  }
  entry.samples = synthesiseCue(file, catalogueSeconds(file), loop ? CueKind::LOOP : CueKind::ONCE, rate_);
  if (entry.samples.empty()) return entry;
  entry.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(entry.samples.data()),
                                  Uint32(entry.samples.size() * sizeof(int16_t)));
  entry.bytes = entry.samples.size() * sizeof(int16_t);
  return entry;
}

SoundBank::Entry SoundBank::makeMusic(const std::string& file) {
  Entry entry;
  if (const std::string path = realFile(file); !path.empty()) {
    entry.music = Mix_LoadMUS(path.c_str());
    if (entry.music) {
      std::error_code ec;
      const auto size = std::filesystem::file_size(path, ec);
      entry.bytes = ec ? 0 : size_t(size);  // streamed: what is kept is about the file
      return entry;
    }
    log("audio: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
  }
  const std::vector<int16_t> samples = synthesiseCue(file, catalogueSeconds(file), CueKind::MUSIC, rate_);
  if (samples.empty()) return entry;
  entry.wav = wavFile(samples, rate_);
  entry.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(entry.wav.data(), int(entry.wav.size())), 1);
  if (!entry.music) {
    log("audio: cannot play the music cue of \"%s\": %s", file.c_str(), Mix_GetError());
    entry.wav.clear();
  }
  entry.bytes = entry.wav.size();
  return entry;
}

// Paused and fading channels count as playing: their samples are still read.
bool SoundBank::inUse(const Entry& entry) const {
  if (entry.music) return entry.music == lastMusic_ && Mix_PlayingMusic();
  if (!entry.chunk) return false;
  const int channels = Mix_AllocateChannels(-1);
  for (int c = 0; c < channels; ++c)
    if (Mix_Playing(c) && Mix_GetChunk(c) == entry.chunk) return true;
  return false;
}

void SoundBank::makeRoomFor(size_t bytes) {
  while (bytes_ + bytes > budget_) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.bytes == 0 || inUse(it->second)) continue;
      if (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == entries_.end()) return;  // all of it is playing: over budget until some ends
    bytes_ -= oldest->second.bytes;
    release(oldest->second);
    entries_.erase(oldest);
  }
}

void SoundBank::dropUnused() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (inUse(it->second)) {
      ++it;
      continue;
    }
    bytes_ -= it->second.bytes;
    release(it->second);
    it = entries_.erase(it);
  }
}

}  // namespace engine::audio_out
