// SPDX-License-Identifier: Apache-2.0
#pragma once
// The checks of an observation of three correlated components (a GNSS
// baseline, the given coordinates of a weighted control point), shared by
// the GNSS kinds: the redundancy number r = (Q_vv P)_ii of each component,
// the w-test of an error in that component alone, w = (P v)_i / (σ0
// √(P Q_vv P)_ii), and its minimal detectable bias δ0 σ0 / √(P Q_vv P)_ii
// (Baarda's test for correlated observations), with σ0 = 1.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/observation.h"
#include "core/quality.h"
#include "core/settings.h"

namespace varo::gnss_checks {

using Matrix3 = std::array<std::array<double, 3>, 3>;

Matrix3 Product(const Matrix3& a, const Matrix3& b);
Matrix3 Difference(const Matrix3& a, const Matrix3& b);
// The inverse of a symmetric positive definite matrix, through its
// Cholesky factor; none when it is not positive definite.
std::optional<Matrix3> InverseOf(const Matrix3& m);

struct Observed {
  std::string station;
  std::string target;
  ObservationId observation = 0;
  const CheckedKind* kinds = nullptr;  // three, one per component
  Matrix3 covariance{};                // C (m²)
  Matrix3 residualCofactor{};          // Q_vv = C − A Q Aᵀ (m²)
  std::array<double, 3> residual{};    // v (m)
  // Q Aᵀ of each point the observation joins: a unit error of component i
  // moves a point by its block times P eᵢ.
  std::vector<Matrix3> shifts;
};

// Appends the three components' checks; returns their redundancy numbers'
// sum.
double AddComponentChecks(const Observed& observed, const Settings& settings, double m0,
                          std::vector<ObservationCheck>& checks);

}  // namespace varo::gnss_checks
