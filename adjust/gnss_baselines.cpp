// SPDX-License-Identifier: Apache-2.0
#include "adjust/gnss_baselines.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "adjust/gnss_system.h"
#include "adjust/observation_checks.h"
#include "core/baseline.h"

namespace varo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMillimetresPerMetre = 1000.0;
constexpr CheckedKind kComponentChecks[3] = {kBaselineXCheck, kBaselineYCheck, kBaselineZCheck};

using Matrix3 = std::array<std::array<double, 3>, 3>;

Matrix3 Full(const LowerTriangle3& m) {
  Matrix3 full{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) full[i][j] = ElementOf(m, i, j);
  return full;
}

Matrix3 Product(const Matrix3& a, const Matrix3& b) {
  Matrix3 p{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) p[i][j] += a[i][k] * b[k][j];
  return p;
}

// The inverse of a symmetric positive definite matrix through its
// Cholesky factor; none when it is not positive definite.
std::optional<Matrix3> InverseOf(const Matrix3& m) {
  const std::optional<LowerTriangle3> l = CholeskyFactor({m[0][0], m[1][0], m[1][1], m[2][0], m[2][1], m[2][2]});
  if (!l) return std::nullopt;
  // L⁻¹ by forward substitution, then (L⁻¹)ᵀ L⁻¹.
  Matrix3 li{};
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      double sum = r == c ? 1.0 : 0.0;
      for (int k = 0; k < r; ++k) sum -= ElementOf(*l, r, k) * li[k][c];
      li[r][c] = sum / ElementOf(*l, r, r);
    }
  }
  Matrix3 inverse{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) inverse[i][j] += li[k][i] * li[k][j];
  return inverse;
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
    const TestThresholds thresholds = ThresholdsOf(settings);
    const double vectorCritical = VectorCriticalValue(settings);
    ForEachAt(system, k, [&](const Observation& o, int to) {
      const Matrix3 c = Full(Scaled(system, o));
      const Matrix3 p = *InverseOf(c);
      // A Q Aᵀ of a vector from k to `to`: Q_tt + Q_kk − Q_tk − Q_kt.
      const Matrix3 qkk = system.CofactorBlock(k, k), qtt = system.CofactorBlock(to, to);
      const Matrix3 qkt = system.CofactorBlock(k, to), qtk = system.CofactorBlock(to, k);
      Matrix3 qvv{};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) qvv[i][j] = c[i][j] - (qtt[i][j] + qkk[i][j] - qtk[i][j] - qkt[i][j]);
      std::array<double, 3> v{};
      for (int i = 0; i < 3; ++i) v[i] = system.Position(to)[i] - system.Position(k)[i] - o.values[i];
      const Matrix3 qvvP = Product(qvv, p);
      const Matrix3 pQvvP = Product(p, qvvP);
      // What a unit error of component i moves the coordinates of either
      // end by: Q Aᵀ P eᵢ, (Q_tt − Q_tk) P eᵢ at the end, (Q_kt − Q_kk) P eᵢ
      // at the start.
      const Matrix3 towardEnd = Product(Difference(qtt, qtk), p);
      const Matrix3 towardStart = Product(Difference(qkt, qkk), p);
      double redundancy = 0.0;
      for (int i = 0; i < 3; ++i) {
        ObservationCheck check;
        check.station = system.StationOf(k).name;
        check.target = system.StationOf(to).name;
        check.kind = kComponentChecks[i];
        check.observation = o.id;
        check.residual = v[i] * kMillimetresPerMetre;
        check.standardError = std::sqrt(c[i][i]) * kMillimetresPerMetre;
        check.weight = p[i][i];
        check.cofactor = qvv[i][i];
        check.redundancy = qvvP[i][i];
        redundancy += check.redundancy;
        check.shiftPerBias = std::max(Length(towardEnd, i), Length(towardStart, i));
        check.uncontrolled = !(check.redundancy >= kUncontrolledRedundancy) || !(pQvvP[i][i] > 0);
        if (check.uncontrolled) {
          check.w = check.studentized = check.mdb = check.mdbShiftMm = kNaN;
        } else {
          double pv = 0.0;
          for (int j = 0; j < 3; ++j) pv += p[i][j] * v[j];
          const double sigma = std::sqrt(pQvvP[i][i]);
          check.w = pv / sigma;
          check.studentized = check.w / system.Summary().m0;
          check.mdb = thresholds.nonCentrality / sigma * kMillimetresPerMetre;
          check.mdbShiftMm = check.shiftPerBias * check.mdb;
          check.flagged = std::fabs(check.w) > thresholds.criticalValue;
        }
        components.push_back(std::move(check));
      }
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

  static Matrix3 Difference(const Matrix3& a, const Matrix3& b) {
    Matrix3 d{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) d[i][j] = a[i][j] - b[i][j];
    return d;
  }
  // |column i| of m.
  static double Length(const Matrix3& m, int i) { return std::hypot(m[0][i], m[1][i], m[2][i]); }

  const std::vector<std::string>& sessionNames_;
  std::unordered_map<std::size_t, std::vector<Observation>> byStation_;
  mutable std::vector<int> nodes_;
  std::vector<RowEntry> row_;
};

}  // namespace

std::unique_ptr<GnssKind> MakeGnssBaselines(const CNetwork& network) {
  return std::make_unique<GnssBaselines>(network);
}

std::vector<GnssKindMaker> DefaultGnssKinds() { return {MakeGnssBaselines}; }

}  // namespace varo
