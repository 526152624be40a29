/*
 * Prepares, reads and invalidates the network's normal-equation arrays, of which a build uses
 * either the packed triangle or the sparse values. Allocation comes first and empties
 * columnStarts, which selects the packed triangle until the caller fixes a sparse pattern.
 * Cofactors can be read only after the solution has replaced N by its inverse.
 */
#include "adjust/normal_storage.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "adjust/packed_solver.h"
#include "adjust/sparse_normals.h"

namespace varo {

namespace {

template <typename T>
void Release(std::vector<T>& v) {
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<T>().swap(v);
}

}  // namespace

void AllocateNormals(CNetwork& network, int n, bool sparse, bool withSetSumRow) {
  const std::size_t vectorSize = static_cast<std::size_t>(n) + 1;
  Release(network.sparseNormals.columnStarts);
  Release(network.sparseNormals.rows);
  Release(network.sparseNormals.values);
  Release(network.sparseNormals.orientationOwners);
  if (sparse) {
    Release(network.normalMatrix);
  } else {
    // For n = 3 this is 7 doubles: six elements and the unused element 0.
    network.normalMatrix.assign(PackedSize(n), 0.0);
  }
  network.normalRhs.assign(vectorSize, 0.0);
  if (withSetSumRow) {
    // The sparse build sums a set in a short list of its own.
    if (sparse) {
      Release(network.setSumRow);
    } else {
      network.setSumRow.assign(vectorSize, 0.0);
    }
  }
  network.workRow.assign(vectorSize, 0.0);
}

double CofactorElement(const CNetwork& network, int i, int j) {
  if (HoldsSparseNormals(network))
    return network.sparseNormals.values[SparseElementIndex(network.sparseNormals, i, j)];
  return network.normalMatrix[PackedIndex(std::max(i, j), std::min(i, j))];
}

void MarkCofactorsUnsolved(CNetwork& network) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The storage not in use is empty, so filling it does nothing.
  std::fill(network.normalMatrix.begin(), network.normalMatrix.end(), kNaN);
  std::fill(network.sparseNormals.values.begin(), network.sparseNormals.values.end(), kNaN);
}

}  // namespace varo
