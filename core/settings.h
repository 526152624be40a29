// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the user chooses for the adjustments of one window: the levelling
// grade, and the significance level and power of the tests of the
// observations. One value in the window's document, handed to the engine
// by both front ends; an adjustment's checks record what they were made
// with.
//
// The a-priori standard errors of the horizontal network stay with the
// survey: they are read from its file's first line, and each observation
// is weighted by them.
#include "core/quality.h"

namespace varo {

struct Settings {
  LevellingGrade levellingGrade = kDefaultLevellingGrade;
  // α0 of the w-test of one observation, two-sided.
  double significance = 0.001;
  // The probability that the w-test finds an error of the minimal
  // detectable bias.
  double power = 0.80;
  // Every GNSS baseline's covariance is multiplied by it (its standard
  // errors by its square root): processing software is known to give
  // baselines a precision they do not have. 1 takes them as given.
  double baselineCovarianceScale = 1.0;
};

}  // namespace varo
