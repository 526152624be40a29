#include "adjust/normal_accumulator.h"

#include <algorithm>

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

void SparseNormalAccumulator::AddSetRow(std::span<const RowEntry> row, double constantTerm) {
  for (const RowEntry& entry : row) {
    const auto same = std::find_if(setSum_.begin(), setSum_.end(),
                                   [&](const RowEntry& e) { return e.column == entry.column; });
    if (same != setSum_.end()) {
      same->coefficient += entry.coefficient;
    } else {
      // Summed from 0.0 like the packed row, so that the sums agree to the bit.
      setSum_.push_back({entry.column, 0.0 + entry.coefficient});
    }
  }
  AddSparseNormalRow(network_.sparseNormals, network_.normalRhs, row, 1.0, constantTerm);
}

void SparseNormalAccumulator::EndSet(double weight, double constantTerm) {
  AddSparseNormalRow(network_.sparseNormals, network_.normalRhs, setSum_, weight, constantTerm);
}

void SparseNormalAccumulator::AddRow(std::span<const RowEntry> row, double weight, double constantTerm) {
  AddSparseNormalRow(network_.sparseNormals, network_.normalRhs, row, weight, constantTerm);
}

}  // namespace varo
