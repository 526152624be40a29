// SPDX-License-Identifier: Apache-2.0
#pragma once
// Synthetic GNSS baseline networks in Varo's baseline file, made the way a
// campaign is observed: points at random in the cells of a grid (lines of
// varied length), receivers moved in leapfrogging sessions of 3-5 along the
// rows and again along the columns, so that every point is occupied in
// several sessions, and every pair of receivers of a session gives a
// baseline. Each baseline's noise is drawn from the covariance the file
// gives it: a few millimetres plus a share per kilometre, the height twice
// as poor as the plane, north and east correlated at random, turned into
// the earth-centred frame. The same seed gives the same network.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varo::bench {

struct GnssNetworkSpec {
  int points = 1000;
  std::uint64_t seed = 1;
  double spacingMetres = 2500.0;  // lines of 1-10 km, as in a D or E grade network
  // Where the grid lies: a Gauss-Krüger zone of CGCS2000 (central meridian,
  // degrees), northing and easting of its first cell (m).
  double centralMeridianDegrees = 114.0;
  double northingMetres = 3380000.0;
  double eastingMetres = 450000.0;
  double heightMetres = 50.0;
  // Horizontal standard error of a baseline component: constant (mm) and
  // proportional (mm/km); the vertical is twice it.
  double sigmaConstMm = 2.0;
  double sigmaPpm = 1.0;
  // The covariance the file gives is the noise's divided by this: above 1
  // the file is optimistic, as processing software is.
  double optimism = 1.0;
  // Each baseline's noise drawn on its own from its covariance (the
  // adjustment's model), or, as the baselines of one session share their
  // receivers' data, mostly as the difference of the two receivers' errors
  // in the session, with a tenth of the baseline's own noise: the session's
  // loops then close almost exactly, as synchronous loops do. The
  // covariance written is the same either way.
  bool sessionCorrelated = false;
  // Of each session only its independent baselines, receiver to receiver
  // in a chain, as a careful surveyor hands them to the adjustment; else
  // every pair of its receivers.
  bool independentBaselinesOnly = false;
  int knownPoints = 4;  // the grid's corners first, then spread among the others
  // An error (m) added to the east component of one baseline, given by its
  // number in the file's order; none when the size is 0.
  double plantedErrorMetres = 0.0;
  int plantedBaseline = 0;
};

struct GnssTruePoint {
  std::string name;
  std::array<double, 3> xyz{};  // earth-centred, m
  bool known = false;
};

struct GnssBaselineTruth {
  std::string from;
  std::string to;
  std::string session;
};

struct GeneratedGnssNetwork {
  std::string text;                          // the baseline file, UTF-8
  std::vector<GnssTruePoint> truth;          // every point, in the generator's order
  std::vector<GnssBaselineTruth> baselines;  // in the file's order
};

GeneratedGnssNetwork GenerateGnssNetwork(const GnssNetworkSpec& spec);

}  // namespace varo::bench
