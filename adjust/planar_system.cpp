// SPDX-License-Identifier: Apache-2.0
#include "adjust/planar_system.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <utility>

#include "adjust/adjust_messages.h"
#include "adjust/cofactors.h"
#include "adjust/planar_elimination_order.h"
#include "adjust/planar_terms.h"
#include "adjust/point_precision.h"
#include "core/angles.h"
#include "core/distance_precision.h"
#include "core/number_text.h"

namespace varo {

using namespace planar_terms;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

PlanarSystem::PlanarSystem(const CNetwork& network, MessageSink& messages, SolverPath path)
    : sigmaDirection_(network.sigmaDirection),
      sigmaDistConst_(network.sigmaDistConst),
      sigmaDistPpm_(network.sigmaDistPpm) {
  StationNumbering numbering = NumberStations(
      network, [](const CStation& s) { return s.hasApproxXY; }, [](const CStation& s) { return s.isKnownXY; },
      &CStation::directions);
  for (const CStation* s : numbering.stations) points_.push_back({s, s->coord.x, s->coord.y});
  knownCount_ = numbering.knownCount;
  sightStarts_ = std::move(numbering.starts);
  targets_ = std::move(numbering.targets);
  supersededDistances_.assign(targets_.size(), false);

  const int n = CoordinateUnknowns();
  if (UsesSparse(path, n)) {
    sparse_ = Pattern();
    rhs_.assign(static_cast<std::size_t>(SparseUnknownCount(*sparse_)), 0.0);
  } else {
    packed_ = PackedTriangle(n);
    rhs_.assign(static_cast<std::size_t>(n), 0.0);
  }
  solution_.assign(rhs_.size(), 0.0);
  if (sparse_) {
    SparseNormalAccumulator spread(*sparse_, rhs_);
    Accumulate(spread, true);
  } else {
    PackedNormalAccumulator packed(packed_, rhs_);
    Accumulate(packed, true);
  }
  if (!coincidentLines_.empty()) messages.Show(adjust_messages::CoincidentLines(coincidentLines_));
  if (sparse_ && sparse_->incomplete) messages.Show(adjust_messages::kNormalPatternMiss);
}

PlanarSystem::LineGeometry PlanarSystem::Geometry(int from, int to) const {
  const Point& a = points_[from];
  const Point& b = points_[to];
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  return {std::sqrt(dx * dx + dy * dy), Azimuth(a.x, a.y, b.x, b.y)};
}

// The length of Geometry is zero exactly when this is false.
bool PlanarSystem::IsApart(int from, int to) const {
  const double dx = points_[to].x - points_[from].x;
  const double dy = points_[to].y - points_[from].y;
  return dx * dx + dy * dy != 0.0;
}

// A direction enters the set only when one was read and its target is
// located apart from the station; a distance alone is no direction.
bool PlanarSystem::IsUsable(int from, const CObservation& o, int to) const {
  return !o.noDirection && to != kNotLocated && IsApart(from, to);
}

bool PlanarSystem::HasOrientationUnknown(int k) const {
  bool any = false;
  ForEachSight(k, [&](const CObservation& o, int to, std::size_t) { any = any || IsUsable(k, o, to); });
  return any;
}

// Mean orientation of the set: azimuth minus reading of every usable
// direction, in [0, 2π). Values on both sides of north are taken on the side
// of the first one, so that a set oriented near north does not average to
// south.
double PlanarSystem::MeanOrientation(int k) const {
  double sum = 0.0;
  double first = 0.0;
  int count = 0;
  ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
    if (!IsUsable(k, o, to)) return;
    double z = Geometry(k, to).azimuth - o.direction;
    if (z < 0) z += kTwoPi;
    if (count == 0) first = z;
    if (z - first > kPi) z -= kTwoPi;
    if (z - first < -kPi) z += kTwoPi;
    sum += z;
    ++count;
  });
  double z0 = sum / count;
  if (z0 < 0) z0 += kTwoPi;
  if (z0 >= kTwoPi) z0 -= kTwoPi;
  return z0;
}

// Appends the coefficients of the point's X and Y corrections, when it has
// any, to the row.
void PlanarSystem::WriteCoefficients(int k, double aX, double aY, std::vector<RowEntry>& row) const {
  if (!HasUnknowns(k)) return;
  SetCoefficient(row, XColumn(k), aX);
  SetCoefficient(row, XColumn(k) + 1, aY);
}

