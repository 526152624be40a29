// SPDX-License-Identifier: Apache-2.0
#pragma once
// Angle primitives shared by every part of the engine. Angles live in memory
// as radians; observation files write them in the surveying notation
// ddd.mmss (degrees, two digits of minutes, two digits of seconds, then the
// decimal fraction of a second).
#include <string>

namespace varo {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kThreeHalfPi = 4.71238898038469;
inline constexpr double kRadiansPerDegree = 0.017453292519943295;
inline constexpr double kDegreesPerRadian = 57.29577951308232;
inline constexpr double kSecondsPerRadian = 206265.0;

// ddd.mmss reading → radians. The fraction of a second is kept
// (45.302599 is 45°30′25.99″). Whole degrees, minutes and seconds are
// protected against binary representation error: 10.0010 reads as 10°00′10″.
// Negative readings convert symmetrically. Never fails; a non-finite reading
// gives a non-finite result.
double DmsToRadians(double dms);

// The minutes and the seconds of a ddd.mmss reading are both below 60
// (44.99001 is not: it would read as 45°39′00.1″).
bool DmsFieldsInRange(double dms);

// Azimuth of the line from (x1, y1) to (x2, y2), metres, X north and Y east:
// clockwise from north, radians in [0, 2π). A line with |dx| < 1e-7 counts as
// north-south-free and is π/2 (dy > 0) or 3π/2 (otherwise, coincident points
// included).
double Azimuth(double x1, double y1, double x2, double y2);

// Radians → "D°M'S\"" with whole seconds rounded and carried into minutes
// and degrees. fullCircle: degrees 0…359 (azimuths, directions); otherwise
// 0…179 (axis of an error ellipse). A non-finite angle prints as printf
// would print the number ("nan", "inf").
std::string FormatDms(double angle, bool fullCircle);

// to − from, reduced into (−π, π]: the change from one azimuth to another,
// the short way round, also across north (0°00′05″ − 359°59′55″ = +10″).
double AngleDifference(double to, double from);

// The change of an angle (radians) in whole arc seconds, rounded half away
// from zero, followed by "″"; a non-finite change prints as such ("nan″").
std::string FormatWholeSeconds(double radians);

}  // namespace varo
