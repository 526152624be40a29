// SPDX-License-Identifier: Apache-2.0
#pragma once
// The combined 3D adjustment of a total-station network by indirect
// observations: the stations' direction sets (each with its orientation
// unknown) and horizontal distances, and the typed zenith angles and slope
// distances with their instrument and target heights, adjusted at once for
// X, Y and H in the local frame of adjust/spatial_terms.h, with curvature
// and refraction (the settings' coefficient k).
//
// The unknowns are corrections (cm) to X and Y of every located point that
// is not known in plan, and to H of every one whose height is not known;
// known points are held in X, Y, and in H where a height is given. The unit
// weight is the a-priori direction precision (″): zenith angles weigh by
// theirs (the survey's, or a direction's where it gives none, or their
// own), distances by constant + ppm (or their own). A point takes part
// when it is located and heighted: approximate heights are carried from
// the known ones along the zenith angles (adjust/spatial_heights.h).
//
// The orientation unknowns stay unknowns of their own, so the normals are
// always the sparse ones (the packed reference reduces orientations away
// and has no place for them); the sparse solver's order, factor and
// selected inverse serve every size. The model is not linear: it is
// linearised at the current values and solved again until no point moves by
// kPlanarConvergenceMetres (Gauss–Newton), as the planar adjustment is.
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adjust/observation_rows.h"
#include "adjust/spatial_kind.h"
#include "core/angles.h"
#include "core/feedback.h"
#include "core/message_sink.h"
#include "core/network.h"
#include "core/outcome.h"
#include "core/settings.h"
#include "core/spatial_result.h"
#include "sparse/sparse_normals.h"
#include "sparse/sparse_solver.h"

namespace varo {

class SpatialSystem {
 public:
  static constexpr int kNotTaking = -1;

  // Numbers the points that take part (list order) and forms the normal
  // equations at the approximate coordinates and the carried heights.
  // Located points without a height are named in one message; so is a
  // survey without a known height or without a direction precision. A
  // large network's rows and checks are shared among threads (0: as many
  // as the work can use); the results do not depend on their number.
  SpatialSystem(const CNetwork& network, MessageSink& messages, const Settings& settings = {},
                const std::vector<SpatialKindMaker>& kinds = DefaultSpatialKinds(), int threads = 0);
  SpatialSystem(const SpatialSystem&) = delete;
  SpatialSystem& operator=(const SpatialSystem&) = delete;

  // Solves, iterating, then computes m0 and the precision. Without
  // redundancy m0 and the precision are NaN; without a unique solution
  // every result of an unknown is NaN. Each is told in one message and in
  // the outcome. Solves once; cancelled through feedback (asked after each
  // forming and between supernodes) it ends with kCancelled.
  Outcome Solve(MessageSink& messages, const Feedback& feedback = NoFeedback());
  const std::optional<Outcome>& SolveOutcome() const { return outcome_; }

  // After Solve: the points, the checks of every observation and the
  // global test.
  SpatialResult Result(const Feedback& feedback = NoFeedback()) const;
  const AdjustmentSummary& Summary() const { return summary_; }

  // N (before Solve; Q = N⁻¹ on its pattern after), W and [pll] at the
  // last linearisation.
  const SparseNormals& Normals() const { return normals_; }
  const std::vector<double>& RightHandSide() const { return rhs_; }
  double Pll() const { return pll_; }
  int UnknownCount() const { return SparseUnknownCount(normals_); }
  // Q(i, j) after a solution, for columns the pattern joins.
  double Cofactor(int i, int j) const { return normals_.values[SparseElementIndex(normals_, i, j)]; }

