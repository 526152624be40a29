// SPDX-License-Identifier: Apache-2.0
#include "recording_device.h"

#include <QTextItem>

namespace varo::test {

namespace {

// Stands in for a real paint back end: a QPainter opened on the device drives the engine from
// paintEngine(), and draw calls become entries of the device's Recording. State changes reach
// updateState before the drawing that depends on them, so the engine keeps the last transform and
// brush and applies them to what follows. Lines, rectangles and text positions are stored already
// mapped, ellipses unmapped with their transform, and paths are only counted.
class RecordingEngine : public QPaintEngine {
 public:
  explicit RecordingEngine(Recording& recording) : QPaintEngine(QPaintEngine::AllFeatures), recording_(recording) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  // Only the parts flagged in state() are taken; the others keep their earlier value, as Qt
  // reports changes and not the whole state.
  void updateState(const QPaintEngineState& changed) override {
    if (changed.state() & DirtyTransform) transform_ = changed.transform();
    if (changed.state() & DirtyBrush) brush_ = changed.brush();
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) recording_.lines.push_back(transform_.map(lines[i]));
  }
  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) recording_.lines.push_back(transform_.map(QLineF(lines[i])));
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      recording_.rects.push_back(transform_.mapRect(rects[i]));
      // Pushed together with the rectangle, so rectFills[i] belongs to rects[i]; an invalid QColor
      // marks a rectangle without fill.
      recording_.rectFills.push_back(brush_.style() == Qt::NoBrush ? QColor() : brush_.color());
    }
  }
  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const QRectF r(rects[i]);
      drawRects(&r, 1);
    }
  }
  void drawEllipse(const QRectF& rect) override {
    // Mapping the rectangle here would leave only the bounding box of a turned ellipse, hence the
    // separate transform.
    recording_.ellipses.push_back({rect, transform_, brush_.style(), brush_.color()});
  }
  void drawEllipse(const QRect& rect) override { drawEllipse(QRectF(rect)); }
  void drawPath(const QPainterPath&) override { ++recording_.paths; }
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    recording_.texts.push_back({transform_.map(at), item.text()});
  }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

 private:
  Recording& recording_;
  QTransform transform_;
  QBrush brush_;
};

}  // namespace

// The engine holds a reference to recording_, which is declared before engine_ and therefore
// outlives it.
RecordingDevice::RecordingDevice(QSize size) : size_(size), engine_(std::make_unique<RecordingEngine>(recording_)) {}

RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const { return engine_.get(); }

int RecordingDevice::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      // Qt expects the ratio as a fixed-point integer here, so the plain 1 above is multiplied by
      // Qt's scale factor.
      return int(QPaintDevice::devicePixelRatioFScale());
    case PdmWidthMM:
      // Millimetres at 96 dpi, width * 25.4 / 96 in whole numbers: 960 pixels give 254, and 100
      // pixels give 26, the fraction being dropped.
      return size_.width() * 254 / 960;
    case PdmHeightMM:
      return size_.height() * 254 / 960;
    default:
      return 0;
  }
}

}  // namespace varo::test
