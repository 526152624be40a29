// SPDX-License-Identifier: Apache-2.0
#pragma once
// The adjusted points and the observations of the survey as LandXML 1.2,
// written with pugixml: Units (metres, angles in decimal degrees), the
// Application, CgPoints (each point's adjusted northing, easting and, where
// it has one, elevation, with every digit; code "control" or "new"; a point
// with a height only has an empty coordinate list) and, where the survey
// holds observations, a Survey with an InstrumentSetup per station and
// one ObservationGroup per track of RawObservations: direction readings
// (horizAngle), horizontal distances (horizDistance) and levelled height
// differences (vertDistance), each to its TargetPoint.
#include <string>

#include "core/adjusted_network.h"
#include "core/feedback.h"
#include "core/outcome.h"

namespace varo {

inline constexpr const char* kLandXmlNamespace = "http://www.landxml.org/schema/LandXML-1.2";

Outcome WriteLandXml(const AdjustedNetwork& adjusted, const std::string& path, const Feedback& feedback = NoFeedback());

}  // namespace varo
