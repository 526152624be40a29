// Paints the plot of a generated planar network (100,000 points unless a
// count is given) into an image of a window's size: the first paint at the
// whole extent, and repaints zoomed in and panned, beside the time to read
// the network and to find what the plot draws.
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/steps.h"
#include "bench/network_generator.h"
#include "plot/network_plot.h"
#include "plot/plot_files.h"
#include "plot/plot_painter.h"

namespace {

class QuietSink : public varo::MessageSink {
 public:
  void Show(const std::string&) override {}
};

double Milliseconds(const QElapsedTimer& clock) { return clock.nsecsElapsed() / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  using namespace varo;
  const int points = argc > 1 ? std::atoi(argv[1]) : 100000;
  const auto gui = plot::OffscreenGuiForPlots();
  bench::PlanarNetworkSpec spec;
  spec.points = points;
  const std::string text = bench::GeneratePlanarFile(spec);

  CNetwork network;
  QuietSink messages;
  QElapsedTimer clock;
  clock.start();
  ReadObservations(network, ObservationKind::kPlanar, text, messages, "generated");
  const double read = Milliseconds(clock);
  if (!ApproximateCoordinates(network, messages)) {
    std::fprintf(stderr, "varo-plot-bench: the generated network has no approximate coordinates\n");
    return 1;
  }

  clock.restart();
  const plot::NetworkPlot drawn(network);
  const double found = Milliseconds(clock);

  QImage image(1000, 700, QImage::Format_RGB32);
  const QRectF rect(image.rect());
  const auto paint = [&](const plot::PlotView& view) {
    image.fill(Qt::white);
    QPainter painter(&image);
    plot::PaintNetwork(painter, rect, drawn, view, plot::PlotMedium::kScreen);
  };
  clock.restart();
  paint({});
  const double first = Milliseconds(clock);

  const int zoomedIn = -static_cast<int>(drawn.Extent().Larger() * 0.9);
  constexpr int kRepaints = 10;
  clock.restart();
  for (int i = 0; i < kRepaints; ++i) paint({zoomedIn, 0, 0});
  const double zoomed = Milliseconds(clock) / kRepaints;
  clock.restart();
  for (int i = 0; i < kRepaints; ++i) paint({zoomedIn, 40 * i, -25 * i});
  const double panned = Milliseconds(clock) / kRepaints;

  std::printf("%d points, %zu lines, %zu drawn stations\n", points, drawn.Lines().size(), drawn.Sighted().size());
  std::printf("network read                   %9.1f ms\n", read);
  std::printf("what the plot draws found      %9.1f ms  (%.2f × reading)\n", found, found / read);
  std::printf("first paint, whole extent      %9.1f ms  (%.2f × reading)\n", first, first / read);
  std::printf("repaint zoomed in              %9.1f ms  (%.2f × the first paint)\n", zoomed, zoomed / first);
  std::printf("repaint zoomed in and panned   %9.1f ms  (%.2f × the first paint)\n", panned, panned / first);
  return 0;
}
