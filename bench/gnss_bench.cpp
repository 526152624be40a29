// SPDX-License-Identifier: Apache-2.0
// varo-gnss-bench: times the GNSS adjustment of generated networks, step
// by step (generate, read, form, solve, result), and prints how the time
// grows with the size as ratios measured in this run.
//   varo-gnss-bench [POINTS…]     default 20000 100000
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "adjust/gnss_system.h"
#include "bench/gnss_generator.h"
#include "core/number_text.h"
#include "input/baseline_reader.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {20000, 100000};
  double firstTotal = 0.0;
  for (const int points : sizes) {
    if (points < 4) return 1;
    auto start = Clock::now();
    const varo::bench::GeneratedGnssNetwork generated =
        varo::bench::GenerateGnssNetwork({.points = points, .seed = 7, .knownPoints = std::max(4, points / 200)});
    const double generate = Seconds(start);
    start = Clock::now();
    varo::CNetwork network;
    varo::ReadBaselineText(network, generated.text);
    const double read = Seconds(start);
    start = Clock::now();
    varo::DiscardingSink messages;
    varo::GnssSystem system(network, messages);
    const double form = Seconds(start);
    start = Clock::now();
    const varo::Outcome solved = system.Solve(messages);
    const double solve = Seconds(start);
    start = Clock::now();
    const varo::GnssResult result = system.Result(messages);
    const double checks = Seconds(start);
    const double total = read + form + solve + checks;
    if (firstTotal == 0.0) firstTotal = total;
    std::cout << points << " points, " << network.Observations().size() << " baselines, "
              << system.UnknownCount() << " unknowns: generate " << varo::FormatFixed(generate, 2) << " s, read "
              << varo::FormatFixed(read, 2) << " s, form " << varo::FormatFixed(form, 2) << " s, solve "
              << varo::FormatFixed(solve, 2) << " s, result " << varo::FormatFixed(checks, 2) << " s; m0 "
              << varo::FormatFixed(result.summary.m0, 3) << (solved ? "" : " (" + solved.message + ")")
              << "; time / first size " << varo::FormatFixed(total / firstTotal, 1) << "\n";
  }
  return 0;
}
