// SPDX-License-Identifier: Apache-2.0
// varo-generate: writes a synthetic planar, levelling or GNSS network file.
//   varo-generate planar|levelling|gnss POINTS SEED FILE [--truth FILE]
//                 [--layout scattered|grid|radial|traverse] [--start random|backsight]
//                 [--sessions independent|correlated|chain]
// --sessions: the noise of a GNSS network's baselines drawn each on its own,
// or shared through the receivers of a session, or each on its own for the
// independent baselines of each session alone (bench/gnss_generator.h).
// --truth writes the true coordinates of a planar network (name,X,Y lines)
// or of a GNSS network (name,X,Y,Z, earth-centred).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/gnss_generator.h"
#include "bench/network_generator.h"
#include "core/number_text.h"
#include "core/text_codec.h"

namespace {

int Usage() {
  std::cerr << "usage: varo-generate planar|levelling|gnss POINTS SEED FILE [--truth FILE]\n"
               "                     [--layout scattered|grid|radial|traverse] [--start random|backsight]\n"
               "                     [--sessions independent|correlated|chain]\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) return Usage();
  const std::string kind = argv[1];
  const int points = std::atoi(argv[2]);
  const auto seed = static_cast<std::uint64_t>(std::strtoull(argv[3], nullptr, 10));
  std::string truthPath;
  bool sessionCorrelated = false;
  bool chain = false;
  varo::bench::PlanarNetworkSpec planar;
  planar.points = points;
  planar.seed = seed;
  for (int i = 5; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    if (option == "--truth") {
      truthPath = value;
    } else if (option == "--layout" && (value == "scattered" || value == "grid" || value == "radial" ||
                                         value == "traverse")) {
      planar.layout = value == "grid"       ? varo::bench::PlanarLayout::kGrid
                      : value == "radial"   ? varo::bench::PlanarLayout::kRadial
                      : value == "traverse" ? varo::bench::PlanarLayout::kTraverse
                                            : varo::bench::PlanarLayout::kScattered;
    } else if (option == "--sessions" && (value == "independent" || value == "correlated" || value == "chain")) {
      sessionCorrelated = value == "correlated";
      chain = value == "chain";
    } else if (option == "--start" && (value == "random" || value == "backsight")) {
      planar.setStart =
          value == "random" ? varo::bench::SetStart::kRandomNeighbour : varo::bench::SetStart::kBacksight;
    } else {
      return Usage();
    }
  }
  std::string text;
  if (kind == "planar") {
    const varo::bench::GeneratedNetwork network = varo::bench::GeneratePlanarNetwork(planar);
    text = network.text;
    if (!truthPath.empty()) {
      std::ofstream truth(truthPath, std::ios::binary);
      for (const varo::bench::TruePoint& p : network.truth)
        truth << p.name << ',' << varo::FormatFixed(p.x, 4) << ',' << varo::FormatFixed(p.y, 4) << '\n';
      if (!truth) return 2;
    }
  } else if (kind == "levelling") {
    varo::bench::LevellingNetworkSpec spec;
    spec.benchmarks = points;
    spec.seed = seed;
    text = varo::bench::GenerateLevellingFile(spec);
  } else if (kind == "gnss") {
    const varo::bench::GeneratedGnssNetwork network =
        varo::bench::GenerateGnssNetwork({.points = points,
                                          .seed = seed,
                                          .sessionCorrelated = sessionCorrelated,
                                          .independentBaselinesOnly = chain,
                                          .knownPoints = std::max(4, points / 100)});
    text = network.text;
    if (!truthPath.empty()) {
      std::ofstream truth(truthPath, std::ios::binary);
      for (const varo::bench::GnssTruePoint& p : network.truth)
        truth << p.name << ',' << varo::FormatFixed(p.xyz[0], 4) << ',' << varo::FormatFixed(p.xyz[1], 4) << ','
              << varo::FormatFixed(p.xyz[2], 4) << '\n';
      if (!truth) return 2;
    }
  } else {
    std::cerr << "varo-generate: unknown kind " << kind << "\n";
    return 1;
  }
  std::ofstream out(argv[4], std::ios::binary);
  out << varo::EncodeFileText(text);
  return out ? 0 : 2;
}