void PlanarSystem::AddDirectionSet(int k, NormalAccumulator& normals, bool first) {
  const CStation& station = *points_[k].station;
  if (first) {
    ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (to == kNotLocated || IsApart(k, to)) return;
      const auto sameLine = [&](const std::pair<std::string, std::string>& line) {
        return (line.first == station.name && line.second == o.target->name) ||
               (line.first == o.target->name && line.second == station.name);
      };
      if (std::none_of(coincidentLines_.begin(), coincidentLines_.end(), sameLine))
        coincidentLines_.emplace_back(station.name, o.target->name);
    });
  }
  if (!HasOrientationUnknown(k)) {
    --setCount_;  // no direction, no orientation unknown
    return;
  }
  const double z0 = MeanOrientation(k);

  normals.BeginSet();
  double total = 0.0;
  int count = 0;
  ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
    if (!IsUsable(k, o, to)) return;
    row_.clear();
    const LineGeometry line = Geometry(k, to);
    const DirectionCoefficients a = DirectionCoefficientsOf(line.azimuth, line.lengthMetres);
    WriteCoefficients(k, a.x, a.y, row_);
    WriteCoefficients(to, -a.x, -a.y, row_);

    const double l = DirectionConstantTerm(line.azimuth, z0, o.direction);
    total += l;
    pll_ += l * l;
    normals.AddSetRow(row_, l);
    ++count;
  });
  // Schreiber's reduced sum equation eliminates the orientation unknown
  // (the sparse storage keeps it instead).
  normals.EndSet(-1.0 / count, total);
  directionCount_ += count;
}

void PlanarSystem::AddDistances(int k, NormalAccumulator& normals) {
  const CStation& station = *points_[k].station;
  ForEachSight(k, [&](const CObservation& o, int to, std::size_t sight) {
    if (to == kNotLocated) return;
    const CStation& target = *o.target;
    if ((station.isKnownXY && target.isKnownXY) || o.distance == 0.0 || supersededDistances_[sight]) return;
    // The same line measured from the target is not used again.
    if (const CObservation* back = target.directions.Find(&station))
      supersededDistances_[sightStarts_[to] + static_cast<std::size_t>(back - &target.directions[0])] = true;
    const LineGeometry line = Geometry(k, to);
    if (line.lengthMetres == 0.0) return;  // named with the directions

    WriteDistanceRow(k, to, line, row_);
    const double p = DistanceWeight(line.lengthMetres);
    const double l = (line.lengthMetres - o.distance) * kCentimetresPerMetre;
    normals.AddRow(row_, p, l);
    ++distanceCount_;
    pll_ += p * l * l;
  });
}

void PlanarSystem::WriteDistanceRow(int k, int to, const LineGeometry& line, std::vector<RowEntry>& row) const {
  const double c = std::cos(line.azimuth);
  const double s = std::sin(line.azimuth);
  row.clear();
  WriteCoefficients(k, -c, -s, row);
  WriteCoefficients(to, c, s, row);
}

// The direction's a-priori error over the distance's, squared: directions
// have the unit weight.
double PlanarSystem::DistanceWeight(double lengthMetres) const {
  const double sigmaCm = DistanceStandardErrorCm(lengthMetres, sigmaDistConst_, sigmaDistPpm_);
  const double ratio = sigmaDirection_ / sigmaCm;
  return ratio * ratio;
}

// Adds every observation at the current coordinates and counts what the
// redundancy needs.
void PlanarSystem::Accumulate(NormalAccumulator& normals, bool first) {
  pll_ = 0.0;
  setCount_ = 0;
  directionCount_ = 0;
  distanceCount_ = 0;
  const int count = static_cast<int>(points_.size());
  for (int k = 0; k < count; ++k)
    if (!points_[k].station->directions.empty()) ++setCount_;
  for (int k = 0; k < count; ++k) {
    if (points_[k].station->directions.empty()) continue;
    AddDirectionSet(k, normals, first);
    AddDistances(k, normals);
  }
}

// The pattern of N with the sets' orientation unknowns kept: a direction
// joins its set's orientation, its station and its target; a distance joins
// the ends of its line. Nodes: the stations with unknowns (X and Y) in
// column order, then one orientation per set.
SparseNormals PlanarSystem::Pattern() const {
  const int count = static_cast<int>(points_.size());
  const int stationNodes = count - knownCount_;
  std::vector<int> owners;
  for (int k = 0; k < count; ++k)
    if (HasOrientationUnknown(k)) owners.push_back(k);
  std::vector<int> nodeStarts;
  nodeStarts.reserve(static_cast<std::size_t>(stationNodes) + owners.size() + 1);
  for (int node = 0; node <= stationNodes; ++node) nodeStarts.push_back(2 * node);
  for (std::size_t set = 1; set <= owners.size(); ++set) nodeStarts.push_back(2 * stationNodes + static_cast<int>(set));

  SparsePatternBuilder pattern(std::move(nodeStarts));
  int orientation = stationNodes;
  std::vector<int> nodes;
  for (const int k : owners) {
    ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (!IsUsable(k, o, to)) return;
      nodes.assign({orientation});
      if (HasUnknowns(k)) nodes.push_back(k - knownCount_);
      if (HasUnknowns(to)) nodes.push_back(to - knownCount_);
      pattern.Couple(nodes);
    });
    ++orientation;
  }
  // A distance on a line without a direction joins its ends by itself.
  for (int k = 0; k < count; ++k) {
    ForEachSight(k, [&](const CObservation& o, int to, std::size_t) {
      if (!o.noDirection || o.distance == 0.0 || to == kNotLocated) return;
      nodes.clear();
      if (HasUnknowns(k)) nodes.push_back(k - knownCount_);
      if (HasUnknowns(to)) nodes.push_back(to - knownCount_);
      pattern.Couple(nodes);
    });
  }
  SparseNormals normals = pattern.Build();
  normals.orientationOwners = std::move(owners);
  return normals;
}

