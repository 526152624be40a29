// SPDX-License-Identifier: Apache-2.0
#pragma once
// The adjusted network as a CAD drawing (DXF, written by GDAL's DXF
// driver) in ground units, metres, with the CAD axes: x is the easting (Y),
// y the northing (X). Its layers:
//
//   VARO_CONTROL        control points, the block VARO_CONTROL_POINT (a square)
//   VARO_NEW            new points, the block VARO_NEW_POINT (a circle with a dot)
//   VARO_NAMES          the point names
//   VARO_LINES          the observed lines
//   VARO_FLAGGED        the lines with an observation the w-test flags
//   VARO_ELLIPSES       the standard error ellipses as block references: the
//                       unit circle VARO_ELLIPSE scaled to the two semi-axes and
//                       turned to the major axis (CAD shows them as ellipses and
//                       keeps the axes in the reference)
//   VARO_ELLIPSE_LINES  the same ellipses as closed polylines, for readers
//                       that do not scale blocks
//   VARO_TITLE          the title block: the survey, the program, the axes, and
//                       the factor the ellipses are enlarged by
//
// GDAL's driver writes no ELLIPSE entity; the scaled block stands for it.
// Relative error ellipses are not computed by the adjustment, and have no
// layer.
#include <string>

#include "core/adjusted_network.h"
#include "core/feedback.h"
#include "core/outcome.h"

namespace varo {

Outcome WriteDxf(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback = NoFeedback());

}  // namespace varo
