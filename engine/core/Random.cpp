/*
 * Turns one seeded generator's output into ranged numbers, so the order of draws decides the
 * results.
 */
#include "engine/core/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range draws nothing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(gen_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  return min + (max - min) * Value();
}

float Random::Value() {
  // 24 bits of the generator: exactly representable, and 1.0 reachable.
  return static_cast<float>(gen_() >> 40) / static_cast<float>((1u << 24) - 1);
}

}  // namespace engine
