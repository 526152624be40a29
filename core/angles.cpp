// SPDX-License-Identifier: Apache-2.0
#include "core/angles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/number_text.h"

namespace varo {

namespace {

// A reading such as 10.0010 is held as 10.000999999…; scaled to its last
// whole-second digit it lies within this many arc seconds of 100010. Binary
// error of a reading below 10^4 degrees is far below it, while the finest
// resolution written by field software (0.01″) is far above it.
constexpr double kDmsSnapSeconds = 1e-6;

struct DmsParts {
  double degrees, minutes, seconds;
};

DmsParts SplitDms(double dms) {
  // dddmmss.fff as one number of "second digits".
  double packed = std::fabs(dms) * 10000.0;
  const double nearest = std::round(packed);
  if (std::fabs(packed - nearest) < kDmsSnapSeconds) packed = nearest;
  const double degrees = std::floor(packed / 10000.0);
  const double minutesAndSeconds = packed - degrees * 10000.0;
  const double minutes = std::floor(minutesAndSeconds / 100.0);
  return {degrees, minutes, minutesAndSeconds - minutes * 100.0};
}

}  // namespace

double DmsToRadians(double dms) {
  const double sign = dms < 0 ? -1.0 : 1.0;
  const DmsParts parts = SplitDms(dms);
  return sign * (parts.degrees + parts.minutes / 60.0 + parts.seconds / 3600.0) * kRadiansPerDegree;
}

bool DmsFieldsInRange(double dms) {
  const DmsParts parts = SplitDms(dms);
  return parts.minutes < 60.0 && parts.seconds < 60.0;
}

double Azimuth(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  if (-1e-7 < dx && dx < 1e-7) return dy > 0 ? kHalfPi : kThreeHalfPi;
  const double a = std::atan(dy / dx);
  if (dx < 0) return a + kPi;
  if (dy < 0) return a + kTwoPi;
  return a;
}

std::string FormatDms(double angle, bool fullCircle) {
  const double shifted = (angle + kTwoPi) * kDegreesPerRadian;
  if (!std::isfinite(shifted)) return FormatFixed(angle, 6);
  // Whole turns carry nothing into minutes and seconds; dropping them first
  // keeps the degrees inside int range for any finite angle.
  const double g = std::fmod(shifted, 360.0);
  const double wholeDegrees = std::trunc(g);
  const double r = (g - wholeDegrees) * 60.0;
  const double wholeMinutes = std::trunc(r);
  int degrees = static_cast<int>(wholeDegrees);
  int minutes = static_cast<int>(wholeMinutes);
  int seconds = static_cast<int>(std::trunc((r - wholeMinutes) * 60.0 + 0.5));
  if (seconds >= 60) {
    seconds -= 60;
    ++minutes;
  }
  if (minutes >= 60) {
    minutes -= 60;
    ++degrees;
  }
  degrees %= fullCircle ? 360 : 180;
  // Written in place (at most 11 bytes, within the string's own buffer): a
  // report prints one for every observed line. Each number has room for any
  // int, so no write can pass the end.
  std::string text;
  auto put = [&](int value, std::string_view mark) {
    char digits[std::numeric_limits<int>::digits10 + 2];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    text += mark;
  };
  put(degrees, "°");
  put(minutes, "'");
  put(seconds, "\"");
  return text;
}

double AngleDifference(double to, double from) {
  const double difference = std::remainder(to - from, kTwoPi);
  // remainder gives [−π, π]; −π is the same change as +π.
  return difference <= -kPi ? difference + kTwoPi : difference;
}

std::string FormatWholeSeconds(double radians) {
  // Adding 0 turns a rounded −0 into 0, which prints without a sign.
  const double seconds = std::round(radians * kDegreesPerRadian * 3600.0) + 0.0;
  return FormatFixed(seconds, 0) + "″";
}

}  // namespace varo
