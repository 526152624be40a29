// SPDX-License-Identifier: Apache-2.0
#include "plot/plot_files.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "export/export_file.h"
#include "plot/network_plot.h"
#include "plot/plot_painter.h"

namespace varo::plot {

namespace {

constexpr double kMmPerInch = 25.4;

QPageLayout LayoutOf(const PlotPage& page) {
  const QPageSize size(QSizeF(page.size.widthMm, page.size.heightMm), QPageSize::Millimeter,
                       QString::fromUtf8(page.size.name.data(), qsizetype(page.size.name.size())));
  return QPageLayout(size, page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                     QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm), QPageLayout::Millimeter);
}

// The page's printable area in pixels at that resolution.
QSize PaintSize(const QPageLayout& layout, int dotsPerInch) {
  const QRectF mm = layout.paintRect(QPageLayout::Millimeter);
  return {qRound(mm.width() / kMmPerInch * dotsPerInch), qRound(mm.height() / kMmPerInch * dotsPerInch)};
}

void Paint(QPainter& painter, QSize size, const AdjustedNetwork& adjusted) {
  const NetworkPlot plot(adjusted);
  PaintNetwork(painter, QRectF(QPointF(0, 0), QSizeF(size)), plot, PlotView{}, PlotMedium::kPaper);
}

bool PaintPdf(QBuffer& buffer, const AdjustedNetwork& adjusted, const QPageLayout& layout) {
  QPdfWriter writer(&buffer);
  writer.setResolution(kPdfDotsPerInch);
  writer.setPageLayout(layout);
  writer.setTitle(QString::fromStdString(adjusted.Network().title));
  writer.setCreator("varo");
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  Paint(painter, QSize(writer.width(), writer.height()), adjusted);
  return painter.end();
}

bool PaintSvg(QBuffer& buffer, const AdjustedNetwork& adjusted, const QPageLayout& layout) {
  // Pixels of 1/96 inch, as SVG counts them.
  constexpr int kSvgDotsPerInch = 96;
  const QSize size = PaintSize(layout, kSvgDotsPerInch);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setResolution(kSvgDotsPerInch);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setTitle(QString::fromStdString(adjusted.Network().title));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  Paint(painter, size, adjusted);
  return painter.end();
}

bool PaintPng(QBuffer& buffer, const AdjustedNetwork& adjusted, const QPageLayout& layout) {
  const QSize size = PaintSize(layout, kPngDotsPerInch);
  QImage image(size, QImage::Format_RGB32);
  constexpr double kInchesPerMetre = 39.37007874015748;
  image.setDotsPerMeterX(qRound(kPngDotsPerInch * kInchesPerMetre));
  image.setDotsPerMeterY(qRound(kPngDotsPerInch * kInchesPerMetre));
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    Paint(painter, size, adjusted);
  }
  return image.save(&buffer, "PNG");
}

}  // namespace

std::optional<PlotFileKind> PlotFileKindOf(const std::string& path) {
  if (path.size() < 4) return std::nullopt;
  std::string ending = path.substr(path.size() - 4);
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  if (ending == ".pdf") return PlotFileKind::kPdf;
  if (ending == ".svg") return PlotFileKind::kSvg;
  if (ending == ".png") return PlotFileKind::kPng;
  return std::nullopt;
}

Outcome WritePlotFile(const AdjustedNetwork& adjusted, const std::string& path, PlotFileKind kind,
                      const PlotPage& page) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const QPageLayout layout = LayoutOf(page);
  bool painted = false;
  switch (kind) {
    case PlotFileKind::kPdf:
      painted = PaintPdf(buffer, adjusted, layout);
      break;
    case PlotFileKind::kSvg:
      painted = PaintSvg(buffer, adjusted, layout);
      break;
    case PlotFileKind::kPng:
      painted = PaintPng(buffer, adjusted, layout);
      break;
  }
  if (!painted) return Outcome::CannotWrite(path, "图形无法绘制");
  ExportFile file(path, ExportFile::Content::kBytes);
  const QByteArray& bytes = buffer.data();
  file.Put(std::string_view(bytes.constData(), size_t(bytes.size())));
  return file.Commit();
}

namespace {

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
