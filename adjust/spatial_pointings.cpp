// SPDX-License-Identifier: Apache-2.0
// The typed pointings in the 3D adjustment: zenith angles (″) and slope
// distances (cm), each a row in the X, Y and H of both ends, from the model
// of adjust/spatial_terms.h at the current values. A pointing whose value
// or heights no survey can have (a zenith angle outside (0, π), a slope
// distance that is not a positive number, an instrument or target height
// that is not finite or above 100 m) gives no row: the readers refuse such
// values with a message, and one entered otherwise must not break the rest.
#include <cmath>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "adjust/spatial_kind.h"
#include "adjust/spatial_system.h"
#include "adjust/spatial_terms.h"
#include "core/angles.h"
#include "core/trig_observation.h"

namespace varo {

namespace {

constexpr double kCentimetresPerMetre = 100.0;
constexpr double kMetresPerCentimetre = 0.01;
constexpr double kMillimetresPerCentimetre = 10.0;
constexpr double kSquareMillimetresPerSquareCentimetre = 100.0;

double HeightOr0(double h) { return std::isnan(h) ? 0.0 : h; }
// None given (NaN), or a height a pole or tripod can have: a value no
// number can hold, or one of kilometres, is no instrument or target height.
constexpr double kLongestPoleMetres = 100.0;
bool UsableHeight(double h) { return std::isnan(h) || std::fabs(h) <= kLongestPoleMetres; }

// What both kinds share: the active observations of the kind, by the
// number of their station, and the row of one at the current values.
class Pointings : public SpatialKind {
 public:
  explicit Pointings(const CNetwork& network, std::string_view kind) : network_(network), kind_(kind) {}

  void Prepare(const SpatialSystem& system) override {
    atPoint_.assign(static_cast<std::size_t>(system.PointCount()), {});
    for (const Observation& o : network_.Observations()) {
      if (o.kind != kind_ || !o.active || !IsUsablePointing(o)) continue;
      const int k = system.NumberOf(o.station);
      const int to = system.NumberOf(o.target);
      if (k == SpatialSystem::kNotTaking || to == SpatialSystem::kNotTaking || k == to) continue;
      if (!system.IsApart(k, to) || (!system.HasUnknowns(k) && !system.HasUnknowns(to))) continue;
      atPoint_[static_cast<std::size_t>(k)].push_back({&o, to});
    }
  }

  void CoupleAt(const SpatialSystem& system, int k, SparsePatternBuilder& pattern) const override {
    std::vector<int> nodes;
    for (const Aimed& a : atPoint_[static_cast<std::size_t>(k)]) {
      nodes.clear();
      if (system.NodeOf(k) >= 0) nodes.push_back(system.NodeOf(k));
      if (system.NodeOf(a.to) >= 0) nodes.push_back(system.NodeOf(a.to));
      pattern.Couple(nodes);
    }
  }

  void AddAt(const SpatialSystem& system, int k, ObservationRows& rows) const override {
    thread_local std::vector<RowEntry> row;
    for (const Aimed& a : atPoint_[static_cast<std::size_t>(k)]) {
      const Term t = TermOf(system, k, a, row);
      rows.AddRow(row, t.weight, t.constantTerm);
    }
  }

  void CheckAt(const SpatialSystem& system, int k, std::vector<PlacedCheck>& checks) const override {
    thread_local std::vector<RowEntry> row;
    // After the lists' observations of the point.
    std::size_t place = system.StationOf(k).directions.size();
    for (const Aimed& a : atPoint_[static_cast<std::size_t>(k)]) {
      const Term t = TermOf(system, k, a, row);
      ObservationCheck c;
      c.station = system.StationOf(k).name;
      c.target = system.StationOf(a.to).name;
      c.observation = a.observation->id;
      Complete(c, t, system.Propagate(row, t.weight, k, a.to));
      checks.push_back({place++, std::move(c)});
    }
  }

 protected:
  struct Term {
    double constantTerm;  // computed − observed, in the row's unit
    double weight;        // against the unit weight
    double sigma;         // a-priori, in the row's unit
  };
  struct Aimed {
    const Observation* observation;
    int to;
  };
  // The model at the line's current shape: value (the observation's own
  // unit) and the row's coefficients per cm, in the row's unit.
  struct Shape {
    double horizontal, azimuth, heightDifference, instrument, target;
  };

  virtual Term Row(const SpatialSystem& system, int k, int to, const Observation& o, const Shape& shape,
                   std::vector<RowEntry>& row) const = 0;
  virtual void Complete(ObservationCheck& c, const Term& t, const SpatialSystem::Propagated& p) const = 0;

