// A long scripted session headless, as `kidsgame run` plays it: title, world map, School and the
// bus, then ten simulated minutes in the bus with touches. Reports simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/application.h"
#include "runner.h"

namespace {

const char* const kSession =
    "wait 70\n"
    "tap 884.843 354.78\n"
    "wait 2\n"
    "tap 218 699.46\n"
    "wait 5\n"
    "drag 900 200 500 400 30\n"
    "rub 500 400 40 20 120\n"
    "wait 600\n";

void runSession(benchmark::State& state, bool withTrace) {
  const auto commands = host::parseScript(kSession);
  std::ofstream nowhere("/dev/null");
  double simulatedSeconds = 0;
  for (auto _ : state) {
    std::ostringstream messages;
    host::Session session(host::Options{}, &engine::applicationMain, messages,
                          withTrace ? &nowhere : nullptr);
    session.launch();
    session.run(commands);
    simulatedSeconds += double(session.framesRun()) / 60.0;
  }
  state.counters["simulated_s_per_wall_s"] = benchmark::Counter(simulatedSeconds, benchmark::Counter::kIsRate);
}

void BM_HostSession(benchmark::State& state) { runSession(state, false); }
void BM_HostSessionWithTrace(benchmark::State& state) { runSession(state, true); }

BENCHMARK(BM_HostSession)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HostSessionWithTrace)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
