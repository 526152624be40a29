// SPDX-License-Identifier: Apache-2.0
#pragma once
// What varo-cli's --qc prints of the trigonometric heights: the reciprocal
// differences and the misclosures of the trigonometric lines against the
// grade, each exceedance on a line of its own. Nothing when the network
// holds no zenith angle.
#include <ostream>

#include "core/network.h"
#include "core/settings.h"

namespace varo::cli {

void PrintTrigChecks(std::ostream& out, const CNetwork& network, const Settings& settings);

}  // namespace varo::cli