  // Writes the row of a model value by D and ΔH, scaled to the row's unit
  // per cm.
  static void WriteRow(const SpatialSystem& system, int k, int to, const Shape& shape, double perHorizontal,
                       double perHeight, double scale, std::vector<RowEntry>& row) {
    const double c = std::cos(shape.azimuth) * perHorizontal * scale;
    const double s = std::sin(shape.azimuth) * perHorizontal * scale;
    const double h = perHeight * scale;
    row.clear();
    system.WriteCoefficients(k, -c, -s, -h, row);
    system.WriteCoefficients(to, c, s, h, row);
  }

 private:
  Term TermOf(const SpatialSystem& system, int k, const Aimed& a, std::vector<RowEntry>& row) const {
    const SpatialSystem::Horizontal line = system.HorizontalLine(k, a.to);
    const Shape shape{line.metres, line.azimuth, system.H(a.to) - system.H(k),
                      HeightOr0(a.observation->instrumentHeight), HeightOr0(a.observation->targetHeight)};
    return Row(system, k, a.to, *a.observation, shape, row);
  }

  const CNetwork& network_;
  std::string_view kind_;
  std::vector<std::vector<Aimed>> atPoint_;
};

class ZenithAngles final : public Pointings {
 public:
  explicit ZenithAngles(const CNetwork& network) : Pointings(network, kZenithAngleKind) {}

 private:
  Term Row(const SpatialSystem& system, int k, int to, const Observation& o, const Shape& shape,
           std::vector<RowEntry>& row) const override {
    const spatial_terms::ModelValue z = spatial_terms::ZenithAngle(shape.horizontal, shape.heightDifference,
                                                                   shape.instrument, shape.target, system.Refraction());
    WriteRow(system, k, to, shape, z.perHorizontal, z.perHeight, kSecondsPerRadian * kMetresPerCentimetre, row);
    const double sigma = o.covariance[0] > 0 ? std::sqrt(o.covariance[0]) * kSecondsPerRadian : system.SigmaZenith();
    const double ratio = system.SigmaDirection() / sigma;
    return {(z.value - o.values[0]) * kSecondsPerRadian, ratio * ratio, sigma};
  }

  void Complete(ObservationCheck& c, const Term& t, const SpatialSystem::Propagated& p) const override {
    c.kind = kZenithAngleCheck;
    c.residual = t.constantTerm;
    c.standardError = t.sigma;
    c.weight = t.weight;
    c.cofactor = 1.0 / t.weight - p.aQa;
    c.shiftPerBias = p.shiftPerBiasMm;
  }
};

class SlopeDistances final : public Pointings {
 public:
  explicit SlopeDistances(const CNetwork& network) : Pointings(network, kSlopeDistanceKind) {}

 private:
  Term Row(const SpatialSystem& system, int k, int to, const Observation& o, const Shape& shape,
           std::vector<RowEntry>& row) const override {
    const spatial_terms::ModelValue s =
        spatial_terms::SlopeDistance(shape.horizontal, shape.heightDifference, shape.instrument, shape.target);
    WriteRow(system, k, to, shape, s.perHorizontal, s.perHeight, 1.0, row);
    const double sigmaCm =
        o.covariance[0] > 0 ? std::sqrt(o.covariance[0]) * kCentimetresPerMetre : system.DistanceSigmaCm(o.values[0]);
    const double ratio = system.SigmaDirection() / sigmaCm;
    return {(s.value - o.values[0]) * kCentimetresPerMetre, ratio * ratio, sigmaCm};
  }

  // Told in millimetres: q_vv grows by the square of the factor, the
  // weight shrinks by it, r stays.
  void Complete(ObservationCheck& c, const Term& t, const SpatialSystem::Propagated& p) const override {
    c.kind = kSlopeDistanceCheck;
    c.residual = t.constantTerm * kMillimetresPerCentimetre;
    c.standardError = t.sigma * kMillimetresPerCentimetre;
    c.cofactor = (1.0 / t.weight - p.aQa) * kSquareMillimetresPerSquareCentimetre;
    c.weight = t.weight / kSquareMillimetresPerSquareCentimetre;
    c.shiftPerBias = p.shiftPerBiasMm / kMillimetresPerCentimetre;
  }
};

}  // namespace

bool IsUsablePointing(const Observation& o) {
  if (!UsableHeight(o.instrumentHeight) || !UsableHeight(o.targetHeight)) return false;
  if (o.kind == kZenithAngleKind) return o.values[0] > 0.0 && o.values[0] < kPi;
  if (o.kind == kSlopeDistanceKind) return o.values[0] > 0.0 && std::isfinite(o.values[0]);
  return false;
}

std::unique_ptr<SpatialKind> MakeZenithAngles(const CNetwork& network) {
  return std::make_unique<ZenithAngles>(network);
}
std::unique_ptr<SpatialKind> MakeSlopeDistances(const CNetwork& network) {
  return std::make_unique<SlopeDistances>(network);
}

}  // namespace varo
