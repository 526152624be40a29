// SPDX-License-Identifier: Apache-2.0
#pragma once
// The reduction of a total station's pointings to the height network:
// each zenith angle with its slope distance (or the horizontal distance
// the station's list holds) becomes a trigonometric height difference
//   h = S·cos z + (1 − k)·D²/(2R) + i − v,   D = S·sin z,
// with its standard error from those of z and S; the pointings of one line
// from each end are meaned, and a line observed from both ends (对向观测)
// takes the mean of its two ends, their difference checked against the
// grade's tolerance. Read from the survey's typed observations alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/network.h"
#include "core/observation.h"
#include "core/settings.h"
#include "core/trig_observation.h"

namespace varo {

// The limits of a grade: GB 50026 工程测量标准, table 4.3.2 (电磁波测距
// 三角高程测量的主要技术要求), D the length of the measured side in km:
//   四等: 每千米高差全中误差 10 mm, 边长 ≤ 1 km, 对向观测,
//         对向观测高差较差 40√D mm, 附合或环形闭合差 20√ΣD mm;
//   五等: 15 mm, ≤ 1 km, 对向观测, 60√D mm, 30√ΣD mm.
struct TrigGradeLimits {
  double sigmaPerKmMm;                // 每千米高差全中误差
  double longestSideKm;               // 边长
  double reciprocalCoefficientMm;     // c of the reciprocal difference's tolerance c·√D
  double misclosureCoefficientMm;     // c of a loop's or line's misclosure tolerance c·√ΣD
};
TrigGradeLimits LimitsOf(TrigLevellingGrade grade);
// "四等", "五等".
const char* GradeName(TrigLevellingGrade grade);

// The earth's curvature less the refraction of the line of sight over a
// horizontal distance (m): (1 − k)·D²/(2R), m, R in m.
double CurvatureAndRefraction(double horizontalMetres, double refraction, double radiusMetres = kMeanEarthRadius);

// One pointing: zenith angle (radians, 0 < z < π), a distance, the
// instrument and target heights (m) and the standard errors of z (radians)
// and of the distance (m).
struct TrigPointing {
  double zenith = 0.0;
  double distance = 0.0;
  bool distanceIsSlope = true;  // false: a horizontal distance D
  double instrumentHeight = 0.0;
  double targetHeight = 0.0;
  double sigmaZenith = 0.0;
  double sigmaDistance = 0.0;
};

struct ReducedPointing {
  double horizontal = 0.0;        // D, m
  double heightDifference = 0.0;  // station → target, mark to mark, m
  double sigma = 0.0;             // of the height difference, from σz and σS alone, m
};

// Slope: D = S sin z, h = S cos z + (1 − k)D²/2R + i − v,
//   σh² = (cos z·σS)² + (S sin z·σz)²;
// horizontal: h = D cot z + (1 − k)D²/2R + i − v,
//   σh² = (cot z·σD)² + (D/sin²z·σz)².
ReducedPointing ReducePointing(const TrigPointing& pointing, double refraction,
                               double radiusMetres = kMeanEarthRadius);

// One line of the trigonometric height network.
struct TrigHeightLine {
  std::size_t from = 0;  // station numbers (CStation::index): the end whose pointing came first
  std::size_t to = 0;
  // The first zenith angle of the line: what the checks name, and what
  // snooping switches off (the line then rests on its other pointings).
  ObservationId zenith = 0;
  std::uint32_t file = Observation::kNoFile;
  std::uint32_t line = 0;
  int forwardPointings = 0;  // from → to
  int backwardPointings = 0;
  double forward = 0.0;   // mean height difference of the pointings from → to, m
  double backward = 0.0;  // of those to → from, m (its own sign)
  int slopePointings = 0;  // of them, those reduced from a slope distance
  // Mean D of its pointings from slope distances (of all, when none), m.
  double horizontal = 0.0;
  double heightDifference = 0.0; // from → to, m: (forward − backward)/2 when both were observed
  double sigma = 0.0;            // m
  // forward + backward (mm) and its tolerance; NaN when one end alone observed.
  double reciprocalDifferenceMm = 0.0;
  double reciprocalToleranceMm = 0.0;
  bool exceeded = false;
  bool longerThanGrade = false;  // its side is longer than the grade allows
  bool Reciprocal() const { return forwardPointings > 0 && backwardPointings > 0; }
};

struct TrigReduction {
  std::vector<TrigHeightLine> lines;  // in the order their first zenith angles were read
  // The active zenith angles no distance could reduce, by station and target.
  std::vector<std::pair<std::string, std::string>> withoutDistance;
};

// The a-priori standard error of a zenith angle (radians) of the survey:
// its own, else that of its directions.
double SurveyZenithSigma(const CNetwork& network);

// Every active zenith angle is paired with the first unpaired active slope
// distance of the same station, target, instrument and target height; one
// without takes the horizontal distance of the station's list towards the
// target (or the target's towards it), else is named and left out. A
// covariance of 0 takes the survey's a-priori precision.
TrigReduction ReduceTrigHeights(const CNetwork& network, const Settings& settings);

// The mean horizontal distance (m) of each pair of stations whose slope
// distances were reduced, where neither station's list holds a horizontal
// distance of that side: put into the station's list of the side's first
// pointing as a measured distance, so that the planar adjustment has it.
// Returns how many sides it gave.
int UseReducedHorizontalDistances(CNetwork& network, const Settings& settings);

}  // namespace varo
