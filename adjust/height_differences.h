// SPDX-License-Identifier: Apache-2.0
#pragma once
// Levelled height differences, weighted by the reciprocal of the line's
// length. A line stored at both ends enters once, from the end met first.
#include <memory>

#include "adjust/levelling_kind.h"

namespace varo {

std::unique_ptr<LevellingKind> MakeHeightDifferences(const CNetwork& network);

}  // namespace varo
