// SPDX-License-Identifier: Apache-2.0
#include "export/network_vml.h"

#include "export/network_drawing.h"
#include "export/page_frame.h"
#include "export/vml_fragments.h"

namespace varo {

void WriteNetworkVml(const AdjustedNetwork& adjusted, double topPt, TextSink& out) {
  if (out.Stopped()) return;  // laying out a large drawing takes a while
  const NetworkDrawing drawing(adjusted, topPt);
  // Each piece is made only while the text is still wanted.
  drawing.ForEachLine([&](const DrawingLine& l) {
    if (!out.Stopped()) out.Put(VmlLine(l.x1Pt, l.y1Pt, l.x2Pt, l.y2Pt));
  });
  drawing.ForEachMark([&](const DrawingMark& m) {
    if (out.Stopped()) return;
    if (m.control) {
      out.Put(VmlKnownMark(m.xPt, m.yPt));
      return;
    }
    if (m.hasEllipse) out.Put(VmlEllipse(m.xPt, m.yPt, m.azimuthRadians, m.majorPt, m.minorPt));
    out.Put(VmlPointMark(m.xPt, m.yPt));
  });
  drawing.ForEachLabel([&](const DrawingLabel& l) {
    if (!out.Stopped()) out.Put(VmlLabel(l.xPt, l.yPt, HtmlEscape(*l.name)));
  });
}

std::string BuildNetworkVml(const AdjustedNetwork& adjusted, double top) {
  StringSink text;
  WriteNetworkVml(adjusted, top, text);
  return text.text;
}

}  // namespace varo
