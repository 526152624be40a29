// SPDX-License-Identifier: Apache-2.0
#pragma once
// A network as the outputs show it: the survey together with the results of
// its two adjustments, read-only. Where a result estimated a station, the
// outputs show the estimate; everywhere else what the survey holds (given
// or approximate values, no point error, no ellipse). Built once per
// output in time linear in the network, then each answer is a lookup by
// station number: the exports of the largest networks go through it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/adjustment_result.h"
#include "core/network.h"

namespace varo {

class AdjustedNetwork {
 public:
  // Either result may be null: that track is not adjusted. The network must
  // outlive the view and stay as it is meanwhile; the results are shared.
  explicit AdjustedNetwork(const CNetwork& network, std::shared_ptr<const PlanarResult> planar = nullptr,
                           std::shared_ptr<const LevellingResult> levelling = nullptr);

  const CNetwork& Network() const { return *network_; }
  const PlanarResult* Planar() const { return planar_.get(); }
  const LevellingResult* Levelling() const { return levelling_.get(); }

  // The station's estimate, or null when the result did not estimate it.
  const PlanarEstimate* PlanarOf(const CStation& station) const {
    const std::uint32_t at = Lookup(planarAt_, station.index);
    return at == kNone ? nullptr : &planar_->points[at];
  }
  const HeightEstimate* HeightOf(const CStation& station) const {
    const std::uint32_t at = Lookup(heightAt_, station.index);
    return at == kNone ? nullptr : &levelling_->heights[at];
  }

  // X (north), Y (east) and H as shown, metres.
  double X(const CStation& station) const {
    const PlanarEstimate* e = PlanarOf(station);
    return e ? e->x : station.coord.x;
  }
  double Y(const CStation& station) const {
    const PlanarEstimate* e = PlanarOf(station);
    return e ? e->y : station.coord.y;
  }
  double H(const CStation& station) const {
    const HeightEstimate* e = HeightOf(station);
    return e ? e->h : station.coord.h;
  }
  CCoordinate Coord(const CStation& station) const { return {X(station), Y(station), H(station)}; }

  // Point errors and the standard error ellipse (m, the azimuth in
  // radians); 0 where nothing was estimated.
  double Mp(const CStation& station) const { return Planar(station, &PlanarEstimate::mp); }
  double Mh(const CStation& station) const {
    const HeightEstimate* e = HeightOf(station);
    return e ? e->mh : 0.0;
  }
  double EllipseE(const CStation& station) const { return Planar(station, &PlanarEstimate::ellipseE); }
  double EllipseF(const CStation& station) const { return Planar(station, &PlanarEstimate::ellipseF); }
  double EllipseAzimuth(const CStation& station) const { return Planar(station, &PlanarEstimate::ellipseAzimuth); }

  // Whether the copy of a planar distance (a levelled line) stored at
  // station and aimed at target was left unused: its line was used at the
  // other end. False without a result.
  bool UnusedDistance(const CStation& station, const CStation& target) const {
    return unusedDistances_.Holds(station.index, target.index);
  }
  bool UnusedLine(const CStation& station, const CStation& target) const {
    return unusedLines_.Holds(station.index, target.index);
  }

  // adjusted is false for a track without a result.
  const AdjustmentSummary& PlanarSummary() const;
  const AdjustmentSummary& LevellingSummary() const;

 private:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // Station number → target numbers, each station's sorted.
  class CopyIndex {
   public:
    void Build(const std::vector<UnusedCopy>& copies);
    bool Holds(std::size_t station, std::size_t target) const;

   private:
    std::vector<std::uint32_t> start_;  // by station number, one more at the end
    std::vector<std::size_t> targets_;
  };

  static std::uint32_t Lookup(const std::vector<std::uint32_t>& at, std::size_t number) {
    return number < at.size() ? at[number] : kNone;
  }
  double Planar(const CStation& station, double PlanarEstimate::*value) const {
    const PlanarEstimate* e = PlanarOf(station);
    return e ? e->*value : 0.0;
  }

  const CNetwork* network_;
  std::shared_ptr<const PlanarResult> planar_;
  std::shared_ptr<const LevellingResult> levelling_;
  std::vector<std::uint32_t> planarAt_;  // by station number: the estimate's position, or kNone
  std::vector<std::uint32_t> heightAt_;
  CopyIndex unusedDistances_;
  CopyIndex unusedLines_;
};

}  // namespace varo
