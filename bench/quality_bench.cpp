// SPDX-License-Identifier: Apache-2.0
// varo-quality-bench: what the checks beyond one adjustment cost, as ratios
// to one adjustment of the same generated network measured in this run:
// data snooping by rounds (and one at a time up to 20,000 points) of the
// horizontal network, and of the levelling network snooping and robust
// estimation (Huber, IGG-III), with what each left out or down-weighted.
//   varo-quality-bench [POINTS…]     default 20000 100000
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/robust_estimation.h"
#include "app/snooping.h"
#include "app/steps.h"
#include "bench/network_generator.h"
#include "core/message_sink.h"
#include "core/number_text.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace varo;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Snooping one at a time costs an adjustment per observation left out:
// beyond this it is left to the tests' sizes.
constexpr int kOneAtATimeMaxPoints = 20000;

class Quiet final : public MessageSink {
 public:
  void Show(const std::string&) override {}
};

void PlanarRow(int points) {
  Quiet quiet;
  CNetwork network;
  ReadObservations(network, ObservationKind::kPlanar, bench::GeneratePlanarFile({.points = points, .seed = 29}), quiet,
                   "bench.txt");
  if (!ApproximateCoordinates(network, quiet).Done()) {
    std::cout << "  planar " << FormatInt(points) << ": not placed\n";
    return;
  }
  auto start = Clock::now();
  const Adjustment<PlanarResult> once = AdjustPlanar(network, quiet);
  const double adjustment = Seconds(start);
  start = Clock::now();
  const auto rounds = SnoopPlanar(network, quiet);
  const double byRounds = Seconds(start);
  std::cout << "  planar " << FormatInt(points) << ": one adjustment " << FormatFixed(adjustment, 3)
            << " s; snooping by rounds " << FormatFixed(byRounds / adjustment, 1) << " adjustments ("
            << rounds.leftOut.size() << " left out)";
  if (points <= kOneAtATimeMaxPoints) {
    Settings one;
    one.snoopOneAtATime = true;
    start = Clock::now();
    const auto single = SnoopPlanar(network, quiet, one);
    std::cout << ", one at a time " << FormatFixed(Seconds(start) / adjustment, 1) << " (" << single.leftOut.size()
              << ")";
  }
  std::cout << "\n";
  static_cast<void>(once);
}

void LevellingRow(int benchmarks) {
  Quiet quiet;
  CNetwork network;
  ReadObservations(network, ObservationKind::kLevelling,
                   bench::GenerateLevellingFile({.benchmarks = benchmarks, .seed = 29}), quiet, "bench.txt");
  if (!ApproximateHeights(network, quiet).Done()) {
    std::cout << "  levelling " << FormatInt(benchmarks) << ": not heighted\n";
    return;
  }
  Settings settings;
  settings.levellingSigmaPerKmMm = 3.0;  // as generated
  auto start = Clock::now();
  static_cast<void>(AdjustLevelling(network, quiet, settings));
  const double adjustment = Seconds(start);
  start = Clock::now();
  const auto snooped = SnoopLevelling(network, quiet, settings);
  const double snooping = Seconds(start);
  std::cout << "  levelling " << FormatInt(benchmarks) << ": one adjustment " << FormatFixed(adjustment, 3)
            << " s; snooping " << FormatFixed(snooping / adjustment, 1) << " adjustments (" << snooped.leftOut.size()
            << " left out)";
  for (const RobustMethod method : {RobustMethod::kHuber, RobustMethod::kIggIII}) {
    start = Clock::now();
    const RobustResult robust = RobustLevelling(network, quiet, settings, method);
    std::cout << ", " << (method == RobustMethod::kHuber ? "Huber " : "IGG-III ")
              << FormatFixed(Seconds(start) / adjustment, 1) << " (" << robust.rounds << " rounds, "
              << robust.DownWeighted().size() << " below ½)";
  }
  std::cout << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {20000, 100000};
  std::cout << "Checks beyond one adjustment, in adjustments of the same network (this run):\n";
  for (const int points : sizes) {
    if (points < 10) return 1;
    PlanarRow(points);
    LevellingRow(points);
  }
  return 0;
}
