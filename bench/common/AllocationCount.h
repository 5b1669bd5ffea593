#pragma once
// The number of heap allocations made through operator new so far, counted
// by bench/common/AllocCounter.cpp in the binaries that link it (the
// benchmarks, and the tests that show a path allocates nothing).
#include <cstdint>

namespace bench {

[[nodiscard]] uint64_t AllocationCount();

}  // namespace bench
