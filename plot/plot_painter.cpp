#include "plot/plot_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/angles.h"

namespace varo::plot {

namespace {

const QColor kControlFill(0, 255, 0);
const QColor kNewPointFill(200, 0, 0);

constexpr double kSquareHalf = 0.006;     // of S: half the side of a control point's square
constexpr double kDotRadius = 0.004;      // of S: a new point's dot
constexpr double kDoubleLineGap = 0.004;  // of S: each line of a control side from its centre line
constexpr double kLargestEllipse = 0.05;  // of S: the largest E
constexpr double kScreenNamePixels = 12;
constexpr double kPaperNameShare = 0.015;  // of S
constexpr double kPaperPenShare = 0.0012;  // of S
constexpr double kNameOffsetMetres = 5;    // names stand right of and below their point
// On the screen symbols keep a size that the eye finds at any window size.
constexpr double kSmallestScreenSquare = 3.5;  // pixels, half the side
constexpr double kSmallestScreenDot = 2.5;     // pixels, radius

bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Where names stand already, in cells of the names' height: a name is
// written only where it covers no cell that another covers, so that a dense
// network at a small scale shows the names that have room instead of a
// black smear. Names of a network drawn at a scale where they do not touch
// are all written.
class NameRoom {
 public:
  NameRoom(const QRectF& rect, double cell)
      : rect_(rect),
        cell_(cell),
        columns_(std::max(1, static_cast<int>(std::ceil(rect.width() / cell)))),
        rows_(std::max(1, static_cast<int>(std::ceil(rect.height() / cell)))),
        taken_(size_t(columns_) * size_t(rows_), false) {}

  // Whether the cell at point is taken: a name there has no room.
  bool Taken(QPointF point) const {
    if (!rect_.contains(point)) return false;
    const int c = std::min(columns_ - 1, static_cast<int>((point.x() - rect_.left()) / cell_));
    const int r = std::min(rows_ - 1, static_cast<int>((point.y() - rect_.top()) / cell_));
    return taken_[size_t(r) * size_t(columns_) + size_t(c)];
  }

  // Takes the room of box if it is free; a box must start inside the
  // rectangle.
  bool Take(const QRectF& box) {
    if (!rect_.contains(box.topLeft())) return false;
    const int left = static_cast<int>((box.left() - rect_.left()) / cell_);
    const int right = std::min(columns_ - 1, static_cast<int>((box.right() - rect_.left()) / cell_));
    const int top = static_cast<int>((box.top() - rect_.top()) / cell_);
    const int bottom = std::min(rows_ - 1, static_cast<int>((box.bottom() - rect_.top()) / cell_));
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c)
        if (taken_[size_t(r) * size_t(columns_) + size_t(c)]) return false;
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) taken_[size_t(r) * size_t(columns_) + size_t(c)] = true;
    return true;
  }

 private:
  QRectF rect_;
  double cell_;
  int columns_, rows_;
  std::vector<bool> taken_;
};

struct Sizes {
  double pen, square, dot, gap, ellipse, nameFont, nameOffset;
};

Sizes SizesFor(const PlotFrame& frame, PlotMedium medium) {
  const double s = frame.span;
  Sizes z;
  z.pen = medium == PlotMedium::kScreen ? 1.0 : std::max(1.0, s * kPaperPenShare);
  z.square = s * kSquareHalf;
  z.dot = s * kDotRadius;
  if (medium == PlotMedium::kScreen) {
    z.square = std::max(z.square, kSmallestScreenSquare);
    z.dot = std::max(z.dot, kSmallestScreenDot);
  }
  z.gap = s * kDoubleLineGap;
  z.ellipse = s * kLargestEllipse;
  z.nameFont = medium == PlotMedium::kScreen ? kScreenNamePixels : std::max(1.0, std::trunc(s * kPaperNameShare));
  // Five metres off the point, but never on its symbol: at a small scale
  // five metres are less than a pixel.
  z.nameOffset = std::max(kNameOffsetMetres * frame.scale, z.square + z.pen);
  return z;
}

