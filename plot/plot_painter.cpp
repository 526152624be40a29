// SPDX-License-Identifier: Apache-2.0
#include "plot/plot_painter.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/angles.h"
#include "core/texts.h"
#include "plot/symbol_stamps.h"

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

// Whether painter draws pixels (the window, an image) without turning or
// scaling them: there a symbol can be stamped and a name laid out once.
bool OnPixels(const QPainter& painter) {
  const QPaintEngine* engine = painter.paintEngine();
  return engine != nullptr && engine->type() == QPaintEngine::Raster &&
         painter.deviceTransform().type() <= QTransform::TxTranslate;
}

bool Finite(QPointF p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// What stands where already, in square cells: a name is written only where
// it covers no cell that another covers (cells of the names' height), so that
// a dense network at a small scale shows the names that have room instead of
// a black smear. Names of a network drawn at a scale where they do not touch
// are all written. Ellipses keep their room the same way.
class Room {
 public:
  Room(const QRectF& rect, double cell)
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

  struct Cells {
    int left, right, top, bottom;
  };
  // The cells a box starting inside the rectangle covers.
  Cells CellsOf(const QRectF& box) const {
    return {static_cast<int>((box.left() - rect_.left()) / cell_),
            std::min(columns_ - 1, static_cast<int>((box.right() - rect_.left()) / cell_)),
            static_cast<int>((box.top() - rect_.top()) / cell_),
            std::min(rows_ - 1, static_cast<int>((box.bottom() - rect_.top()) / cell_))};
  }

  // Takes the room of box if it is free; a box must start inside the
  // rectangle.
  bool Take(const QRectF& box) {
    if (!Free(box)) return false;
    const Cells cells = CellsOf(box);
    for (int r = cells.top; r <= cells.bottom; ++r)
      for (int c = cells.left; c <= cells.right; ++c) taken_[size_t(r) * size_t(columns_) + size_t(c)] = true;
    return true;
  }

  // Whether no cell of box is taken; a box must start inside the rectangle.
  bool Free(const QRectF& box) const {
    if (!rect_.contains(box.topLeft())) return false;
    const Cells cells = CellsOf(box);
    for (int r = cells.top; r <= cells.bottom; ++r)
      for (int c = cells.left; c <= cells.right; ++c)
        if (taken_[size_t(r) * size_t(columns_) + size_t(c)]) return false;
    return true;
  }

  // Takes the room of box whether it is free or not, as far as it lies
  // within the rectangle.
  void Mark(const QRectF& box) {
    const QRectF within = box.intersected(rect_);
    if (within.isEmpty()) return;
    const int left = static_cast<int>((within.left() - rect_.left()) / cell_);
    const int right = std::min(columns_ - 1, static_cast<int>((within.right() - rect_.left()) / cell_));
    const int top = static_cast<int>((within.top() - rect_.top()) / cell_);
    const int bottom = std::min(rows_ - 1, static_cast<int>((within.bottom() - rect_.top()) / cell_));
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) taken_[size_t(r) * size_t(columns_) + size_t(c)] = true;
  }

 private:
  QRectF rect_;
  double cell_;
  int columns_, rows_;
  std::vector<bool> taken_;
};

// The advance of each character met, measured once: the sum over a name is
// a cheap estimate of its width (kerning and shaping left out).
class CharacterAdvances {
 public:
  explicit CharacterAdvances(const QFontMetricsF& metrics) : metrics_(metrics) {}

  double Of(const QString& text) {
    double sum = 0;
    for (const QChar c : text) {
      auto found = advances_.find(c.unicode());
      if (found == advances_.end()) found = advances_.emplace(c.unicode(), metrics_.horizontalAdvance(c)).first;
      sum += found->second;
    }
    return sum;
  }

