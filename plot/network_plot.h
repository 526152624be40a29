#pragma once
// What the plot of a network draws, found once from the network and kept
// while it stays as it is: the stations that some planar observation aims
// at (each once, in list order), and the lines between observing and
// sighted stations (each pair once, whichever end observed it, or both). A
// station that no observation aims at is drawn neither as a symbol nor by
// its name, though it counts in the extent.
#include <vector>

#include "core/network.h"
#include "plot/plot_frame.h"

namespace varo::plot {

struct PlotLine {
  const CStation* from;  // the station that observed it first in list order
  const CStation* to;
  bool control;  // between two control points: drawn as a double line
};

class NetworkPlot {
 public:
  // The network must outlive the plot and stay as it is meanwhile.
  explicit NetworkPlot(const CNetwork& network);

  const CNetwork& Network() const { return *network_; }
  const PlotExtent& Extent() const { return extent_; }
  const std::vector<const CStation*>& Sighted() const { return sighted_; }
  const std::vector<PlotLine>& Lines() const { return lines_; }
  // Room for every station's index: a table indexed by CStation::index.
  size_t IndexCount() const { return indexCount_; }

 private:
  const CNetwork* network_;
  PlotExtent extent_;
  std::vector<const CStation*> sighted_;
  std::vector<PlotLine> lines_;
  size_t indexCount_ = 0;
};

}  // namespace varo::plot