// Lines and symbols wholly outside the rectangle are not drawn at all. The
// lines go to the painter in one call: one call per line costs more than the
// drawing of a large network.
void PaintLines(QPainter& painter, const QRectF& rect, const NetworkPlot& plot, const std::vector<QPointF>& at,
                const Sizes& z) {
  const QRectF reach = rect.adjusted(-z.gap, -z.gap, z.gap, z.gap);
  std::vector<QLineF> lines;
  lines.reserve(plot.Lines().size());
  for (const PlotLine& line : plot.Lines()) {
    const QPointF p = at[line.from->index];
    const QPointF q = at[line.to->index];
    if (!Finite(p) || !Finite(q)) continue;
    if (std::max(p.x(), q.x()) < reach.left() || std::min(p.x(), q.x()) > reach.right() ||
        std::max(p.y(), q.y()) < reach.top() || std::min(p.y(), q.y()) > reach.bottom())
      continue;
    if (!line.control) {
      lines.emplace_back(p, q);
      continue;
    }
    // Two lines, one on either side of the centre line.
    const QPointF d = q - p;
    const double length = std::hypot(d.x(), d.y());
    if (!(length > 0)) continue;
    const QPointF normal(-d.y() / length * z.gap, d.x() / length * z.gap);
    lines.emplace_back(p + normal, q + normal);
    lines.emplace_back(p - normal, q - normal);
  }
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// Over the other lines, three times as thick and red.
void PaintFlagged(QPainter& painter, const NetworkPlot& plot, const std::vector<QPointF>& at, const QPen& pen) {
  if (plot.Flagged().empty()) return;
  std::vector<QLineF> lines;
  for (const PlotLine& line : plot.Flagged()) {
    const QPointF p = at[line.from->index];
    const QPointF q = at[line.to->index];
    if (Finite(p) && Finite(q)) lines.emplace_back(p, q);
  }
  QPen red = pen;
  red.setColor(Qt::red);
  red.setWidthF(3 * pen.widthF());
  painter.save();
  painter.setPen(red);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  painter.restore();
}

// Before it is turned the ellipse's E axis stands north (up) and its F axis
// east; it turns clockwise by the azimuth of E, as azimuths run.
void PaintEllipse(QPainter& painter, QPointF at, const CStation& s, double maxE, const Sizes& z) {
  if (!(maxE > 0)) return;
  const double major = s.ellipseE / maxE * z.ellipse;
  const double minor = s.ellipseF / maxE * z.ellipse;
  if (!std::isfinite(major) || !std::isfinite(minor) || !std::isfinite(s.ellipseAzimuth)) return;
  painter.save();
  painter.translate(at);
  painter.rotate(s.ellipseAzimuth * kDegreesPerRadian);
  painter.drawEllipse(QPointF(0, 0), minor, major);
  painter.restore();
}

void PaintSymbols(QPainter& painter, const QRectF& rect, const NetworkPlot& plot, const std::vector<QPointF>& at,
                  const Sizes& z) {
  const double maxE = plot.Extent().maxE;
  const double largest = std::max({z.ellipse, z.square, z.dot});
  const QRectF reach = rect.adjusted(-largest, -largest, largest, largest);
  for (const CStation* s : plot.Sighted()) {
    const QPointF p = at[s->index];
    if (!Finite(p) || !reach.contains(p)) continue;
    if (s->isKnownXY) {
      painter.setBrush(kControlFill);
      painter.drawRect(QRectF(p.x() - z.square, p.y() - z.square, 2 * z.square, 2 * z.square));
      continue;
    }
    painter.setBrush(Qt::NoBrush);
    PaintEllipse(painter, p, *s, maxE, z);
    painter.setBrush(kNewPointFill);
    painter.drawEllipse(p, z.dot, z.dot);
  }
}

void PaintNames(QPainter& painter, const QRectF& rect, const NetworkPlot& plot, const std::vector<QPointF>& at,
                const Sizes& z) {
  painter.setFont(NameFont(z.nameFont));
  const QFontMetricsF metrics(painter.font(), painter.device());
  NameRoom room(rect, metrics.height());
  for (const CStation* s : plot.Sighted()) {
    const QPointF p = at[s->index];
    if (!Finite(p) || !rect.contains(p)) continue;
    // Most names of a dense network find their first cell taken: they cost
    // no measuring.
    if (room.Taken(QPointF(p.x() + z.nameOffset, p.y() + z.nameOffset))) continue;
    const QString name = QString::fromStdString(s->name);
    const double width = metrics.horizontalAdvance(name);
    // A name that would run off the right edge stands left of its point.
    QPointF corner(p.x() + z.nameOffset, p.y() + z.nameOffset);
    if (corner.x() + width > rect.right()) corner.setX(p.x() - z.nameOffset - width);
    if (!room.Take(QRectF(corner, QSizeF(width, metrics.height())))) continue;
    painter.drawText(QPointF(corner.x(), corner.y() + metrics.ascent()), name);
  }
}

// A bar of the round length at the bottom left, halved black and white,
// with "0" and the length above its ends.
void PaintScaleBar(QPainter& painter, const PlotFrame& frame, const Sizes& z) {
  const double metres = ScaleBarMetres(frame);
  if (!(metres > 0)) return;
  const double length = metres * frame.scale;
  const double unit = z.nameFont;
  const QPointF start(frame.rect.left() + unit, frame.rect.bottom() - unit);
  const double thickness = unit / 3;
  const QRectF bar(start.x(), start.y() - thickness, length, thickness);
  painter.setBrush(Qt::white);
  painter.drawRect(bar);
  painter.setBrush(Qt::black);
  painter.drawRect(QRectF(bar.left(), bar.top(), length / 2, thickness));
  painter.setFont(NameFont(z.nameFont));
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double baseline = bar.top() - unit / 4;
  painter.drawText(QPointF(bar.left() - metrics.horizontalAdvance("0") / 2, baseline), "0");
  const QString label = QString::number(static_cast<long long>(metres)) + " m";
  painter.drawText(QPointF(bar.right() - metrics.horizontalAdvance(label) / 2, baseline), label);
}

// An arrow pointing north at the top right, "N" above it.
void PaintNorthArrow(QPainter& painter, const PlotFrame& frame, const Sizes& z) {
  const double unit = z.nameFont;
  const double height = 3 * unit;
  const double x = frame.rect.right() - 2 * unit;
  const double top = frame.rect.top() + 2.2 * unit;
  QPainterPath head;
  head.moveTo(x, top);
  head.lineTo(x + unit / 2, top + unit);
  head.lineTo(x, top + 0.75 * unit);
  head.lineTo(x - unit / 2, top + unit);
  head.closeSubpath();
  painter.setBrush(Qt::black);
  painter.drawPath(head);
  painter.drawLine(QPointF(x, top + 0.75 * unit), QPointF(x, top + height));
  painter.setFont(NameFont(z.nameFont));
  const QFontMetricsF metrics(painter.font(), painter.device());
  painter.drawText(QPointF(x - metrics.horizontalAdvance("N") / 2, top - unit / 4), "N");
}

}  // namespace