 private:
  const QFontMetricsF& metrics_;
  std::unordered_map<char16_t, double> advances_;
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
// drawing of a large network. A single line so short that the symbol of the
// station it aims at (drawn over it) covers it whole is left out: at the
// whole extent of a large network many lines are such. The symbol, outline
// included, reaches half a pen beyond its size; a line up to that size less
// half a pen long stays inside it, cap and width included.
void PaintLines(QPainter& painter, const QRectF& rect, const NetworkPlot& plot, const std::vector<QPointF>& at,
                const Sizes& z, std::vector<QLineF>& lines) {
  const QRectF reach = rect.adjusted(-z.gap, -z.gap, z.gap, z.gap);
  const double hidden = std::min(z.square, z.dot) - z.pen / 2;
  const double hiddenSquared = hidden > 0 ? hidden * hidden : 0;
  lines.clear();
  lines.reserve(plot.Lines().size());
  for (const PlotLine& line : plot.Lines()) {
    const QPointF p = at[line.from];
    const QPointF q = at[line.to];
    if (!Finite(p) || !Finite(q)) continue;
    if (std::max(p.x(), q.x()) < reach.left() || std::min(p.x(), q.x()) > reach.right() ||
        std::max(p.y(), q.y()) < reach.top() || std::min(p.y(), q.y()) > reach.bottom())
      continue;
    if (!line.control) {
      const QPointF d = q - p;
      if (d.x() * d.x() + d.y() * d.y() >= hiddenSquared) lines.emplace_back(p, q);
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

// Over the other lines, three times as thick and red; the first flagged
// (the largest |w|) five times and magenta.
void PaintFlagged(QPainter& painter, const NetworkPlot& plot, const std::vector<QPointF>& at, const QPen& pen) {
  if (plot.Flagged().empty()) return;
  std::vector<QLineF> lines;
  for (const PlotLine& line : plot.Flagged()) {
    const QPointF p = at[line.from];
    const QPointF q = at[line.to];
    if (Finite(p) && Finite(q)) lines.emplace_back(p, q);
  }
  QPen red = pen;
  red.setColor(Qt::red);
  red.setWidthF(3 * pen.widthF());
  painter.save();
  painter.setPen(red);
  painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  // The first named, the largest |w|, over the rest.
  const PlotLine& largest = plot.Flagged().front();
  if (Finite(at[largest.from]) && Finite(at[largest.to])) {
    QPen magenta = pen;
    magenta.setColor(Qt::magenta);
    magenta.setWidthF(5 * pen.widthF());
    painter.setPen(magenta);
    painter.drawLine(QLineF(at[largest.from], at[largest.to]));
  }
  painter.restore();
}

// Before it is turned the ellipse's E axis stands north (up) and its F axis
// east; it turns clockwise by the azimuth of E, as azimuths run.
void PaintEllipse(QPainter& painter, QPointF at, double major, double minor, double azimuth) {
  painter.save();
  painter.translate(at);
  painter.rotate(azimuth * kDegreesPerRadian);
  painter.drawEllipse(QPointF(0, 0), minor, major);
  painter.restore();
}

void DrawSquare(QPainter& painter, QPointF p, const Sizes& z) {
  painter.setBrush(kControlFill);
  painter.drawRect(QRectF(p.x() - z.square, p.y() - z.square, 2 * z.square, 2 * z.square));
}

void DrawDot(QPainter& painter, QPointF p, const Sizes& z) {
  painter.setBrush(kNewPointFill);
  painter.drawEllipse(p, z.dot, z.dot);
}

// The squares and dots, stamped from images where the device allows it, and
// the error ellipses. An ellipse so small that its dot covers it is not
// drawn, nor one whose centre stands within the box of an ellipse drawn
// before it: at a small scale a dense network's ellipses would otherwise run
// together into a black smear. Ellipses of a network whose points stand
// apart are all drawn.
void PaintSymbols(QPainter& painter, const QRectF& rect, const NetworkPlot& plot, const std::vector<QPointF>& at,
                  const Sizes& z) {
  const AdjustedNetwork& shown = plot.Adjusted();
  const double maxE = plot.Extent().maxE;
  const double largest = std::max({z.ellipse, z.square, z.dot});
  const QRectF reach = rect.adjusted(-largest, -largest, largest, largest);
  const double hiddenEllipse = z.dot - z.pen;
  const bool stamped = OnPixels(painter) && SymbolStamps::Worth(std::max(z.square, z.dot) * std::sqrt(2.0) + z.pen);
  std::optional<SymbolStamps> squares, dots;
  if (stamped) {
    squares.emplace(painter, z.square * std::sqrt(2.0) + z.pen, [&](QPainter& p, QPointF c) { DrawSquare(p, c, z); });
    dots.emplace(painter, z.dot + z.pen, [&](QPainter& p, QPointF c) { DrawDot(p, c, z); });
  }
  Room ellipses(reach, std::max(1.0, z.dot));
  for (const CStation* s : plot.Sighted()) {
    const QPointF p = at[s->index];
    if (!Finite(p) || !reach.contains(p)) continue;
    if (s->isKnownXY) {
      if (stamped) squares->Stamp(painter, p);
      else DrawSquare(painter, p, z);
      continue;
    }
    if (maxE > 0) {
      const double major = shown.EllipseE(*s) / maxE * z.ellipse;
      const double minor = shown.EllipseF(*s) / maxE * z.ellipse;
      const double azimuth = shown.EllipseAzimuth(*s);
      if (std::isfinite(major) && std::isfinite(minor) && std::isfinite(azimuth) && major > hiddenEllipse &&
          !ellipses.Taken(p)) {
        painter.setBrush(Qt::NoBrush);
        PaintEllipse(painter, p, major, minor, azimuth);
        ellipses.Mark(QRectF(p.x() - major, p.y() - major, 2 * major, 2 * major));
      }
    }
    if (stamped) dots->Stamp(painter, p);
    else DrawDot(painter, p, z);
  }
}

void PaintNames(QPainter& painter, const QRectF& rect, const NetworkPlot& plot, const std::vector<QPointF>& at,
                const Sizes& z) {
  painter.setFont(NameFont(z.nameFont));
  const QFontMetricsF metrics(painter.font(), painter.device());
  Room room(rect, metrics.height());
  CharacterAdvances advances(metrics);
  // On the screen and into images names are laid out once and kept; a PDF,
  // SVG or printer gets them as text.
  const bool laidOut = OnPixels(painter);
  const std::vector<const CStation*>& sighted = plot.Sighted();
  for (size_t i = 0; i < sighted.size(); ++i) {
    const QPointF p = at[sighted[i]->index];
    if (!Finite(p) || !rect.contains(p)) continue;
    // Most names of a dense network find their first cell taken: they cost
    // no measuring.
    if (room.Taken(QPointF(p.x() + z.nameOffset, p.y() + z.nameOffset))) continue;
    const QString& name = plot.Names()[i];
    // Nor do most of the others: the advances of their characters, added
    // up, come close to their width, and where even four fifths of that
    // find no room the name has none. Only names that may have room are
    // laid out and measured exactly.
    const double estimate = advances.Of(name);
    const QPointF right(p.x() + z.nameOffset, p.y() + z.nameOffset);
    if (right.x() + estimate * 1.25 <= rect.right() &&
        !room.Free(QRectF(right, QSizeF(estimate * 0.8, metrics.height()))))
      continue;
    const double width = laidOut ? plot.NameText(i, painter.font()).size().width() : metrics.horizontalAdvance(name);
    // A name that would run off the right edge stands left of its point.
    QPointF corner(p.x() + z.nameOffset, p.y() + z.nameOffset);
    if (corner.x() + width > rect.right()) corner.setX(p.x() - z.nameOffset - width);
    if (!room.Take(QRectF(corner, QSizeF(width, metrics.height())))) continue;
    if (laidOut) painter.drawStaticText(corner, plot.NameText(i, painter.font()));
    else painter.drawText(QPointF(corner.x(), corner.y() + metrics.ascent()), name);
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

// What the ellipses stand for, at the bottom right: the standard error
// ellipse, and how many times larger than the map's scale it is drawn (its
// largest semi-axis is a fixed share of the plot, whatever the network's
// precision, so the factor says what a millimetre of ellipse means).
void PaintEllipseLegend(QPainter& painter, const NetworkPlot& plot, const PlotFrame& frame, const Sizes& z) {
  const double maxE = plot.Extent().maxE;
  if (!(maxE > 0) || !(frame.scale > 0)) return;
  const double factor = z.ellipse / (maxE * frame.scale);
  if (!std::isfinite(factor)) return;
  // Three significant digits, as a whole number where it is one.
  const double magnitude = std::pow(10.0, std::floor(std::log10(factor)) - 2);
  const double rounded = std::round(factor / magnitude) * magnitude;
  const QString times = rounded >= 100 ? QString::number(static_cast<long long>(std::llround(rounded)))
                                       : QString::number(rounded, 'g', 3);
  const QString text = QString::fromStdString(Text(TextId::kPlotEllipseLegend, times.toStdString()));
  painter.setFont(NameFont(z.nameFont));
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double unit = z.nameFont;
  painter.drawText(QPointF(frame.rect.right() - unit - metrics.horizontalAdvance(text), frame.rect.bottom() - unit),
                   text);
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
      // The first is SimSun by its Chinese name, a font's name and no word.
      {QString::fromUtf8("\u5b8b\u4f53"), "SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Serif CJK SC",
       "AR PL UMing CN"});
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
                       PlotMedium medium, PaintBuffers* reused) {
  PaintBuffers own;
  PaintBuffers& buffers = reused ? *reused : own;
  const PlotFrame frame = FramePlot(plot.Extent(), rect, medium, view);
  const Sizes z = SizesFor(frame, medium);
  std::vector<QPointF>& at = buffers.at;
  at.resize(plot.IndexCount());
  const AdjustedNetwork& shown = plot.Adjusted();
  for (const CStation& s : plot.Network().Stations()) at[s.index] = frame.At(shown.X(s), shown.Y(s));

  painter.save();
  painter.setClipRect(rect);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  QPen pen(Qt::black);
  pen.setWidthF(z.pen);
  if (medium == PlotMedium::kScreen) pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBackgroundMode(Qt::TransparentMode);
  PaintLines(painter, rect, plot, at, z, buffers.lines);
  PaintFlagged(painter, plot, at, pen);
  PaintSymbols(painter, rect, plot, at, z);
  PaintNames(painter, rect, plot, at, z);
  PaintScaleBar(painter, frame, z);
  PaintEllipseLegend(painter, plot, frame, z);
  PaintNorthArrow(painter, frame, z);
  painter.restore();
  return frame;
}

const CStation* StationNear(const NetworkPlot& plot, const PlotFrame& frame, QPointF point, double radius) {
  const CStation* nearest = nullptr;
  double best = radius * radius;
  for (const CStation* s : plot.Sighted()) {
    const QPointF d = frame.At(plot.Adjusted().X(*s), plot.Adjusted().Y(*s)) - point;
    const double distance = d.x() * d.x() + d.y() * d.y();
    if (distance <= best) {
      best = distance;
      nearest = s;
    }
  }
  return nearest;
}

}  // namespace varo::plot
