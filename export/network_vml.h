#pragma once
// The drawing of the horizontal network as VML elements: one line per planar
// observation (a double stroke between two control points), a lime square on
// every sighted control point, an error ellipse and a red dot on every other
// sighted point, and the names of the sighted points. The drawing is scaled
// into a page box 450 pt wide and 500 pt high whose top lies topPt below the
// top of the page.
#include <string>

#include "core/network.h"
#include "export/text_sink.h"

namespace varo {

// Stores every station's page position in plotX and plotY (points, box
// coordinates before topPt is added) and streams the elements to out.
//
// The scale comes from the extent of the located stations (the first station
// of the list always counts). When that extent is zero or not a number — a
// single located station, all at one point — every station is placed at the
// centre of the box and no ellipse is drawn; so too when no error ellipse has
// been computed (largest E is 0). An element whose position or size is not a
// finite number is left out, so the page never carries "nan" or "inf".
void WriteNetworkVml(CNetwork& network, double topPt, TextSink& out);

// The same elements as one text.
std::string BuildNetworkVml(CNetwork& network, double top);

}  // namespace varo
