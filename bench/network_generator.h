#pragma once
// Synthetic networks for benchmarks and large tests, written in the
// program's own file formats from true coordinates with the noise of the
// file's a-priori precision. The same seed gives the same files.
#include <cstdint>
#include <string>

namespace varo::bench {

struct PlanarNetworkSpec {
  int points = 1000;
  std::uint64_t seed = 1;
  double spacingMetres = 500.0;
  double sigmaDirectionSeconds = 1.5;
  double sigmaDistConstMm = 2.0;
  double sigmaDistPpm = 2.0;
};

struct LevellingNetworkSpec {
  int benchmarks = 1000;
  std::uint64_t seed = 1;
  double spacingKm = 1.5;
  double sigmaMmPerSqrtKm = 3.0;
};

// Points on a jittered square grid about spacingMetres apart; every station
// observes a direction set to its 4-8 nearest neighbours; every observed
// line has one distance, measured from one of the stations that observe it;
// known points on the border (the four corners and a few more).
std::string GeneratePlanarFile(const PlanarNetworkSpec& spec);

// Benchmarks on a jittered grid joined to their grid neighbours (and some
// diagonals) by lines of 0.5-3 km; a few known heights on the border.
std::string GenerateLevellingFile(const LevellingNetworkSpec& spec);

}  // namespace varo::bench
