#pragma once
// Where the normal-equation builders put their observation rows: the packed
// arrays of the network, the reference storage whose every element is
// visited for every row, or its sparse normals, which touch only the
// non-zero coefficients.
#include <span>
#include <vector>

#include "adjust/sparse_normals.h"
#include "core/network.h"

namespace varo {

class NormalAccumulator {
 public:
  virtual ~NormalAccumulator() = default;

  // A direction set: the rows added between BeginSet and EndSet have weight
  // 1; EndSet gives the weight and constant term of the set's reduced sum
  // equation, which eliminates its orientation (a storage that keeps the
  // orientation as an unknown has no use for them).
  virtual void BeginSet() = 0;
  virtual void AddSetRow(std::span<const RowEntry> row, double constantTerm) = 0;
  virtual void EndSet(double weight, double constantTerm) = 0;

  // A single observation equation.
  virtual void AddRow(std::span<const RowEntry> row, double weight, double constantTerm) = 0;
};

// Into normalMatrix and normalRhs through workRow and setSumRow, sized for
// n unknowns.
class PackedNormalAccumulator final : public NormalAccumulator {
 public:
  PackedNormalAccumulator(CNetwork& network, int n) : network_(network), n_(n) {}

  void BeginSet() override;
  void AddSetRow(std::span<const RowEntry> row, double constantTerm) override;
  void EndSet(double weight, double constantTerm) override;
  void AddRow(std::span<const RowEntry> row, double weight, double constantTerm) override;

 private:
  void WriteWorkRow(std::span<const RowEntry> row);

  CNetwork& network_;
  int n_;
};

// Into sparseNormals, whose pattern must hold every row, and normalRhs. Here
// a direction set's orientation is an unknown of its own, in the columns
// after the coordinates, one per set in the order the sets come: each row
// of the set has the coefficient −1 there, and EndSet adds nothing.
// Eliminating those unknowns gives exactly the reduced sum equations; keeping
// them keeps N as sparse as the lines, where a reduced sum equation joins
// every two stations its set sights.
class SparseNormalAccumulator final : public NormalAccumulator {
 public:
  explicit SparseNormalAccumulator(CNetwork& network) : network_(network) {}

  void BeginSet() override;
  void AddSetRow(std::span<const RowEntry> row, double constantTerm) override;
  void EndSet(double, double) override {}
  void AddRow(std::span<const RowEntry> row, double weight, double constantTerm) override;

  // A row did not fit the pattern (and was not added): the sparse normals
  // are marked incomplete.
  bool PatternMissed() const { return network_.sparseNormals.incomplete; }

 private:
  void Add(std::span<const RowEntry> row, double weight, double constantTerm);

  CNetwork& network_;
  int setsBegun_ = 0;
  int orientationColumn_ = 0;  // of the current set, from 1
  std::vector<RowEntry> row_;
};

}  // namespace varo
