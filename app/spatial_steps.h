// SPDX-License-Identifier: Apache-2.0
#pragma once
// The combined 3D adjustment as a step of the work, for both front ends:
// the directions and horizontal distances of the stations' lists with the
// typed zenith angles and slope distances, adjusted at once for X, Y and H
// (adjust/spatial_system.h). It reads the network's approximate
// coordinates (the planar approximation's) and carries the heights itself.
#include "app/steps.h"
#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/settings.h"
#include "core/spatial_result.h"

namespace varo {

// The network is only read; the refraction coefficient and the tests'
// thresholds are the settings'. The outcome tells a network without a known
// height, without a unique solution, without redundancy or whose iteration
// did not converge (the result holds its estimates all the same). Located
// points that no zenith angle joins to a known height take no part: they
// are named in a message and in the result (SpatialResult::unheighted),
// and the adjustment of the others stands.
// The approximate coordinates of the planar approximation, for a survey
// whose lines may hold slope distances alone: each such line gets its
// slope distance reduced as its horizontal distance first
// (adjust/slope_reduction.h), then the approximation runs. Outcomes as
// ApproximateCoordinates's. Meant for a copy of the window's survey: the
// planar adjustment would take the reduced distances as measured.
Outcome ApproximateForSpatial(CNetwork& network, MessageSink& messages, const Feedback& feedback = NoFeedback());
// Whether a typed pointing touches a station without approximate
// coordinates: the planar approximation left it out, and
// ApproximateForSpatial may place it.
bool PointingsLackApproximations(const CNetwork& network);

Adjustment<SpatialResult> AdjustSpatial(const CNetwork& network, MessageSink& messages, const Settings& settings = {},
                                        const Feedback& feedback = NoFeedback());

}  // namespace varo