QFont NameFont(double pixelSize) {
  QFont font;
  font.setFamilies(
      {"宋体", "SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Serif CJK SC", "AR PL UMing CN"});
  font.setPixelSize(std::max(1, static_cast<int>(pixelSize)));
  font.setWeight(QFont::Normal);
  return font;
}

double ScaleBarMetres(const PlotFrame& frame) {
  const double wanted = frame.rect.width() / 5 / frame.scale;
  if (!std::isfinite(wanted) || !(wanted > 0)) return 0;
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  for (const double step : {5.0, 2.0, 1.0})
    if (step * power <= wanted) return step * power;
  return power;
}

PlotFrame PaintNetwork(QPainter& painter, const QRectF& rect, const NetworkPlot& plot, const PlotView& view,
                       PlotMedium medium) {
  const PlotFrame frame = FramePlot(plot.Extent(), rect, medium, view);
  const Sizes z = SizesFor(frame, medium);
  std::vector<QPointF> at(plot.IndexCount());
  for (const CStation& s : plot.Network().Stations()) at[s.index] = frame.At(s.coord);

  painter.save();
  painter.setClipRect(rect);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  QPen pen(Qt::black);
  pen.setWidthF(z.pen);
  if (medium == PlotMedium::kScreen) pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBackgroundMode(Qt::TransparentMode);
  PaintLines(painter, rect, plot, at, z);
  PaintFlagged(painter, plot, at, pen);
  PaintSymbols(painter, rect, plot, at, z);
  PaintNames(painter, rect, plot, at, z);
  PaintScaleBar(painter, frame, z);
  PaintNorthArrow(painter, frame, z);
  painter.restore();
  return frame;
}

const CStation* StationNear(const NetworkPlot& plot, const PlotFrame& frame, QPointF point, double radius) {
  const CStation* nearest = nullptr;
  double best = radius * radius;
  for (const CStation* s : plot.Sighted()) {
    const QPointF d = frame.At(s->coord) - point;
    const double distance = d.x() * d.x() + d.y() * d.y();
    if (distance <= best) {
      best = distance;
      nearest = s;
    }
  }
  return nearest;
}

}  // namespace varo::plot
