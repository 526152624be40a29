// SPDX-License-Identifier: Apache-2.0
#pragma once
// Small networks built through the model, shared by the export tests.
#include <string>

#include "core/network.h"

namespace varo::test {

// Two control points K1, K2 and two new points P1, 导2, adjusted in plane and
// height: a control side K1–K2 observed by direction only, three distances,
// two levelled lines and one levelled line without a height difference.
void BuildSampleNetwork(CNetwork& network);

// A located station with the given coordinates (metres).
CStation& AddLocated(CNetwork& network, const std::string& name, double x, double y, bool known);

}  // namespace varo::test
