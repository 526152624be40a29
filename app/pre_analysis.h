// SPDX-License-Identifier: Apache-2.0
#pragma once
// The precision of a planned horizontal network before it is measured (网形
// 设计 / 精度预估): the plan's lines and the a-priori standard errors of its
// file, at the approximate coordinates, give every point's MP and ellipses,
// every side's relative precision, and every observation's redundancy number
// and MDB, with σ0 for m0. The observed values only place the points; the
// w-tests and m0 of the result mean nothing and are not shown.
#include "app/steps.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/settings.h"

namespace varo {

// The network approximated (ApproximateCoordinates), with the datum of the
// settings.
Adjustment<PlanarResult> PreAnalysePlanar(const CNetwork& network, MessageSink& messages, const Settings& settings);

}  // namespace varo
