// SPDX-License-Identifier: Apache-2.0
// Paints the plot of a generated planar network (100,000 points unless a
// count is given) into an image of a window's size, 1000 × 700: the first
// paint at the whole extent, and repaints zoomed in and panned, beside the
// time to read the network and to find what the plot draws. The machine may
// be shared: each figure is the best and the median of several runs, as wall
// time and as the processor time of the process, and each is given as a
// share of its target (under 1 is within it).
//   varo-plot-bench [POINTS] [--runs N]
#include <time.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/steps.h"
#include "bench/network_generator.h"
#include "plot/network_plot.h"
#include "plot/plot_files.h"
#include "plot/plot_painter.h"

namespace {

constexpr double kFirstPaintTarget = 300;  // ms
constexpr double kRepaintTarget = 50;      // ms

double ProcessorMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall and processor times of runs of one thing.
struct Timings {
  std::vector<double> wall, processor;

  template <typename Work>
  void Time(Work&& work) {
    QElapsedTimer clock;
    const double cpu = ProcessorMilliseconds();
    clock.start();
    work();
    wall.push_back(clock.nsecsElapsed() / 1e6);
    processor.push_back(ProcessorMilliseconds() - cpu);
  }
};

double Best(std::vector<double> v) { return *std::min_element(v.begin(), v.end()); }
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void PrintRow(const char* what, const Timings& t, double target) {
  std::printf("%-30s %8.1f %8.1f %8.1f %8.1f", what, Best(t.wall), Median(t.wall), Best(t.processor),
              Median(t.processor));
  if (target > 0) std::printf("   < %3.0f ms: %.2f", target, Best(t.wall) / target);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace varo;
  int points = 100000;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else points = std::atoi(argv[i]);
  }
  const auto gui = plot::OffscreenGuiForPlots();
  bench::PlanarNetworkSpec spec;
  spec.points = points;
  const std::string text = bench::GeneratePlanarFile(spec);

  CNetwork network;
  varo::DiscardingSink messages;
  Timings read;
  read.Time([&] { ReadObservations(network, ObservationKind::kPlanar, text, messages, "generated"); });
  if (!ApproximateCoordinates(network, messages)) {
    std::fprintf(stderr, "varo-plot-bench: the generated network has no approximate coordinates\n");
    return 1;
  }

  QImage image(1000, 700, QImage::Format_RGB32);
  const QRectF rect(image.rect());
  const auto paint = [&](const plot::NetworkPlot& drawn, const plot::PlotView& view, plot::PaintBuffers* buffers) {
    image.fill(Qt::white);
    QPainter painter(&image);
    plot::PaintNetwork(painter, rect, drawn, view, plot::PlotMedium::kScreen, buffers);
  };

  // A window has drawn text before it shows a plot: the fonts are found
  // once, untimed, as it would have.
  {
    QPainter painter(&image);
    painter.setFont(plot::NameFont(12));
    painter.drawText(QPointF(10, 20), "0 m N");
  }

  // Each first paint is of a network state of its own: what the plot draws
  // found again, nothing kept from an earlier paint.
  Timings found, first;
  std::vector<plot::NetworkPlot> states;
  states.reserve(size_t(runs));
  for (int i = 0; i < runs; ++i) {
    found.Time([&] { states.emplace_back(AdjustedNetwork(network)); });
    first.Time([&] { paint(states.back(), {}, nullptr); });
  }

  const plot::NetworkPlot& drawn = states.back();
  plot::PaintBuffers buffers;
  paint(drawn, {}, &buffers);
  const int zoomedIn = -static_cast<int>(drawn.Extent().Larger() * 0.9);
  const int repaints = 2 * runs;
  Timings zoomed, panned, whole;
  for (int i = 0; i < repaints; ++i) zoomed.Time([&] { paint(drawn, {zoomedIn, 0, 0}, &buffers); });
  for (int i = 0; i < repaints; ++i) panned.Time([&] { paint(drawn, {zoomedIn, 40 * i, -25 * i}, &buffers); });
  for (int i = 0; i < repaints; ++i) whole.Time([&] { paint(drawn, {0, 7 * i, 0}, &buffers); });

  std::printf("plot of %d points: %zu lines, %zu drawn stations, into %d × %d pixels\n", points, drawn.Lines().size(),
              drawn.Sighted().size(), image.width(), image.height());
  std::printf("milliseconds, best and median of %d runs (repaints %d)\n", runs, repaints);
  std::printf("%-30s %8s %8s %8s %8s   %s\n", "", "wall", "median", "cpu", "median", "target: wall best/target");
  PrintRow("network read (once)", read, 0);
  PrintRow("what the plot draws found", found, 0);
  PrintRow("first paint, whole extent", first, kFirstPaintTarget);
  PrintRow("repaint, whole extent panned", whole, kRepaintTarget);
  PrintRow("repaint zoomed in", zoomed, kRepaintTarget);
  PrintRow("repaint zoomed in and panned", panned, kRepaintTarget);
  return 0;
}
