#include "export/network_svg.h"

#include <string>

#include "core/number_text.h"
#include "export/data_url_sink.h"
#include "export/network_drawing.h"
#include "export/page_frame.h"
#include "export/svg_fragments.h"

namespace varo {

namespace {

constexpr double kPixelsPerPoint = 4.0 / 3.0;  // CSS pixels, 96 per inch

std::string Points(double pt) { return FormatFixed(pt, 0); }

void WriteSvgDocument(const NetworkDrawing& drawing, TextSink& out) {
  out.Put("<?xml version='1.0' encoding='UTF-8'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='" +
          Points(kSvgDrawingWidthPt) + "pt' height='" + Points(kSvgDrawingHeightPt) + "pt' viewBox='0 0 " +
          Points(kSvgDrawingWidthPt) + " " + Points(kSvgDrawingHeightPt) + "'>\n");
  // Ellipses are filled white, as a VML oval without a fill colour is.
  out.Put("<g fill='white' stroke='black' stroke-width='.25'>\n");
  drawing.ForEachMark([&](const DrawingMark& m) {
    if (m.hasEllipse) out.Put(SvgEllipse(m.xPt, m.yPt, m.azimuthRadians, m.majorPt, m.minorPt));
  });
  out.Put("</g>\n<g font-family='宋体, SimSun, serif' font-size='12'>\n");
  drawing.ForEachLabel([&](const DrawingLabel& l) { out.Put(SvgLabel(l.xPt, l.yPt, XmlEscape(*l.name))); });
  out.Put("</g>\n<g stroke='black' stroke-width='.25'>\n");
  drawing.ForEachLine([&](const DrawingLine& l) { out.Put(SvgLine(l.x1Pt, l.y1Pt, l.x2Pt, l.y2Pt)); });
  out.Put("</g>\n<g stroke='black' stroke-width='.25'>\n");
  drawing.ForEachMark([&](const DrawingMark& m) {
    out.Put(m.control ? SvgKnownMark(m.xPt, m.yPt) : SvgPointMark(m.xPt, m.yPt));
  });
  out.Put("</g>\n</svg>\n");
}

}  // namespace

void WriteNetworkSvg(CNetwork& network, TextSink& out) { WriteSvgDocument(NetworkDrawing(network, 0.0), out); }

void WriteNetworkImage(CNetwork& network, TextSink& out) {
  const NetworkDrawing drawing(network, 0.0);
  if (drawing.Empty()) return;
  out.Put("<img width=\"" + Points(kSvgDrawingWidthPt * kPixelsPerPoint) + "\" height=\"" +
          Points(kSvgDrawingHeightPt * kPixelsPerPoint) + "\" src=\"data:image/svg+xml,");
  DataUrlSink data(out);
  WriteSvgDocument(drawing, data);
  out.Put("\">");
}

}  // namespace varo
