// SPDX-License-Identifier: Apache-2.0
#include "bench/spatial_generator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <unordered_map>
#include <utility>

#include "adjust/approx_coordinates.h"
#include "core/angles.h"
#include "core/message_sink.h"
#include "core/trig_observation.h"
#include "input/planar_reader.h"

namespace varo::bench {

namespace {

// Hills of a few wavelengths across the country, each with its own phase.
class Terrain {
 public:
  Terrain(double mean, double relief, std::mt19937_64& random) : mean_(mean), relief_(relief) {
    std::uniform_real_distribution<double> phase(0.0, kTwoPi);
    std::uniform_real_distribution<double> wave(1500.0, 4000.0);
    for (Wave& w : waves_) w = {wave(random), wave(random), phase(random), phase(random)};
  }
  double At(double x, double y) const {
    double h = mean_;
    double amplitude = relief_;
    for (const Wave& w : waves_) {
      h += amplitude * std::sin(x / w.alongX + w.phaseX) * std::cos(y / w.alongY + w.phaseY);
      amplitude *= 0.5;
    }
    return h;
  }

 private:
  struct Wave {
    double alongX, alongY, phaseX, phaseY;
  };
  double mean_, relief_;
  Wave waves_[3];
};

struct Truth {
  double x, y, h;
};

// The chord and the zenith angle of a pointing on the sphere: marks at
// heights hFrom, hTo a horizontal distance d apart at their mean height,
// instrument i and reflector v above them, with refraction coefficient k.
struct Sighted {
  double slope;
  double zenith;
};
Sighted Sight(double d, double hFrom, double hTo, double i, double v, double k) {
  constexpr double r = kMeanEarthRadius;
  const double theta = d / (r + (hFrom + hTo) / 2.0);
  const double r1 = r + hFrom + i;
  const double r2 = r + hTo + v;
  const double half = std::sin(theta / 2.0);
  const double chord = std::sqrt((r2 - r1) * (r2 - r1) + 4.0 * r1 * r2 * half * half);
  const double geometric = std::atan2(r2 * std::sin(theta), r2 * std::cos(theta) - r1);
  // The line of sight bends by k/R per metre of its horizontal run (the
  // refraction of a vertical gradient): it arrives k·run/(2R) above the chord.
  return {chord, geometric - k * r2 * std::sin(theta) / (2.0 * r)};
}

}  // namespace

GeneratedSpatialNetwork GenerateSpatialNetwork(const SpatialNetworkSpec& spec) {
  const GeneratedNetwork planar = GeneratePlanarNetwork(spec.planar);
  GeneratedSpatialNetwork generated;
  CNetwork& network = generated.network;
  ReadPlanarText(network, planar.text);
  network.sigmaZenith = spec.sigmaZenithSeconds;

  std::mt19937_64 random(spec.planar.seed * 7919 + 17);
  const Terrain terrain(spec.meanHeightMetres, spec.reliefMetres, random);
  std::unordered_map<std::string, Truth> truth;
  for (const TruePoint& p : planar.truth) {
    const double h = terrain.At(p.x, p.y);
    truth[p.name] = {p.x, p.y, h};
    generated.truth.push_back({p.name, p.x, p.y, h});
  }
  for (CStation& s : network.Stations()) {
    if (!s.isKnownXY) continue;
    const double h = truth.at(s.name).h;
    network.GetLevellingStation(s.name, true);
    s.given.SetH(h);
    s.coord.SetH(h);
  }

  std::normal_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> instrument(1.35, 1.65);
  std::uniform_real_distribution<double> reflector(1.2, 2.0);
  std::map<std::pair<std::size_t, std::size_t>, double> refraction;  // per line
  const double sigmaZenith = spec.sigmaZenithSeconds / kSecondsPerRadian;
  for (const CStation& s : network.Stations()) {
    const double i = std::round(instrument(random) * 1000.0) / 1000.0;
    const Truth& from = truth.at(s.name);
    for (const CObservation& o : s.directions) {
      if (o.noDirection) continue;
      const Truth& to = truth.at(o.target->name);
      const double v = std::round(reflector(random) * 1000.0) / 1000.0;
      const std::pair<std::size_t, std::size_t> line{std::min(s.index, o.target->index),
                                                     std::max(s.index, o.target->index)};
      auto k = refraction.find(line);
      if (k == refraction.end())
        k = refraction.emplace(line, spec.assumedRefraction + spec.refractionSpread * unit(random)).first;
      const Sighted sighted = Sight(std::hypot(to.x - from.x, to.y - from.y), from.h, to.h, i, v, k->second);

      Observation zenith{.kind = kZenithAngleKind, .station = s.index, .target = o.target->index};
      zenith.values[0] = sighted.zenith + sigmaZenith * unit(random);
      zenith.instrumentHeight = i;
      zenith.targetHeight = v;
      network.AddObservation(zenith);
      // The horizontal distance was measured from the other end (or copied
      // here from it): the slope distance is this end's.
      if (o.distance != 0.0 && !o.enteredAtTarget) continue;
      const double sigmaMm = spec.planar.sigmaDistConstMm + spec.planar.sigmaDistPpm * sighted.slope / 1000.0;
      Observation slope = zenith;
      slope.kind = kSlopeDistanceKind;
      slope.values[0] = sighted.slope + unit(random) * sigmaMm / 1000.0;
      network.AddObservation(slope);
    }
  }
  return generated;
}

GeneratedSpatialNetwork GenerateApproximatedSpatialNetwork(const SpatialNetworkSpec& spec) {
  GeneratedSpatialNetwork generated = GenerateSpatialNetwork(spec);
  DiscardingSink messages;
  ComputeApproxCoordinates(generated.network);
  TransformToKnownFrame(generated.network, messages);
  RestoreKnownCoordinates(generated.network);
  return generated;
}

}  // namespace varo::bench
