#pragma once
// Columns of the planar unknowns. Located stations are numbered 1, 2, 3, …
// in list order (seqNo), the known ones first; the located station number i
// that is not known owns the X correction in column 2(i − K) − 1 and the Y
// correction in column 2(i − K), K being the number of located known stations.
#include "core/network.h"

namespace varo {

inline int PlanarXColumn(const CStation& s, int knownOffset) { return 2 * (s.seqNo - knownOffset) - 1; }
inline int PlanarYColumn(const CStation& s, int knownOffset) { return 2 * (s.seqNo - knownOffset); }

// Number of coordinate unknowns.
inline int PlanarUnknownCount(const CNetwork& network) {
  return 2 * (network.locatedCount - network.knownXYCount);
}

// Stations that own columns: located and not known.
inline bool HasPlanarUnknowns(const CStation& s) { return s.hasApproxXY && !s.isKnownXY; }

}  // namespace varo
