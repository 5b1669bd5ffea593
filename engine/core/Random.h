#pragma once
// Seedable randomness. Game code draws from the engine's Random, never rand().
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  /// Integer in [minInclusive, maxExclusive); min when the range is empty.
  [[nodiscard]] int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max].
  [[nodiscard]] float Range(float min, float max);
  /// Float in [0, 1].
  [[nodiscard]] float Value();
  /// -1 or 1, evenly.
  [[nodiscard]] float Sign() { return Value() < 0.5f ? -1.0f : 1.0f; }
  std::mt19937_64& generator() { return gen_; }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
