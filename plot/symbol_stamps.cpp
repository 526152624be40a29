// SPDX-License-Identifier: Apache-2.0
#include "plot/symbol_stamps.h"

#include <cmath>

namespace varo::plot {

namespace {

constexpr double kLargestStampReach = 32;  // pixels: larger symbols are few and drawn as shapes

}  // namespace

bool SymbolStamps::Worth(double reach) { return reach > 0 && reach <= kLargestStampReach; }

SymbolStamps::SymbolStamps(const QPainter& painter, double reach, const std::function<void(QPainter&, QPointF)>& draw) {
  centre_ = static_cast<int>(std::ceil(reach)) + 1;
  const int side = 2 * centre_ + 1;
  for (int row = 0; row < kSteps; ++row) {
    for (int column = 0; column < kSteps; ++column) {
      QImage& image = images_[size_t(row * kSteps + column)];
      image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      QPainter stamp(&image);
      stamp.setRenderHints(painter.renderHints());
      stamp.setPen(painter.pen());
      draw(stamp, QPointF(centre_ + double(column) / kSteps, centre_ + double(row) / kSteps));
    }
  }
}

void SymbolStamps::Stamp(QPainter& painter, QPointF at) const {
  // Where at falls on the device, split into a whole pixel and the nearest
  // quarter of one; the image goes to the whole pixel, so that it is copied
  // pixel for pixel.
  const QPointF device = painter.deviceTransform().map(at);
  double x = std::floor(device.x()), y = std::floor(device.y());
  int column = static_cast<int>(std::lround((device.x() - x) * kSteps));
  int row = static_cast<int>(std::lround((device.y() - y) * kSteps));
  if (column == kSteps) column = 0, x += 1;
  if (row == kSteps) row = 0, y += 1;
  const QPointF corner(at.x() + (x - centre_ - device.x()), at.y() + (y - centre_ - device.y()));
  painter.drawImage(corner, images_[size_t(row * kSteps + column)]);
}

}  // namespace varo::plot