// The normal equations again at the current coordinates, in the storage,
// numbering and pattern of the first: the next step of the iteration.
void PlanarSystem::Reform() {
  std::fill(rhs_.begin(), rhs_.end(), 0.0);
  if (sparse_) {
    std::fill(sparse_->values.begin(), sparse_->values.end(), 0.0);
    SparseNormalAccumulator spread(*sparse_, rhs_);
    Accumulate(spread, false);
  } else {
    packed_.Fill(0.0);
    PackedNormalAccumulator packed(packed_, rhs_);
    Accumulate(packed, false);
  }
}

std::vector<int> PlanarSystem::EliminationOrder() const {
  std::vector<double> x, y;
  x.reserve(points_.size());
  y.reserve(points_.size());
  for (const Point& p : points_) {
    x.push_back(p.x);
    y.push_back(p.y);
  }
  return PlanarEliminationOrder(SparseNormalEquations(), {x, y, knownCount_});
}

const SparseNormals& PlanarSystem::SparseNormalEquations() const {
  if (!sparse_) throw std::logic_error("planar system: the normal equations are packed");
  return *sparse_;
}

// One solution of the normal equations in whichever storage holds them.
// The sparse solver analyses the pattern once and factorises into the same
// memory at every iteration.
ReductionResult PlanarSystem::SolveOnce(const StopAsked& stop) {
  // The packed reduction overwrites N; the next iteration forms it again.
  if (!sparse_) return SolveNormals(packed_, rhs_, solution_, pll_);
  if (!sparseSolver_) {
    // The order and the analysis each take a large network a while.
    const std::vector<int> order = EliminationOrder();
    if (stop && stop()) return {};
    sparseSolver_.emplace(*sparse_, order);
  }
  return sparseSolver_->Solve(*sparse_, rhs_, solution_, pll_, stop);
}

// Applies the solution to the working coordinates.
PlanarSystem::Correction PlanarSystem::ApplyCorrections() {
  Correction largest;
  for (int k = knownCount_; k < static_cast<int>(points_.size()); ++k) {
    const double dx = kMetresPerCentimetre * solution_[XColumn(k)];
    const double dy = kMetresPerCentimetre * solution_[XColumn(k) + 1];
    points_[k].x += dx;
    points_[k].y += dy;
    const double moved = std::hypot(dx, dy);
    if (!(moved <= largest.metres) && !std::isnan(largest.metres)) largest = {moved, k};
  }
  return largest;
}

const std::string& PlanarSystem::NameOfColumn(int column) const {
  const int k = column / 2 + knownCount_;
  if (column < 0 || k >= static_cast<int>(points_.size()))
    throw std::out_of_range("planar system: no such column");
  return points_[k].station->name;
}

// No unique solution: nothing of the unknown stations can be told.
void PlanarSystem::MarkUnsolved() {
  sparseSolver_.reset();
  packed_.Fill(kNaN);
  if (sparse_) std::fill(sparse_->values.begin(), sparse_->values.end(), kNaN);
  std::fill(solution_.begin(), solution_.end(), kNaN);
  for (int k = knownCount_; k < static_cast<int>(points_.size()); ++k) points_[k].x = points_[k].y = kNaN;
  precision_.assign(points_.size() - static_cast<std::size_t>(knownCount_), {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN});
}

Outcome PlanarSystem::GiveUp(MessageSink& messages, const std::string& message, Ending ending, std::string subject) {
  if (!message.empty()) messages.Show(message);
  MarkUnsolved();
  outcome_ = Outcome::Failure(ending, std::move(subject));
  return *outcome_;
}

