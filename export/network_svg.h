// SPDX-License-Identifier: Apache-2.0
#pragma once
// The drawing of the horizontal network (see network_drawing.h) in SVG, for
// browsers and word processors that open HTML: the same elements at the same
// box positions as the VML drawing, painted in the order of its stacking —
// ellipses and names, then lines, then squares and dots. Each station's
// mark, ellipse and name and each side is drawn once, where the VML repeats
// them for every sighting.
//
// The SVG document covers the 450 × 500 pt box and the room that the names of
// the points near its right and bottom edges take beyond it.
#include "core/adjusted_network.h"
#include "export/text_sink.h"

namespace varo {

inline constexpr double kSvgDrawingWidthPt = 546.0;
inline constexpr double kSvgDrawingHeightPt = 522.0;

// Streams the drawing as a stand-alone SVG document (UTF-8) to out.
void WriteNetworkSvg(const AdjustedNetwork& adjusted, TextSink& out);

// The drawing as an image element of an HTML page, with the SVG document
// carried in it (a data URL: a word processor shows an image but not SVG
// written into the page itself). Nothing is written when the drawing has no
// element.
void WriteNetworkImage(const AdjustedNetwork& adjusted, TextSink& out);

}  // namespace varo
