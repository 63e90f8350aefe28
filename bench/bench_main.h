#pragma once
// A benchmark program's main. With --benchmark_format=csv the rows are written once every case has
// run: the CSV writer takes its columns from the first rows it is given and stops at a counter it
// has not seen, and the cases of one program report counters of their own.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace benchmain {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
class WholeCsvReporter : public benchmark::CSVReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override { runs_.insert(runs_.end(), runs.begin(), runs.end()); }
  void Finalize() override {
    if (!runs_.empty()) CSVReporter::ReportRuns(runs_);
    CSVReporter::Finalize();
  }

 private:
  std::vector<Run> runs_;
};
#pragma GCC diagnostic pop

inline int run(int argc, char** argv) {
  bool csv = false;
  for (int i = 1; i < argc; ++i) csv = csv || std::strcmp(argv[i], "--benchmark_format=csv") == 0;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (csv) {
    WholeCsvReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchmain

#define KIDSGAME_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return benchmain::run(argc, argv); }
