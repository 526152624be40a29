#include "adjust/planar_normals.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "adjust/adjust_messages.h"
#include "adjust/normal_accumulator.h"
#include "adjust/normal_storage.h"
#include "adjust/planar_columns.h"
#include "adjust/sparse_normals.h"
#include "core/angles.h"

namespace varo {

namespace {

// Arc seconds per centimetre of transverse offset at one metre (206265 / 100).
constexpr double kSecondsPerCentimetreAtOneMetre = 2062.65;
constexpr double kCentimetresPerMetre = 100.0;
// Distance error parts to centimetres: mm/km × m, and mm.
constexpr double kPpmTimesMetresToCentimetres = 0.0001;
constexpr double kMillimetresToCentimetres = 0.1;
// An azimuth more than this below the set's orientation is taken one turn
// on, past north (radians).
constexpr double kWrapTolerance = 0.01;

struct LineGeometry {
  double lengthMetres;   // from the approximate coordinates
  double azimuth;        // radians
};

LineGeometry Geometry(const CStation& from, const CStation& to) {
  const double dx = to.coord.x - from.coord.x;
  const double dy = to.coord.y - from.coord.y;
  return {std::sqrt(dx * dx + dy * dy), Azimuth(from.coord.x, from.coord.y, to.coord.x, to.coord.y)};
}

// Appends the coefficients of the station's X and Y corrections, when it
// has any, to the row.
void WriteCoefficients(const CStation& s, double aX, double aY, int knownOffset, std::vector<RowEntry>& row) {
  if (!HasPlanarUnknowns(s)) return;
  SetCoefficient(row, PlanarXColumn(s, knownOffset), aX);
  SetCoefficient(row, PlanarYColumn(s, knownOffset), aY);
}

// The target is located and lies apart from the station.
bool IsApart(const CStation& station, const CObservation& o) {
  if (!o.target->hasApproxXY) return false;
  // The length of Geometry is zero exactly when this is.
  const double dx = o.target->coord.x - station.coord.x;
  const double dy = o.target->coord.y - station.coord.y;
  return dx * dx + dy * dy != 0.0;
}

// A direction enters the set only when one was read and its target is
// located apart from the station; a distance alone is no direction.
bool IsUsable(const CStation& station, const CObservation& o) { return !o.noDirection && IsApart(station, o); }

// Mean orientation of the set: azimuth minus reading of every usable
// direction, in [0, 2π). Values on both sides of north are taken on the side
// of the first one, so that a set oriented near north does not average to
// south.
double MeanOrientation(const CStation& station) {
  double sum = 0.0;
  double first = 0.0;
  int count = 0;
  for (const CObservation& o : station.directions) {
    if (!IsUsable(station, o)) continue;
    double z = Geometry(station, *o.target).azimuth - o.direction;
    if (z < 0) z += kTwoPi;
    if (count == 0) first = z;
    if (z - first > kPi) z -= kTwoPi;
    if (z - first < -kPi) z += kTwoPi;
    sum += z;
    ++count;
  }
  double z0 = sum / count;
  if (z0 < 0) z0 += kTwoPi;
  if (z0 >= kTwoPi) z0 -= kTwoPi;
  return z0;
}

// Constant term of a direction, computed minus observed (″).
double DirectionConstantTerm(double azimuth, double z0, double reading) {
  double shifted = azimuth - z0 < -kWrapTolerance ? azimuth + kTwoPi : azimuth;
  double misclosure = shifted - z0 - reading;
  // A reading just below a full turn, or an orientation on the other side
  // of north, leaves whole turns in the difference; remove them.
  if (std::fabs(misclosure) > kPi) {
    shifted -= std::round(misclosure / kTwoPi) * kTwoPi;
    misclosure = shifted - z0 - reading;
  }
  return misclosure * kSecondsPerRadian;
}

// A located station's direction set has an orientation unknown when at
// least one of its directions is usable.
bool HasOrientationUnknown(const CStation& station) {
  return station.hasApproxXY && std::any_of(station.directions.begin(), station.directions.end(),
                                            [&](const CObservation& o) { return IsUsable(station, o); });
}

class PlanarNormalsBuilder {
 public:
  PlanarNormalsBuilder(CNetwork& network, NormalAccumulator& normals) : network_(network), normals_(normals) {}

  void AddDirectionSet(CStation& station);
  void AddDistances(CStation& station);
  const adjust_messages::LineNames& CoincidentLines() const { return coincidentLines_; }

 private:
  void NoteCoincident(const CStation& a, const CStation& b);

