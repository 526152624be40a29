// SPDX-License-Identifier: Apache-2.0
#include "adjust/gnss_control_points.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "adjust/gnss_component_checks.h"
#include "adjust/gnss_system.h"
#include "core/baseline.h"

namespace varo {

namespace {

using gnss_checks::Matrix3;

constexpr CheckedKind kComponentChecks[3] = {kControlXCheck, kControlYCheck, kControlZCheck};

class GnssControlPoints final : public GnssKind {
 public:
  // A point's own rows join only its own unknowns, which always meet.
  void CoupleAt(const GnssSystem&, int, SparsePatternBuilder&) const override {}

  void AddAt(const GnssSystem& system, int k, ObservationRows& rows) override {
    const std::optional<Matrix3> c = system.ControlCovariance(k);
    if (!c || !system.HasUnknowns(k)) return;
    const std::optional<LowerTriangle3> l =
        CholeskyFactor({(*c)[0][0], (*c)[1][0], (*c)[1][1], (*c)[2][0], (*c)[2][1], (*c)[2][2]});
    if (!l) throw std::invalid_argument("GNSS adjustment: a weighted point's covariance is not positive definite");
    // l = approximate − given; L⁻¹ I and L⁻¹ l by forward substitution.
    std::array<double, 3> misclosure{};
    for (int i = 0; i < 3; ++i) misclosure[i] = system.Position(k)[i] - system.StationOf(k).givenXYZ[i];
    Matrix3 inverse{};
    std::array<double, 3> whitened{};
    for (int r = 0; r < 3; ++r) {
      double sum = misclosure[r];
      for (int j = 0; j < r; ++j) sum -= ElementOf(*l, r, j) * whitened[j];
      whitened[r] = sum / ElementOf(*l, r, r);
      for (int col = 0; col < 3; ++col) {
        double a = r == col ? 1.0 : 0.0;
        for (int j = 0; j < r; ++j) a -= ElementOf(*l, r, j) * inverse[j][col];
        inverse[r][col] = a / ElementOf(*l, r, r);
      }
    }
    for (int r = 0; r < 3; ++r) {
      row_.clear();
      for (int col = 0; col <= r; ++col) row_.push_back({system.Column(k, col), inverse[r][col]});
      rows.AddRow(row_, 1.0, whitened[r]);
    }
  }

  void CheckAt(const GnssSystem& system, int k, std::vector<ObservationCheck>& components,
               std::vector<GnssVectorCheck>&) const override {
    const std::optional<Matrix3> c = system.ControlCovariance(k);
    if (!c || !system.HasUnknowns(k)) return;
    const Matrix3 q = system.CofactorBlock(k, k);
    gnss_checks::Observed observed{.station = system.StationOf(k).name,
                                   .target = system.StationOf(k).name,
                                   .kinds = kComponentChecks,
                                   .covariance = *c,
                                   .residualCofactor = gnss_checks::Difference(*c, q),
                                   .shifts = {q}};
    for (int i = 0; i < 3; ++i) observed.residual[i] = system.Position(k)[i] - system.StationOf(k).givenXYZ[i];
    gnss_checks::AddComponentChecks(observed, system.SettingsUsed(), system.Summary().m0, components);
  }

 private:
  std::vector<RowEntry> row_;
};

}  // namespace

std::unique_ptr<GnssKind> MakeGnssControlPoints(const CNetwork&) { return std::make_unique<GnssControlPoints>(); }

}  // namespace varo
