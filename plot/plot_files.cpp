// SPDX-License-Identifier: Apache-2.0
#include "plot/plot_files.h"

#include <stdlib.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "core/texts.h"
#include "export/export_file.h"
#include "plot/network_plot.h"
#include "plot/plot_painter.h"
#include "plot/plot_sheet.h"

namespace varo::plot {

namespace {

// Draws a network's plot into memory as PDF, SVG or PNG and hands the finished bytes to an export
// file. WritePlotFile turns the page into a layout and picks one of three painters, which set up
// their device and share a single drawing routine. Nothing reaches the export until painting has
// succeeded.
constexpr double kMmPerInch = 25.4;

QPageLayout LayoutOf(const PlotPage& page) {
  const QPageSize size(QSizeF(page.size.widthMm, page.size.heightMm), QPageSize::Millimeter,
                       QString::fromUtf8(page.size.name.data(), qsizetype(page.size.name.size())));
  // Sizes are given upright and the orientation swaps them: A4 landscape becomes 297 x 210 mm, of
  // which the 10 mm margins leave 277 x 190 mm.
  return QPageLayout(size, page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                     QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm), QPageLayout::Millimeter);
}

// The page's printable area in pixels at that resolution.
QSize PaintSize(const QPageLayout& layout, int dotsPerInch) {
  const QRectF mm = layout.paintRect(QPageLayout::Millimeter);
  // For A4 landscape at 150 dots per inch, 277 / 25.4 * 150 rounds to 1636 pixels across and 190
  // mm to 1122 down.
  return {qRound(mm.width() / kMmPerInch * dotsPerInch), qRound(mm.height() / kMmPerInch * dotsPerInch)};
}

constexpr double kMetresPerInch = 0.0254;

// The sheet: the network at the page's scale above its title block.
// What a file is drawn of and how, beside the network.
struct Sheet {
  PlotPage page;
  PlotStyle style;
  std::optional<QPointF> centre;
};

void Paint(QPainter& painter, QSize size, int dotsPerInch, const AdjustedNetwork& adjusted, const Sheet& sheet) {
  const NetworkPlot plot(adjusted);
  SheetText text;
  text.title = QString::fromStdString(adjusted.Network().title);
  text.date = QDate::currentDate();
  SheetScale scale;
  scale.denominator = sheet.page.scaleDenominator;
  scale.centre = sheet.centre;
  PaintSheet(painter, QRectF(QPointF(0, 0), QSizeF(size)), dotsPerInch / kMetresPerInch, plot, sheet.style, scale,
             text);
}

enum class Painted { kDone, kFailed, kOutOfMemory };

// Memory held back while a plot is painted and given back before the
// painter ends: ending writes out what was painted (the SVG generator turns
// all its text, some 30 MB for 20,000 points, into the device's bytes), and
// a painter whose end fails in its destructor, while a failed allocation
// unwinds, ends the program. Address space only: its pages are never
// touched.
constexpr std::size_t kEndingReserveBytes = std::size_t{64} << 20;

// Declared before a paint device: once armed, Qt's warnings (that the
// device goes while it is painted on) are not shown, until this goes after
// the device; other messages go where they went. Armed for a painter that
// could not end (see PaintOn), whose failure is reported as such.
class QuietDeviceEnd {
 public:
  QuietDeviceEnd() = default;
  QuietDeviceEnd(const QuietDeviceEnd&) = delete;
  QuietDeviceEnd& operator=(const QuietDeviceEnd&) = delete;
  ~QuietDeviceEnd() {
    if (armed_) qInstallMessageHandler(previous);
  }
  void Arm() {
    if (!armed_) previous = qInstallMessageHandler(PassAllButWarnings);
    armed_ = true;
  }

 private:
  static void PassAllButWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtWarningMsg && previous != nullptr) previous(type, context, text);
  }
  static inline QtMessageHandler previous = nullptr;  // set only after memory ran out in a plot
  bool armed_ = false;
};

// Paints on device with a painter that is ended before it goes, also when
// memory runs out while painting (caught while the painter is alive, then
// the reserve is given back so that it can end). A painter that cannot end
// even so (the PDF engine reads a whole page's stream at its end) is left
// to the process's end rather than destroyed, whose destructor would try
// again and end the program; quiet is armed for its device.
Painted PaintOn(QPaintDevice& device, QuietDeviceEnd& quiet, const std::function<void(QPainter&)>& paint) {
  std::unique_ptr<char[]> reserve;
  std::unique_ptr<QPainter> painter;
  try {
    reserve = std::make_unique_for_overwrite<char[]>(kEndingReserveBytes);
    painter = std::make_unique<QPainter>();
  } catch (const std::bad_alloc&) {
    return Painted::kOutOfMemory;
  }
  bool outOfMemory = false;
  try {
    if (!painter->begin(&device)) return Painted::kFailed;
    paint(*painter);
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  reserve.reset();
  if (!painter->isActive()) return outOfMemory ? Painted::kOutOfMemory : Painted::kFailed;
  try {
    const bool ended = painter->end();
    if (outOfMemory) return Painted::kOutOfMemory;
    return ended ? Painted::kDone : Painted::kFailed;
  } catch (const std::bad_alloc&) {
    static_cast<void>(painter.release());  // still active: see above
    quiet.Arm();
    return Painted::kOutOfMemory;
  }
}

Painted PaintPdf(QBuffer& buffer, const AdjustedNetwork& adjusted, const QPageLayout& layout, const Sheet& page) {
  QuietDeviceEnd quiet;
  QPdfWriter writer(&buffer);
  writer.setResolution(kPdfDotsPerInch);
  writer.setPageLayout(layout);
  writer.setTitle(QString::fromStdString(adjusted.Network().title));
  writer.setCreator("varo");
  const QSize size(writer.width(), writer.height());
  return PaintOn(writer, quiet, [&](QPainter& painter) { Paint(painter, size, kPdfDotsPerInch, adjusted, page); });
}

Painted PaintSvg(QBuffer& buffer, const AdjustedNetwork& adjusted, const QPageLayout& layout, const Sheet& page) {
  // Pixels of 1/96 inch, as SVG counts them.
  constexpr int kSvgDotsPerInch = 96;
  const QSize size = PaintSize(layout, kSvgDotsPerInch);
  QuietDeviceEnd quiet;
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setResolution(kSvgDotsPerInch);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QString::fromStdString(adjusted.Network().title));
  return PaintOn(svg, quiet, [&](QPainter& painter) { Paint(painter, size, kSvgDotsPerInch, adjusted, page); });
}

