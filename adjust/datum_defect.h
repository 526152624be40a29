// SPDX-License-Identifier: Apache-2.0
#pragma once
// Why normal equations could not be solved, told in the user's terms: the
// points of a part of the network that no held point ties down, or the
// element of the datum a part lacks (its orientation, its scale), before
// the one station whose column the solution stopped at.
#include <string>
#include <vector>

#include "core/network.h"

namespace varo {

struct UnsolvableCause {
  std::string message;  // for the user
  std::string subject;  // the points named, "、"-joined
};

// held[i]: station number i is held fixed. columnStation: the station
// whose column the solution stopped at, named when nothing else explains it.
UnsolvableCause ExplainPlanarUnsolvable(const CNetwork& network, const std::vector<bool>& held,
                                        const std::string& columnStation);
UnsolvableCause ExplainLevellingUnsolvable(const CNetwork& network, const std::vector<bool>& held,
                                           const std::string& columnStation);

}  // namespace varo