Outcome PlanarSystem::Solve(MessageSink& messages, const Feedback& feedback) {
  if (outcome_) return *outcome_;
  const StopAsked stop = [&feedback] { return feedback.IsCancelled(); };
  auto cancelled = [&] { return GiveUp(messages, "", Ending::kCancelled, ""); };
  const int n = CoordinateUnknowns();
  const int redundancy = directionCount_ - setCount_ + distanceCount_ - n;
  summary_ = {.adjusted = true,
              .m0 = kNaN,
              .redundancy = redundancy,
              .unknowns = n + setCount_,
              .observations = directionCount_ + distanceCount_};

  // A row the sparse pattern could not hold was said when the normals were
  // formed.
  if (sparse_ && sparse_->incomplete) return GiveUp(messages, "", Ending::kUnsolvable, "");

  ReductionResult reduction;
  Correction largest;
  while (true) {
    if (feedback.IsCancelled()) return cancelled();
    reduction = SolveOnce(stop);
    if (feedback.IsCancelled()) return cancelled();
    ++summary_.iterations;
    // How many solutions a network needs is not known before: a count, no fraction.
    feedback.Report({.count = summary_.iterations});
    if (reduction.unsolvableColumn) {
      const std::string name = *reduction.unsolvableColumn < n ? NameOfColumn(*reduction.unsolvableColumn) : "";
      return GiveUp(messages, adjust_messages::PlanarUnsolvable(name), Ending::kUnsolvable, name);
    }
    largest = ApplyCorrections();
    if (largest.metres < kPlanarConvergenceMetres || !std::isfinite(largest.metres) ||
        summary_.iterations == kPlanarMaxIterations)
      break;
    Reform();
    if (sparse_ && sparse_->incomplete)
      return GiveUp(messages, adjust_messages::kNormalPatternMiss, Ending::kUnsolvable, "");
  }
  outcome_ = Outcome::Success();
  summary_.converged = largest.metres < kPlanarConvergenceMetres;
  if (!summary_.converged) {
    const std::string name = largest.point >= 0 ? points_[largest.point].station->name : "";
    messages.Show(adjust_messages::PlanarNotConverged(summary_.iterations, name, Fixed3(largest.metres)));
    outcome_ = Outcome::Failure(Ending::kNotConverged, name);
  }

  if (redundancy > 0) {
    // Exact data can leave [pvv] a rounding error below zero.
    summary_.m0 = std::sqrt(std::max(reduction.pvv, 0.0) / redundancy);
  } else {
    messages.Show(adjust_messages::kPlanarNoRedundancy);
    if (outcome_->Done()) outcome_ = Outcome::Failure(Ending::kNoRedundancy);
  }

  if (sparse_) {
    sparseSolver_->PutInverse(*sparse_, stop);
    if (feedback.IsCancelled()) return cancelled();
    // The factor is the largest thing a large network's adjustment holds;
    // what comes after needs only Q.
    sparseSolver_.reset();
  } else {
    InvertReducedNormals(packed_);
  }
  precision_.clear();
  for (int k = knownCount_; k < static_cast<int>(points_.size()); ++k) {
    const int kx = XColumn(k);
    const int ky = kx + 1;
    const double qxx = Cofactor(kx, kx);
    const double qyy = Cofactor(ky, ky);
    const double qxy = Cofactor(ky, kx);
    const PointPrecision p = ComputePointPrecision(summary_.m0, qxx, qyy, qxy);
    precision_.push_back({p.mpMetres, p.semiMajorCm * kMetresPerCentimetre, p.semiMinorCm * kMetresPerCentimetre,
                          p.azimuth, qxx, qyy, qxy});
  }
  return *outcome_;
}

double PlanarSystem::Cofactor(int i, int j) const { return CofactorOf(sparse_, packed_, i, j); }

PlanarResult PlanarSystem::Result(const Settings& settings, const Feedback& feedback) const {
  PlanarResult result;
  result.outcome = outcome_ ? *outcome_ : Outcome::Failure(Ending::kNotReady);
  result.settings = settings;
  result.sigmaDirection = sigmaDirection_;
  result.sigmaDistConst = sigmaDistConst_;
  result.sigmaDistPpm = sigmaDistPpm_;
  result.summary = summary_;
  for (int k = 0; k < static_cast<int>(points_.size()); ++k) {
    const CStation& s = *points_[k].station;
    for (std::size_t i = 0; i < s.directions.size(); ++i)
      if (supersededDistances_[sightStarts_[k] + i])
        result.unusedDistances.push_back({s.index, s.directions[i].target->index});
    if (!HasUnknowns(k) || precision_.empty()) continue;
    const Precision& p = precision_[static_cast<std::size_t>(k - knownCount_)];
    result.points.push_back({.station = s.index,
                             .name = s.name,
                             .x = points_[k].x,
                             .y = points_[k].y,
                             .mp = p.mp,
                             .ellipseE = p.ellipseE,
                             .ellipseF = p.ellipseF,
                             .ellipseAzimuth = p.ellipseAzimuth,
                             .qxx = p.qxx,
                             .qyy = p.qyy,
                             .qxy = p.qxy});
  }
  if (outcome_) result.checks = CheckObservations(settings, feedback);
  return result;
}

}  // namespace varo
