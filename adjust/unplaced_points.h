// SPDX-License-Identifier: Apache-2.0
#pragma once
// Points the approximation could not place: a part of the network not
// connected to the rest, a target never observed from anywhere. They keep
// whatever values they had and take no part in the adjustment, so the user
// is told their names.
#include <string>
#include <vector>

#include "core/message_sink.h"
#include "core/network.h"

namespace varo {

// Unknown points of the planar data (observing or observed) without
// approximate coordinates, in list order.
std::vector<std::string> UnlocatedPoints(const CNetwork& network);
// Unknown points of the levelling data without an approximate height.
std::vector<std::string> UnheightedPoints(const CNetwork& network);

// One message naming the points of each kind, when there are any.
void ReportUnlocatedPoints(const CNetwork& network, MessageSink& messages);
void ReportUnheightedPoints(const CNetwork& network, MessageSink& messages);

}  // namespace varo
