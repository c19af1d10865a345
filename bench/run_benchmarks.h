#pragma once

#include <benchmark/benchmark.h>

namespace vorq::bench {

// The part of main() every benchmark with a Qt application object shares: the application is
// made by the caller (it takes Qt's options first), then the benchmark library takes its own
// and runs what was asked, through `reporter` when one is given.
inline int runBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  if (reporter != nullptr) {
    benchmark::RunSpecifiedBenchmarks(reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace vorq::bench
