#pragma once
// Counts heap allocations made through operator new in the benchmark binary,
// so a benchmark can report allocations per iteration.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "common/AllocationCount.h"

namespace bench {

/// Reports `allocs` (allocations per iteration) on `state` for the loop it
/// brackets: construct before the loop, call Report after.
class AllocScope {
 public:
  explicit AllocScope(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
  void Report() {
    uint64_t n = AllocationCount() - start_;
    state_.counters["allocs"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
  }

 private:
  benchmark::State& state_;
  uint64_t start_;
};

}  // namespace bench
