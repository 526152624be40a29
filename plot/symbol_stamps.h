// SPDX-License-Identifier: Apache-2.0
#pragma once
// A symbol drawn once into small images, one for each quarter-pixel offset,
// and then stamped wherever a station stands: on a raster device a stamp
// costs a small fraction of filling and outlining an antialiased shape, and
// a network of 100,000 points draws 100,000 symbols at its whole extent.
// The stamp stands within an eighth of a pixel of where the shape would.
#include <QImage>
#include <QPainter>
#include <array>
#include <functional>

namespace varo::plot {

class SymbolStamps {
 public:
  // Whether a symbol reaching reach pixels from its centre is worth
  // stamping; stamps are for a painter on a raster device whose transform
  // only moves (no turning, no scaling).
  static bool Worth(double reach);

  // draw paints the symbol centred on the point it is given, with the pen
  // and antialiasing of painter; reach bounds it, pen included.
  SymbolStamps(const QPainter& painter, double reach, const std::function<void(QPainter&, QPointF)>& draw);

  // Stamps the symbol centred on at (logical coordinates of painter).
  void Stamp(QPainter& painter, QPointF at) const;

 private:
  static constexpr int kSteps = 4;  // offsets per pixel along each axis
  int centre_ = 0;                  // pixels from an image's corner to its centre
  std::array<QImage, kSteps * kSteps> images_;
};

}  // namespace varo::plot