  // What the kinds see: the points by number, their working values (m)
  // and columns (−1 where held).
  int PointCount() const { return static_cast<int>(points_.size()); }
  const CStation& StationOf(int k) const { return *points_[static_cast<std::size_t>(k)].station; }
  int NumberOf(std::size_t stationIndex) const {
    return stationIndex < numberOf_.size() ? numberOf_[stationIndex] : kNotTaking;
  }
  double X(int k) const { return points_[static_cast<std::size_t>(k)].x; }
  double Y(int k) const { return points_[static_cast<std::size_t>(k)].y; }
  double H(int k) const { return points_[static_cast<std::size_t>(k)].h; }
  int XColumn(int k) const { return points_[static_cast<std::size_t>(k)].xColumn; }
  int HColumn(int k) const { return points_[static_cast<std::size_t>(k)].hColumn; }
  bool HasUnknowns(int k) const { return XColumn(k) >= 0 || HColumn(k) >= 0; }
  // The point's node in the sparse pattern, −1 without unknowns.
  int NodeOf(int k) const { return points_[static_cast<std::size_t>(k)].node; }
  // Its set's orientation: node and column, −1 without a set.
  int SetNodeOf(int k) const { return points_[static_cast<std::size_t>(k)].setNode; }
  int OrientationColumn(int k) const { return points_[static_cast<std::size_t>(k)].orientationColumn; }

  struct Horizontal {
    double metres;   // D
    double azimuth;  // radians
  };
  Horizontal HorizontalLine(int from, int to) const {
    const double dx = X(to) - X(from);
    const double dy = Y(to) - Y(from);
    return {std::sqrt(dx * dx + dy * dy), Azimuth(X(from), Y(from), X(to), Y(to))};
  }
  bool IsApart(int from, int to) const { return X(from) != X(to) || Y(from) != Y(to); }
  // visit(observation, target number or kNotTaking, sight number) for each
  // of the point's planar observations in list order.
  template <typename Visit>
  void ForEachSight(int k, Visit&& visit) const {
    const ObservationList& sights = StationOf(k).directions;
    for (std::size_t i = 0; i < sights.size(); ++i) visit(sights[i], NumberOf(sights[i].target->index), i);
  }
  // Appends the coefficients of the point's corrections, where it has
  // them, to the row: per cm of X, Y and of H.
  void WriteCoefficients(int k, double aX, double aY, double aH, std::vector<RowEntry>& row) const;

  double SigmaDirection() const { return sigmaDirection_; }
  // Of a zenith angle without its own: the survey's, or a direction's.
  double SigmaZenith() const { return sigmaZenith_; }
  double DistanceSigmaCm(double lengthMetres) const;
  double Refraction() const { return settings_.refractionCoefficient; }

  struct Propagated {
    double aQa;             // a Q aᵀ
    double shiftPerBiasMm;  // the larger 3D shift of the line's ends per unit of error in the observation
  };
  // After Solve: what an observation of that row and weight between
  // points from and to propagates.
  Propagated Propagate(const std::vector<RowEntry>& row, double weight, int from, int to) const;

 private:
  struct Point {
    const CStation* station;
    double x, y, h;  // working values (m)
    int xColumn = -1;
    int hColumn = -1;
    int node = -1;
    int setNode = -1;
    int orientationColumn = -1;
  };

  void Number(const CNetwork& network, MessageSink& messages);
  void Pattern();
  void Form();
  std::vector<int> EliminationOrder() const;
  std::string NameOfColumn(int column) const;
  double ApplyCorrections(int& movedMost);
  Outcome Fail(MessageSink& messages, const std::string& message, Ending ending, std::string subject = "");

  Settings settings_;
  int threads_ = 0;
  double sigmaDirection_ = 0.0;
  double sigmaZenith_ = 0.0;
  double sigmaDistConst_ = 0.0;
  double sigmaDistPpm_ = 0.0;
  bool hasKnownHeight_ = false;
  std::vector<Point> points_;
  std::vector<int> numberOf_;  // by CStation::index
  std::vector<std::string> unheighted_;
  int coordinateUnknowns_ = 0;
  std::vector<std::unique_ptr<SpatialKind>> kinds_;

  SparseNormals normals_;
  std::optional<SparseNormalSolver> solver_;
  std::vector<double> rhs_;
  std::vector<double> solution_;
  double pll_ = 0.0;
  int observationCount_ = 0;
  int setCount_ = 0;

  std::optional<Outcome> outcome_;
  AdjustmentSummary summary_;
};

}  // namespace varo
