// SPDX-License-Identifier: Apache-2.0
#include "adjust/gnss_baselines.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "adjust/gnss_component_checks.h"
#include "adjust/gnss_control_points.h"
#include "adjust/gnss_system.h"
#include "adjust/observation_checks.h"
#include "core/baseline.h"

namespace varo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMillimetresPerMetre = 1000.0;
constexpr CheckedKind kComponentChecks[3] = {kBaselineXCheck, kBaselineYCheck, kBaselineZCheck};

using gnss_checks::Difference;
using gnss_checks::InverseOf;
using gnss_checks::Matrix3;

Matrix3 Full(const LowerTriangle3& m) {
  Matrix3 full{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) full[i][j] = ElementOf(m, i, j);
  return full;
}

class GnssBaselines final : public GnssKind {
 public:
  explicit GnssBaselines(const CNetwork& network) : sessionNames_(network.sessionNames) {
    for (const Observation& o : network.Observations())
      if (o.kind == kBaselineKind && o.active && o.station != o.target) byStation_[o.station].push_back(o);
  }

  void CoupleAt(const GnssSystem& system, int k, SparsePatternBuilder& pattern) const override {
    ForEachAt(system, k, [&](const Observation&, int to) {
      nodes_.clear();
      for (const int point : {k, to})
        if (system.HasUnknowns(point)) nodes_.push_back(system.Node(point));
      if (!nodes_.empty()) pattern.Couple(nodes_);
    });
  }

  void AddAt(const GnssSystem& system, int k, ObservationRows& rows) override {
    ForEachAt(system, k, [&](const Observation& o, int to) {
      const LowerTriangle3 l = FactorOf(system, o);
      // l: computed − observed, m; then L⁻¹ A and L⁻¹ l row by row, by
      // forward substitution (A is −I at the start, +I at the end).
      std::array<double, 3> misclosure{};
      for (int c = 0; c < 3; ++c) misclosure[c] = system.Position(to)[c] - system.Position(k)[c] - o.values[c];
      Matrix3 inverse{};
      std::array<double, 3> whitened{};
      for (int r = 0; r < 3; ++r) {
        double sum = misclosure[r];
        for (int j = 0; j < r; ++j) sum -= ElementOf(l, r, j) * whitened[j];
        whitened[r] = sum / ElementOf(l, r, r);
        for (int c = 0; c < 3; ++c) {
          double a = r == c ? 1.0 : 0.0;
          for (int j = 0; j < r; ++j) a -= ElementOf(l, r, j) * inverse[j][c];
          inverse[r][c] = a / ElementOf(l, r, r);
        }
      }
      for (int r = 0; r < 3; ++r) {
        row_.clear();
        for (int c = 0; c <= r; ++c) {
          if (system.HasUnknowns(k)) row_.push_back({system.Column(k, c), -inverse[r][c]});
          if (system.HasUnknowns(to)) row_.push_back({system.Column(to, c), inverse[r][c]});
        }
        rows.AddRow(row_, 1.0, whitened[r]);
      }
    });
  }

  void CheckAt(const GnssSystem& system, int k, std::vector<ObservationCheck>& components,
               std::vector<GnssVectorCheck>& vectors) const override {
    const Settings& settings = system.SettingsUsed();
    const double vectorCritical = VectorCriticalValue(settings);
    ForEachAt(system, k, [&](const Observation& o, int to) {
      const Matrix3 c = Full(Scaled(system, o));
      // A Q Aᵀ of a vector from k to `to`: Q_tt + Q_kk − Q_tk − Q_kt.
      const Matrix3 qkk = system.CofactorBlock(k, k), qtt = system.CofactorBlock(to, to);
      const Matrix3 qkt = system.CofactorBlock(k, to), qtk = system.CofactorBlock(to, k);
      Matrix3 qvv{};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) qvv[i][j] = c[i][j] - (qtt[i][j] + qkk[i][j] - qtk[i][j] - qkt[i][j]);
      std::array<double, 3> v{};
      for (int i = 0; i < 3; ++i) v[i] = system.Position(to)[i] - system.Position(k)[i] - o.values[i];
      // What a unit error moves the coordinates of either end by: Q Aᵀ P,
      // with Q Aᵀ = Q_tt − Q_tk at the end and Q_kt − Q_kk at the start.
      const gnss_checks::Observed observed{.station = system.StationOf(k).name,
                                           .target = system.StationOf(to).name,
                                           .observation = o.id,
                                           .kinds = kComponentChecks,
                                           .covariance = c,
                                           .residualCofactor = qvv,
                                           .residual = v,
                                           .shifts = {Difference(qtt, qtk), Difference(qkt, qkk)}};
      const double redundancy = gnss_checks::AddComponentChecks(observed, settings, system.Summary().m0, components);
      GnssVectorCheck vector;
      vector.observation = o.id;
      vector.from = system.StationOf(k).name;
      vector.to = system.StationOf(to).name;
      if (o.session != Observation::kNoSession && o.session < sessionNames_.size())
        vector.session = sessionNames_[o.session];
      vector.lengthMetres = std::hypot(o.values[0], o.values[1], o.values[2]);
      vector.redundancy = redundancy;
      vector.criticalValue = vectorCritical;
      if (system.HasLocalFrames()) {
        const Matrix3& r = system.LocalFrame(k);
        for (int i = 0; i < 3; ++i)
          vector.residualNeu[i] = (r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2]) * kMillimetresPerMetre;
      } else {
        vector.residualNeu = {kNaN, kNaN, kNaN};
      }
      const std::optional<Matrix3> qvvInverse = redundancy >= kUncontrolledRedundancy ? InverseOf(qvv) : std::nullopt;
      vector.uncontrolled = !qvvInverse;
      if (qvvInverse) {
        double t = 0.0;
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) t += v[i] * (*qvvInverse)[i][j] * v[j];
        vector.statistic = t;
        vector.flagged = t > vectorCritical;
      } else {
        vector.statistic = kNaN;
      }
      vectors.push_back(std::move(vector));
    });
  }

 private:
  template <typename Visit>
  void ForEachAt(const GnssSystem& system, int k, Visit visit) const {
    const auto found = byStation_.find(system.StationOf(k).index);
    if (found == byStation_.end()) return;
    for (const Observation& o : found->second) {
      const int to = system.NumberOf(o.target);
      if (to != GnssSystem::kNotTaking) visit(o, to);
    }
  }

  static LowerTriangle3 Scaled(const GnssSystem& system, const Observation& o) {
    LowerTriangle3 c = o.covariance;
    for (double& e : c) e *= system.CovarianceScale();
    return c;
  }

  // The reader refuses a covariance that is not positive definite; one
  // made by hand is checked here too, and refused the same way.
  static LowerTriangle3 FactorOf(const GnssSystem& system, const Observation& o) {
    const std::optional<LowerTriangle3> l = CholeskyFactor(Scaled(system, o));
    if (!l) throw std::invalid_argument("GNSS adjustment: a baseline's covariance is not positive definite");
    return *l;
  }

  const std::vector<std::string>& sessionNames_;
  std::unordered_map<std::size_t, std::vector<Observation>> byStation_;
  mutable std::vector<int> nodes_;
  std::vector<RowEntry> row_;
};

}  // namespace

std::unique_ptr<GnssKind> MakeGnssBaselines(const CNetwork& network) {
  return std::make_unique<GnssBaselines>(network);
}

std::vector<GnssKindMaker> DefaultGnssKinds() { return {MakeGnssBaselines, MakeGnssControlPoints}; }

}  // namespace varo