Painted PaintPng(QBuffer& buffer, const AdjustedNetwork& adjusted, const QPageLayout& layout, const Sheet& page) {
  const QSize size = PaintSize(layout, kPngDotsPerInch);
  QuietDeviceEnd quiet;
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return Painted::kOutOfMemory;  // what QImage says when its pixels cannot be had
  constexpr double kInchesPerMetre = 39.37007874015748;
  image.setDotsPerMeterX(qRound(kPngDotsPerInch * kInchesPerMetre));
  image.setDotsPerMeterY(qRound(kPngDotsPerInch * kInchesPerMetre));
  image.fill(Qt::white);
  const Painted painted =
      PaintOn(image, quiet, [&](QPainter& painter) { Paint(painter, size, kPngDotsPerInch, adjusted, page); });
  if (painted != Painted::kDone) return painted;
  return image.save(&buffer, "PNG") ? Painted::kDone : Painted::kFailed;
}

Outcome OutOfMemory(const std::string& path) {
  Outcome outcome = Outcome::CannotWrite(path, std::strerror(ENOMEM));
  outcome.ending = Ending::kOutOfMemory;
  return outcome;
}

Outcome WritePainted(const AdjustedNetwork& adjusted, const std::string& path, PlotFileKind kind, const Sheet& page) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const QPageLayout layout = LayoutOf(page.page);
  Painted painted = Painted::kFailed;
  switch (kind) {
    case PlotFileKind::kPdf:
      painted = PaintPdf(buffer, adjusted, layout, page);
      break;
    case PlotFileKind::kSvg:
      painted = PaintSvg(buffer, adjusted, layout, page);
      break;
    case PlotFileKind::kPng:
      painted = PaintPng(buffer, adjusted, layout, page);
      break;
  }
  if (painted == Painted::kOutOfMemory) return OutOfMemory(path);
  if (painted != Painted::kDone) return Outcome::CannotWrite(path, Text(TextId::kPlotCannotPaint));
  ExportFile file(path, ExportFile::Content::kBytes);
  const QByteArray& bytes = buffer.data();
  file.Put(std::string_view(bytes.constData(), size_t(bytes.size())));
  return file.Commit();
}

// Qt looks into the session's runtime folder while it starts, whatever the
// platform, and without XDG_RUNTIME_DIR it warns on stderr and makes a
// shared one in /tmp. Where the variable is not set, a private folder (0700,
// as Qt wants it) stands in while the application is made, and goes with
// the variable afterwards: the programs started later (--open) get the
// environment as it was. Made from the one thread that uses the
// environment at that point.
class PrivateRuntimeFolder {
 public:
  PrivateRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/varo-runtime-XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) return;  // Qt then warns, as it would have
    path_ = std::move(name);
    ::setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
  }
  ~PrivateRuntimeFolder() {
    if (path_.empty()) return;
    ::unsetenv("XDG_RUNTIME_DIR");
    ::rmdir(path_.c_str());
  }
  PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
  PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

 private:
  std::string path_;
};

}  // namespace

std::optional<PlotFileKind> PlotFileKindOf(const std::string& path) {
  // Without this check the subtraction below would wrap round and substr would throw.
  if (path.size() < 4) return std::nullopt;
  std::string ending = path.substr(path.size() - 4);
  // tolower is undefined for negative char values, which UTF-8 paths can contain, hence unsigned
  // char.
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ending == ".pdf") return PlotFileKind::kPdf;
  if (ending == ".svg") return PlotFileKind::kSvg;
  if (ending == ".png") return PlotFileKind::kPng;
  return std::nullopt;
}

Outcome WritePlotFile(const AdjustedNetwork& adjusted, const std::string& path, PlotFileKind kind, const PlotPage& page,
                      const PlotStyle& style, std::optional<QPointF> centre) {
  // Memory that runs out anywhere on the way fails this file alone, named;
  // nothing is written to it.
  try {
    return WritePainted(adjusted, path, kind, Sheet{page, style, centre});
  } catch (const std::bad_alloc&) {
    return OutOfMemory(path);
  }
}

std::unique_ptr<QGuiApplication> OffscreenGuiForPlots() {
  if (QGuiApplication::instance() != nullptr) return nullptr;
  const PrivateRuntimeFolder runtime;
  // Whatever QT_QPA_PLATFORM says (xcb or wayland without a display would
  // abort): "-platform" on the command line goes before the environment,
  // which stays as it was for the programs started later (--open).
  static int argc = 3;
  static char name[] = "varo";
  static char option[] = "-platform";
  static char platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace varo::plot
