// SPDX-License-Identifier: Apache-2.0
// How soon a step stops once it is cancelled: on a generated planar network
// (100,000 points unless a count is given) each of the window's long steps
// — approximate coordinates, the adjustment with the checks of its
// observations, the report — runs once to its end on a thread of its own,
// then again, cancelled after a while (every quarter second of its first
// two, and every eighth of its whole time); the time from the cancel to the
// step's return is printed for each, with the largest. A cancelled report must
// leave the old file as it was.
//   varo-cancel-bench [POINTS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "adjust/planar_system.h"
#include "app/steps.h"
#include "bench/network_generator.h"
#include "core/adjusted_network.h"
#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "export/report_writer.h"

namespace {

using namespace varo;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One run of a step's work on a network of its own, from start to return.
using Step = std::function<Outcome(CNetwork& network, const Feedback& feedback)>;

struct Run {
  double seconds = 0.0;       // from start to return
  double afterCancel = -1.0;  // from the cancel to the return; negative: it ended before the cancel
  Ending ending = Ending::kDone;
};

Run RunOnThread(const CNetwork& prepared, const Step& step, double cancelAfterSeconds) {
  CNetwork network = prepared.Clone();
  Feedback feedback;
  Run run;
  Clock::time_point returned;
  const Clock::time_point start = Clock::now();
  std::thread worker([&] {
    run.ending = step(network, feedback).ending;
    returned = Clock::now();
  });
  Clock::time_point cancelled;
  if (cancelAfterSeconds >= 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(cancelAfterSeconds));
    cancelled = Clock::now();
    feedback.Cancel();
  }
  worker.join();
  run.seconds = Seconds(returned - start);
  if (cancelAfterSeconds >= 0 && run.ending == Ending::kCancelled) run.afterCancel = Seconds(returned - cancelled);
  return run;
}

const char* EndingName(Ending ending) {
  switch (ending) {
    case Ending::kDone:
      return "done";
    case Ending::kCancelled:
      return "cancelled";
    default:
      return "other";
  }
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  const int points = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (points <= 0) {
    std::fprintf(stderr, "usage: varo-cancel-bench [POINTS]\n");
    return EXIT_FAILURE;
  }
  bench::PlanarNetworkSpec spec;
  spec.points = points;
  DiscardingSink quiet;

  CNetwork read;
  if (!ReadObservations(read, ObservationKind::kPlanar, bench::GeneratePlanarFile(spec), quiet, "generated")
           .outcome.Done()) {
    std::fprintf(stderr, "varo-cancel-bench: the generated network was not read\n");
    return EXIT_FAILURE;
  }
  CNetwork approximated = read.Clone();
  static_cast<void>(ApproximateCoordinates(approximated, quiet));
  // The report shows the approximated network with its adjustment's result.
  const Adjustment<PlanarResult> adjustment = AdjustPlanar(approximated, quiet);

  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "varo-cancel-bench";
  std::filesystem::create_directories(folder);
  const std::string report = (folder / "report.htm").string();
  const std::string old = "old report\r\n";

  struct Timed {
    const char* name;
    const CNetwork* network;
    Step step;
  };
  const Timed steps[] = {
      {"approx", &read, [&](CNetwork& n, const Feedback& f) { return ApproximateCoordinates(n, quiet, f); }},
      // As the window's step: the adjustment with the checks of its observations.
      {"adjust", &approximated,
       [&](CNetwork& n, const Feedback& f) {
         const Adjustment<PlanarResult> a = AdjustPlanar(n, quiet, Settings{}, SolverPath::kBySize, f);
         return f.IsCancelled() ? Outcome::Failure(Ending::kCancelled) : a.outcome;
       }},
      {"report", &approximated,
       [&](CNetwork& n, const Feedback& f) {
         std::ofstream(report, std::ios::binary) << old;
         return WriteReport(AdjustedNetwork(n, adjustment.result), report, f);
       }},
  };

  std::printf("varo-cancel-bench: %d planar points, %zu stations\n", points, read.StationCount());
  std::printf("%-8s %10s %10s %14s  %s\n", "step", "whole s", "cancel at s", "to return ms", "ending");
  double largest = 0.0;
  bool oldKept = true;
  for (const Timed& t : steps) {
    const Run whole = RunOnThread(*t.network, t.step, -1);
    std::printf("%-8s %10.3f %10s %14s  %s\n", t.name, whole.seconds, "-", "-", EndingName(whole.ending));
    // The first seconds go through several short phases: each is met.
    std::vector<double> delays;
    for (double at = 0.25; at <= 2.0 && at < whole.seconds; at += 0.25) delays.push_back(at);
    for (int eighth = 1; eighth < 8; ++eighth)
      if (eighth * whole.seconds / 8 > 2.0) delays.push_back(eighth * whole.seconds / 8);
    for (const double delay : delays) {
      const Run cancelled = RunOnThread(*t.network, t.step, delay);
      if (cancelled.afterCancel >= 0) {
        largest = std::max(largest, cancelled.afterCancel);
        std::printf("%-8s %10s %10.3f %14.1f  %s\n", t.name, "", delay, 1e3 * cancelled.afterCancel,
                    EndingName(cancelled.ending));
      } else {
        std::printf("%-8s %10s %10.3f %14s  %s (before the cancel)\n", t.name, "", delay, "-",
                    EndingName(cancelled.ending));
      }
      if (std::string(t.name) == "report" && cancelled.ending == Ending::kCancelled)
        oldKept = oldKept && ReadBytes(report) == old;
    }
  }
  std::filesystem::remove_all(folder);
  std::printf("largest time from a cancel to the return: %.1f ms\n", 1e3 * largest);
  std::printf("cancelled reports left the old file: %s\n", oldKept ? "yes" : "NO");
  return oldKept ? EXIT_SUCCESS : EXIT_FAILURE;
}
