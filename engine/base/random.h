#pragma once
// A seedable random source. The ranges are computed by hand rather than with <random>'s
// distributions so that a seed gives the same numbers with every standard library.

#include <cstdint>

namespace kx {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  /// Integer in [min, max); returns min when the range is empty.
  int Range(int min, int max);
  /// Float in [min, max).
  float Range(float min, float max);
  /// Float in [0, 1).
  float Value();

 private:
  std::uint64_t Next();
  std::uint64_t state_[2] = {};
};

}  // namespace kx
