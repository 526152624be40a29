// SPDX-License-Identifier: Apache-2.0
#pragma once
// The drawing of the horizontal network (see network_drawing.h) as VML
// elements, positioned absolutely on the page, for a word processor: lines,
// then lime squares, ellipses and red dots, then names. The box of the
// drawing lies topPt below the top of the page.
#include <string>

#include "core/adjusted_network.h"
#include "export/text_sink.h"

namespace varo {

// Streams the elements to out.
void WriteNetworkVml(const AdjustedNetwork& adjusted, double topPt, TextSink& out);

// The same elements as one text.
std::string BuildNetworkVml(const AdjustedNetwork& adjusted, double top);

}  // namespace varo
