// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reproducible noise for random test systems. Header-only and free of the
// model, so that the sparse library's tests use it without the rest.
#include <cstdint>

namespace varo::test {

// Uniform in [−amplitude, amplitude]; the same sequence for the same seed on
// every machine.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}

  double Uniform(double amplitude) {
    // 64-bit linear congruential generator (Knuth's MMIX constants), top 53 bits.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    const double unit = static_cast<double>(state_ >> 11) / 9007199254740992.0;
    return (2.0 * unit - 1.0) * amplitude;
  }

 private:
  std::uint64_t state_;
};

}  // namespace varo::test
