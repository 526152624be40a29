// SPDX-License-Identifier: Apache-2.0
#pragma once
// A symmetric n × n matrix held by its lower triangle, row after row:
// element (i, j), 0 ≤ j ≤ i < n. Callers name elements by row and column
// and never see the layout.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace varo {

class PackedTriangle {
 public:
  PackedTriangle() = default;
  explicit PackedTriangle(int n, double value = 0.0) : n_(n), values_(Size(n), value) {}

  int Order() const { return n_; }
  bool Empty() const { return n_ == 0; }

  // Element (i, j) of the lower triangle, i ≥ j.
  double& operator()(int i, int j) { return values_[Index(i, j)]; }
  double operator()(int i, int j) const { return values_[Index(i, j)]; }
  // Element (i, j) of either triangle.
  double At(int i, int j) const { return i >= j ? (*this)(i, j) : (*this)(j, i); }

  void Fill(double value) { std::fill(values_.begin(), values_.end(), value); }
  const std::vector<double>& Values() const { return values_; }

 private:
  static std::size_t Index(int i, int j) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(i + 1) / 2 + static_cast<std::size_t>(j);
  }
  static std::size_t Size(int n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2; }

  int n_ = 0;
  std::vector<double> values_;
};

}  // namespace varo
