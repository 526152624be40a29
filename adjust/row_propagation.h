// SPDX-License-Identifier: Apache-2.0
#pragma once
// What an observation row propagates from a solved system's cofactors: Q
// among the row's columns is gathered once (each element of a stored
// triangle is a search in its column), then (Q aᵀ)ᵢ for each of the row's
// entries and a Q aᵀ, each sum in the order of the row's entries.
#include <cstddef>
#include <vector>

#include "sparse/sparse_normals.h"

namespace varo {

// cofactor(i, j) is Q(i, j); qa receives (Q aᵀ)ᵢ per entry of the row, block
// is scratch room. Returns a Q aᵀ.
template <typename Cofactor>
double PropagateRow(const std::vector<RowEntry>& row, Cofactor&& cofactor, std::vector<double>& block,
                    std::vector<double>& qa) {
  const std::size_t n = row.size();
  block.resize(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j <= i; ++j) block[i * n + j] = block[j * n + i] = cofactor(row[i].column, row[j].column);
  qa.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    double sum = 0.0;
    for (std::size_t j = 0; j < n; ++j) sum += block[i * n + j] * row[j].coefficient;
    qa[i] = sum;
  }
  double aQa = 0.0;
  for (std::size_t i = 0; i < n; ++i) aQa += row[i].coefficient * qa[i];
  return aQa;
}

}  // namespace varo
