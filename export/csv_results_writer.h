// SPDX-License-Identifier: Apache-2.0
#pragma once
// The points and the checked observations as CSV tables for other
// programs (RFC 4180: a header line, commas, CR LF, a field with a comma, a
// quote or a line break quoted). Numbers carry every digit (the shortest
// text that reads back as the same double) and a value that is not finite
// is left empty. UTF-8, as the JSON results, so that a name reads the same
// in both. Names are written exactly as they are, quoted where they must
// be: unlike the spreadsheet table, nothing is put before a name that a
// spreadsheet would take for a formula, since a program reading the table
// back must find the point's own name.
#include <string>

#include "core/adjusted_network.h"
#include "core/feedback.h"
#include "core/outcome.h"

namespace varo {

// name,kind,known_xy,known_h,x_m,y_m,h_m,mp_m,mh_m,major_m,minor_m,
// azimuth_rad,qxx,qyy,qxy,qhh: every station in list order; X north, Y
// east; the precision and the cofactors (cm² per unit weight planar, per
// unit of line length levelling) empty where nothing was estimated.
Outcome WriteCsvPoints(const AdjustedNetwork& adjusted, const std::string& path,
                       const Feedback& feedback = NoFeedback());

// track,station,target,kind,id,value,value_unit,residual,residual_unit,
// standard_error,weight,redundancy,w,studentized,mdb,flagged: every
// checked observation of each adjustment, planar first.
Outcome WriteCsvObservations(const AdjustedNetwork& adjusted, const std::string& path,
                             const Feedback& feedback = NoFeedback());

// A field as the tables write it: quoted, its quotes doubled, when it holds
// a comma, a quote, a line break or space at either end.
std::string CsvField(const std::string& text);

}  // namespace varo
