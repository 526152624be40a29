#pragma once
// The network's arrays for the normal equations of one adjustment: the
// packed triangle or the sparse normals, with the right-hand side and the
// work row.
#include "core/network.h"

namespace varo {

// Releases what an earlier build left and sizes the arrays for n unknowns,
// all zero: normalMatrix (packed) or nothing (sparse, the caller fixes the
// pattern of sparseNormals), normalRhs and workRow, and setSumRow when the
// packed build sums direction sets in it.
void AllocateNormals(CNetwork& network, int n, bool sparse, bool withSetSumRow);

// The last build put its normal equations into sparseNormals.
inline bool HoldsSparseNormals(const CNetwork& network) { return !network.sparseNormals.columnStarts.empty(); }

// Q(i, j) after the solution, unknowns numbered from 1, either triangle;
// from the sparse normals (on their pattern) or the packed triangle.
double CofactorElement(const CNetwork& network, int i, int j);

// No unique solution: Q is not-a-number in whichever storage holds it.
void MarkCofactorsUnsolved(CNetwork& network);

}  // namespace varo
