#include "adjust/normal_accumulator.h"

#include <algorithm>
#include <cassert>

#include "adjust/packed_solver.h"

namespace varo {

void PackedNormalAccumulator::WriteWorkRow(std::span<const RowEntry> row) {
  std::fill(network_.workRow.begin(), network_.workRow.end(), 0.0);
  for (const RowEntry& entry : row) network_.workRow[entry.column] = entry.coefficient;
}

void PackedNormalAccumulator::BeginSet() {
  std::fill(network_.setSumRow.begin(), network_.setSumRow.end(), 0.0);
}

void PackedNormalAccumulator::AddSetRow(std::span<const RowEntry> row, double constantTerm) {
  WriteWorkRow(row);
  for (const RowEntry& entry : row) network_.setSumRow[entry.column] += entry.coefficient;
  AddNormalRow(network_.normalMatrix, network_.normalRhs, network_.workRow, n_, 1.0, constantTerm);
}

void PackedNormalAccumulator::EndSet(double weight, double constantTerm) {
  AddNormalRow(network_.normalMatrix, network_.normalRhs, network_.setSumRow, n_, weight, constantTerm);
}

void PackedNormalAccumulator::AddRow(std::span<const RowEntry> row, double weight, double constantTerm) {
  WriteWorkRow(row);
  AddNormalRow(network_.normalMatrix, network_.normalRhs, network_.workRow, n_, weight, constantTerm);
}

void SparseNormalAccumulator::BeginSet() {
  const SparseNormals& normals = network_.sparseNormals;
  const int coordinates = SparseUnknownCount(normals) - static_cast<int>(normals.orientationOwners.size());
  orientationColumn_ = coordinates + 1 + setsBegun_++;
  assert(orientationColumn_ <= SparseUnknownCount(normals));
}

void SparseNormalAccumulator::AddSetRow(std::span<const RowEntry> row, double constantTerm) {
  row_.assign(row.begin(), row.end());
  row_.push_back({orientationColumn_, -1.0});
  Add(row_, 1.0, constantTerm);
}

void SparseNormalAccumulator::AddRow(std::span<const RowEntry> row, double weight, double constantTerm) {
  Add(row, weight, constantTerm);
}

void SparseNormalAccumulator::Add(std::span<const RowEntry> row, double weight, double constantTerm) {
  if (!AddSparseNormalRow(network_.sparseNormals, network_.normalRhs, row, weight, constantTerm))
    network_.sparseNormals.incomplete = true;
}

}  // namespace varo
