// varo-generate: writes a synthetic planar or levelling network file.
//   varo-generate planar|levelling POINTS SEED FILE
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/network_generator.h"
#include "core/text_codec.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: varo-generate planar|levelling POINTS SEED FILE\n";
    return 1;
  }
  const std::string kind = argv[1];
  const int points = std::atoi(argv[2]);
  const auto seed = static_cast<std::uint64_t>(std::strtoull(argv[3], nullptr, 10));
  std::string text;
  if (kind == "planar") {
    varo::bench::PlanarNetworkSpec spec;
    spec.points = points;
    spec.seed = seed;
    text = varo::bench::GeneratePlanarFile(spec);
  } else if (kind == "levelling") {
    varo::bench::LevellingNetworkSpec spec;
    spec.benchmarks = points;
    spec.seed = seed;
    text = varo::bench::GenerateLevellingFile(spec);
  } else {
    std::cerr << "varo-generate: unknown kind " << kind << "\n";
    return 1;
  }
  std::ofstream out(argv[4], std::ios::binary);
  out << varo::EncodeFileText(text);
  return out ? 0 : 2;
}