  CNetwork& network_;
  NormalAccumulator& normals_;
  std::vector<RowEntry> row_;
  adjust_messages::LineNames coincidentLines_;
  std::vector<std::pair<const CStation*, const CStation*>> coincidentPairs_;
};

void PlanarNormalsBuilder::NoteCoincident(const CStation& a, const CStation& b) {
  const auto sameLine = [&](const auto& pair) {
    return (pair.first == &a && pair.second == &b) || (pair.first == &b && pair.second == &a);
  };
  if (std::any_of(coincidentPairs_.begin(), coincidentPairs_.end(), sameLine)) return;
  coincidentPairs_.emplace_back(&a, &b);
  coincidentLines_.emplace_back(a.name, b.name);
}

void PlanarNormalsBuilder::AddDirectionSet(CStation& station) {
  const int knownOffset = network_.knownOffset;
  for (const CObservation& o : station.directions)
    if (o.target->hasApproxXY && !IsApart(station, o)) NoteCoincident(station, *o.target);

  if (!HasOrientationUnknown(station)) {
    --network_.setCount;  // no direction, no orientation unknown
    return;
  }
  const double z0 = MeanOrientation(station);

  normals_.BeginSet();
  double total = 0.0;
  int count = 0;
  for (const CObservation& o : station.directions) {
    if (!IsUsable(station, o)) continue;
    const CStation& target = *o.target;
    row_.clear();
    const LineGeometry line = Geometry(station, target);
    const double a = kSecondsPerCentimetreAtOneMetre * std::sin(line.azimuth) / line.lengthMetres;
    const double b = -kSecondsPerCentimetreAtOneMetre * std::cos(line.azimuth) / line.lengthMetres;
    WriteCoefficients(station, a, b, knownOffset, row_);
    WriteCoefficients(target, -a, -b, knownOffset, row_);

    const double l = DirectionConstantTerm(line.azimuth, z0, o.direction);
    total += l;
    network_.pllPlanar += l * l;
    normals_.AddSetRow(row_, l);
    ++count;
  }
  // Schreiber's reduced sum equation eliminates the orientation unknown
  // (the sparse storage keeps it instead).
  normals_.EndSet(-1.0 / count, total);
  network_.directionCount += count;
}

void PlanarNormalsBuilder::AddDistances(CStation& station) {
  const int knownOffset = network_.knownOffset;
  for (CObservation& o : station.directions) {
    CStation& target = *o.target;
    if (!target.hasApproxXY) continue;
    if ((station.isKnownXY && target.isKnownXY) || o.distance == 0.0) continue;
    target.ClearReverseDistance(&station);  // the same line measured from the target is not used again
    const LineGeometry line = Geometry(station, target);
    if (line.lengthMetres == 0.0) continue;  // named with the directions

    const double c = std::cos(line.azimuth);
    const double s = std::sin(line.azimuth);
    row_.clear();
    WriteCoefficients(station, -c, -s, knownOffset, row_);
    WriteCoefficients(target, c, s, knownOffset, row_);

    const double sigmaCm = line.lengthMetres * network_.sigmaDistPpm * kPpmTimesMetresToCentimetres +
                           network_.sigmaDistConst * kMillimetresToCentimetres;
    const double ratio = network_.sigmaDirection / sigmaCm;
    const double p = ratio * ratio;
    const double l = (line.lengthMetres - o.distance) * kCentimetresPerMetre;
    normals_.AddRow(row_, p, l);
    ++network_.secondaryCount;
    network_.pllPlanar += p * l * l;
  }
}

// Counts the located stations, leaves knownXYCount counting the located
// known stations and numbers the located stations.
void NumberUnknowns(CNetwork& network) {
  network.locatedCount = 0;
  int locatedKnown = 0;
  for (CStation& s : network.Stations()) {
    if (!s.hasApproxXY) continue;
    ++network.locatedCount;
    if (s.isKnownXY) ++locatedKnown;
  }
  // The readers' count of known stations, less those not located; counted
  // here so that the columns always fit the arrays.
  network.knownXYCount = locatedKnown;

  int seqNo = 0;
  for (CStation& s : network.Stations())
    if (s.hasApproxXY) s.seqNo = ++seqNo;
  network.knownOffset = network.knownXYCount;
}

// Adds every observation at the current approximate coordinates and counts
// what the redundancy needs; returns the lines left out for coincident ends.
adjust_messages::LineNames AccumulateObservations(CNetwork& network, NormalAccumulator& normals) {
  network.pllPlanar = 0.0;
  network.setCount = 0;
  network.directionCount = 0;
  network.secondaryCount = 0;
  for (const CStation& s : network.Stations())
    if (s.hasApproxXY && !s.directions.empty()) ++network.setCount;
  PlanarNormalsBuilder builder(network, normals);
  for (CStation& s : network.Stations()) {
    if (!s.hasApproxXY || s.directions.empty()) continue;
    builder.AddDirectionSet(s);
    builder.AddDistances(s);
  }
  return builder.CoincidentLines();
}

// The pattern of N with the sets' orientation unknowns kept: a direction
// joins its set's orientation, its station and its target; a distance joins
// the ends of its line. Nodes: the stations with
// unknowns (X and Y) in column order, then one orientation per set.
SparseNormals PlanarPattern(CNetwork& network) {
  const int knownOffset = network.knownOffset;
  const int stationNodes = network.locatedCount - network.knownXYCount;
  std::vector<int> owners;
  for (const CStation& s : network.Stations())
    if (HasOrientationUnknown(s)) owners.push_back(s.seqNo);
  std::vector<int> nodeStarts;
  nodeStarts.reserve(static_cast<std::size_t>(stationNodes) + owners.size() + 1);
  for (int k = 0; k <= stationNodes; ++k) nodeStarts.push_back(2 * k);
  for (std::size_t k = 1; k <= owners.size(); ++k) nodeStarts.push_back(2 * stationNodes + static_cast<int>(k));

  SparsePatternBuilder pattern(std::move(nodeStarts));
  auto node = [&](const CStation& s) { return s.seqNo - knownOffset - 1; };
  int orientation = stationNodes;
  std::vector<int> nodes;
  for (const CStation& s : network.Stations()) {
    if (!HasOrientationUnknown(s)) continue;
    for (const CObservation& o : s.directions) {
      if (!IsUsable(s, o)) continue;
      nodes.assign({orientation});
      if (HasPlanarUnknowns(s)) nodes.push_back(node(s));
      if (HasPlanarUnknowns(*o.target)) nodes.push_back(node(*o.target));
      pattern.Couple(nodes);
    }
    ++orientation;
  }
  // A distance on a line without a direction joins its ends by itself.
  for (const CStation& s : network.Stations()) {
    if (!s.hasApproxXY) continue;
    for (const CObservation& o : s.directions) {
      if (!o.noDirection || o.distance == 0.0 || !o.target->hasApproxXY) continue;
      nodes.clear();
      if (HasPlanarUnknowns(s)) nodes.push_back(node(s));
      if (HasPlanarUnknowns(*o.target)) nodes.push_back(node(*o.target));
      pattern.Couple(nodes);
    }
  }
  SparseNormals normals = pattern.Build();
  normals.orientationOwners = std::move(owners);
  return normals;
}

}  // namespace

void BuildPlanarNormals(CNetwork& network, MessageSink& messages, SolverPath path) {
  // A known azimuth may have made a station known, and the tables may have
  // ordered the list by heights since the approximation.
  network.MoveKnownXYFirst();
  NumberUnknowns(network);
  const int n = PlanarUnknownCount(network);
  const bool sparse = UsesSparse(path, n);
  SparseNormals pattern;
  if (sparse) pattern = PlanarPattern(network);
  AllocateNormals(network, sparse ? SparseUnknownCount(pattern) : n, sparse, /*withSetSumRow=*/true);
  if (sparse) network.sparseNormals = std::move(pattern);

  PackedNormalAccumulator packed(network, n);
  SparseNormalAccumulator spread(network);
  const adjust_messages::LineNames coincident =
      AccumulateObservations(network, sparse ? static_cast<NormalAccumulator&>(spread) : packed);
  if (!coincident.empty()) messages.Show(adjust_messages::CoincidentLines(coincident));
  if (sparse && spread.PatternMissed()) messages.Show(adjust_messages::kNormalPatternMiss);
}

void RebuildPlanarNormals(CNetwork& network) {
  const int n = PlanarUnknownCount(network);
  std::fill(network.normalRhs.begin(), network.normalRhs.end(), 0.0);
  if (HoldsSparseNormals(network)) {
    std::fill(network.sparseNormals.values.begin(), network.sparseNormals.values.end(), 0.0);
    SparseNormalAccumulator spread(network);
    AccumulateObservations(network, spread);
  } else {
    std::fill(network.normalMatrix.begin(), network.normalMatrix.end(), 0.0);
    std::fill(network.setSumRow.begin(), network.setSumRow.end(), 0.0);
    PackedNormalAccumulator packed(network, n);
    AccumulateObservations(network, packed);
  }
}

}  // namespace varo
