// The audio output's mixing cost: 16 effects playing at once, mixed as fast as SDL's file-writing
// driver takes them (written to /dev/null). Each iteration mixes one second of sound; the time
// reported is per 1/60 s frame of it, to set beside the frame step (BM_FrameOfPulsingSprites... in
// bench_engine_frame). The budget is a tenth of a frame, 1.67 ms.
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "audio_out/cue_synth.h"
#include "engine/assets.h"
#include "engine/audio.h"
#include "engine/mixer_output.h"

namespace {

constexpr int kEffects = 16;
std::atomic<uint64_t> mixedBytes{0};

void SDLCALL countMixed(void*, Uint8*, int len) { mixedBytes += uint64_t(len); }

// A catalogue of 16 looping sounds of their own names, so that every channel mixes a cue.
std::string writeCatalogue() {
  const auto dir = std::filesystem::temp_directory_path() / "kidsgame-bench-audio";
  std::filesystem::create_directories(dir);
  std::ofstream out(dir / "bench.tsv");
  for (int i = 0; i < kEffects; ++i) out << "sound\tbench_effect_" << i << ".mp3\t" << 0.5 + 0.1 * i << "\n";
  return dir.string();
}

void BM_MixOneFrameOfSixteenEffects(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);  // no pacing: the driver asks for the next buffer at once
  engine::AssetCatalogue::instance().reset();
  engine::AssetCatalogue::instance().load(writeCatalogue());
  std::string error;
  auto output = engine::MixerOutput::open(error);
  if (!output) {
    state.SkipWithError(("no audio output: " + error).c_str());
    return;
  }
  for (int i = 0; i < kEffects; ++i)
    engine::AudioEngine::play2d("bench_effect_" + std::to_string(i) + ".mp3", true);
  Mix_SetPostMix(countMixed, nullptr);
  const uint64_t second = uint64_t(engine::MixerOutput::kRate) * 4;
  for (auto _ : state) {
    const uint64_t target = mixedBytes + second;
    const auto start = std::chrono::steady_clock::now();
    while (mixedBytes < target) std::this_thread::yield();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count() / 60.0);
  }
  Mix_SetPostMix(nullptr, nullptr);
  engine::AudioEngine::stopAll();
  output.reset();
  engine::AudioEngine::reset();
  engine::AssetCatalogue::instance().reset();
}
BENCHMARK(BM_MixOneFrameOfSixteenEffects)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A cue is made on the main thread the first time its name plays: the frame that plays it pays this.
void BM_SynthesiseOneSecondCue(benchmark::State& state) {
  const auto kind = engine::audio_out::CueKind(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(engine::audio_out::synthesiseCue("well_done123k.mp3", 1.0, kind, engine::MixerOutput::kRate));
}
BENCHMARK(BM_SynthesiseOneSecondCue)->Arg(int(engine::audio_out::CueKind::ONCE))
    ->Arg(int(engine::audio_out::CueKind::LOOP))->Arg(int(engine::audio_out::CueKind::MUSIC))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
