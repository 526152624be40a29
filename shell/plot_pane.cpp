// SPDX-License-Identifier: Apache-2.0
#include "shell/plot_pane.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "core/angles.h"
#include "core/number_text.h"
#include "export/table_values.h"

namespace varo::shell {

namespace {

// One notch of the wheel (120) is one zoom step of 40 metres.
constexpr int kWheelDivisor = 3;
constexpr double kPointingRadius = 6;  // pixels around a station that name it

}  // namespace

PlotPane::PlotPane(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setMouseTracking(true);
}

void PlotPane::SetDocument(const WindowDocument* document) {
  document_ = document;
  drawn_.reset();
  picture_ = QImage();
  pointed_ = nullptr;
  update();
}

void PlotPane::SetFlagged(plot::FlaggedLines flagged) {
  flagged_ = std::move(flagged);
  drawn_.reset();
  picture_ = QImage();
  update();
}

const plot::NetworkPlot* PlotPane::Drawn() {
  if (!document_) return nullptr;
  if (!drawn_) drawn_.emplace(document_->Adjusted(), flagged_);
  return &*drawn_;
}

// The floor applies at once, so that zooming in past it changes nothing and
// the next zoom out is one step back from where the plot stands.
void PlotPane::ZoomBy(int metres) {
  const plot::NetworkPlot* drawn = Drawn();
  view_.zoom += metres;
  if (drawn) view_.zoom = plot::FlooredZoom(drawn->Extent().Larger(), view_.zoom);
  update();
}

void PlotPane::ZoomIn() { ZoomBy(-plot::kZoomStep); }
void PlotPane::ZoomOut() { ZoomBy(plot::kZoomStep); }

void PlotPane::Restore() {
  view_ = {};
  panBase_ = {};
  update();
}

plot::PlotFrame PlotPane::CurrentFrame() {
  const plot::NetworkPlot* drawn = Drawn();
  return plot::FramePlot(drawn ? drawn->Extent() : plot::PlotExtent{}, QRectF(rect()), plot::PlotMedium::kScreen,
                         view_);
}

plot::PlotView PlotPane::ViewFor(const QRectF& rect, plot::PlotMedium medium) const {
  plot::PlotView view = view_;
  if (!drawn_ || width() <= 0 || height() <= 0) return view;
  const plot::PlotFrame screen =
      plot::FramePlot(drawn_->Extent(), QRectF(this->rect()), plot::PlotMedium::kScreen, view_);
  const plot::PlotFrame other = plot::FramePlot(drawn_->Extent(), rect, medium, view_);
  const double ratio = other.span / screen.span;
  if (std::isfinite(ratio) && ratio > 0) {
    view.panX = qRound(view_.panX * ratio);
    view.panY = qRound(view_.panY * ratio);
  }
  return view;
}

void PlotPane::paintEvent(QPaintEvent*) {
  const plot::NetworkPlot* drawn = Drawn();
  if (!drawn) return;
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  const bool sameView =
      pictureView_.zoom == view_.zoom && pictureView_.panX == view_.panX && pictureView_.panY == view_.panY;
  const bool samePicture = !picture_.isNull() && picture_.size() == pixels && picture_.devicePixelRatio() == ratio;
  // While the middle button drags, the kept picture moves with the mouse;
  // the plot is drawn again where the drag ends.
  if (panning_ && samePicture && pictureView_.zoom == view_.zoom) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(QPointF(view_.panX - pictureView_.panX, view_.panY - pictureView_.panY), picture_);
    return;
  }
  if (!samePicture || !sameView) {
    picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::white);
    QPainter painter(&picture_);
    plot::PaintNetwork(painter, QRectF(rect()), *drawn, view_, plot::PlotMedium::kScreen, &buffers_);
    pictureView_ = view_;
  }
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), picture_);
}

void PlotPane::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (panning_) return;  // swallowed while the middle button drags
  const int metres = event->angleDelta().y() / kWheelDivisor;
  if (metres != 0) ZoomBy(metres);
}

void PlotPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    panning_ = true;
    press_ = event->position().toPoint();
    panBase_ = QPoint(view_.panX, view_.panY);
    setCursor(Qt::ClosedHandCursor);
  }
  QWidget::mousePressEvent(event);
}

void PlotPane::mouseMoveEvent(QMouseEvent* event) {
  if (panning_) {
    const QPoint moved = event->position().toPoint() - press_;
    view_.panX = panBase_.x() + moved.x();
    view_.panY = panBase_.y() + moved.y();
    update();
  } else {
    PointAt(event->position());
  }
  QWidget::mouseMoveEvent(event);
}

void PlotPane::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && panning_) {
    panning_ = false;
    panBase_ = QPoint(view_.panX, view_.panY);
    unsetCursor();
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

void PlotPane::PointAt(QPointF position) {
  const plot::NetworkPlot* drawn = Drawn();
  const CStation* station = drawn ? plot::StationNear(*drawn, CurrentFrame(), position, kPointingRadius) : nullptr;
  if (station == pointed_) return;
  pointed_ = station;
  const QString text = station ? Describe(drawn->Adjusted(), *station) : QString();
  setToolTip(text);
  if (station) QToolTip::showText(mapToGlobal(position.toPoint()), text, this);
  else QToolTip::hideText();
  emit Pointed(text);
}

// The numbers as the tables print them, and "无" for one that does not
// exist, as a sentence says it; the axis of the ellipse from 0° to 179°.
QString PlotPane::Describe(const AdjustedNetwork& adjusted, const CStation& s) {
  const auto q = [](const std::string& text) { return QString::fromStdString(text); };
  QString text = q(s.name) + "  X=" + q(FixedOrWord(adjusted.X(s))) + "  Y=" + q(FixedOrWord(adjusted.Y(s)));
  if (s.isKnownXY) return text + "  已知点";
  const std::string mp = Centimetres(adjusted.Mp(s));
  text += "  MP=" + (mp.empty() ? q(std::string(kNoValueWord)) : q(mp) + "cm");
  if (adjusted.EllipseE(s) > 0) {
    const double azimuth = adjusted.EllipseAzimuth(s);
    const double axis = azimuth < 0 ? azimuth + kPi : azimuth;
    text += "  E=" + q(Fixed3(SemiMajorAxisCm(adjusted, s))) + "cm  F=" + q(Fixed3(SemiMinorAxisCm(adjusted, s))) +
            "cm  E方位=" + q(FormatDms(axis, false));
  }
  return text;
}

}  // namespace varo::shell
