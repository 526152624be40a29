// SPDX-License-Identifier: Apache-2.0
#pragma once
// A paint device that keeps what is painted on it instead of pixels: every
// line, rectangle, ellipse (with the brush and transform it was drawn with)
// and text, so that tests can count what the plot draws.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTransform>
#include <memory>
#include <vector>

namespace varo::test {

struct RecordedEllipse {
  QRectF rect;
  QTransform transform;
  Qt::BrushStyle brushStyle;
  QColor brushColor;
};

struct RecordedText {
  QPointF at;  // device position of the baseline's start
  QString text;
};

struct Recording {
  std::vector<QLineF> lines;  // in device coordinates
  std::vector<QRectF> rects;  // device coordinates of unturned rectangles
  std::vector<QColor> rectFills;
  std::vector<RecordedEllipse> ellipses;
  std::vector<RecordedText> texts;
  int paths = 0;
};

class RecordingDevice : public QPaintDevice {
 public:
  explicit RecordingDevice(QSize size);
  ~RecordingDevice() override;
  QPaintEngine* paintEngine() const override;
  const Recording& Recorded() const { return recording_; }

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QSize size_;
  Recording recording_;
  std::unique_ptr<QPaintEngine> engine_;
};

}  // namespace varo::test
