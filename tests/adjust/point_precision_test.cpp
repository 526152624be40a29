// SPDX-License-Identifier: Apache-2.0
#include "adjust/point_precision.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "core/angles.h"

namespace varo {
namespace {

struct EllipseCase {
  const char* what;
  double qxx, qyy, qxy;
  double azimuthFrom, azimuthTo;  // expected range, both ends included
};

class ErrorEllipse : public testing::TestWithParam<EllipseCase> {};

// The major axis (cos θ, sin θ) in the X, Y plane is the eigenvector of the
// point's cofactor block with the larger eigenvalue (E / m0)², the minor axis
// the one with (F / m0)².
TEST_P(ErrorEllipse, MajorAxisIsTheLargerEigenvector) {
  const EllipseCase& c = GetParam();
  const double m0 = 1.7;
  const PointPrecision p = ComputePointPrecision(m0, c.qxx, c.qyy, c.qxy);

  EXPECT_GE(p.azimuth, c.azimuthFrom);
  EXPECT_LE(p.azimuth, c.azimuthTo);
  const double lambda1 = std::pow(p.semiMajorCm / m0, 2);
  const double lambda2 = std::pow(p.semiMinorCm / m0, 2);
  EXPECT_GE(lambda1, lambda2);
  const double vx = std::cos(p.azimuth), vy = std::sin(p.azimuth);
  EXPECT_NEAR(c.qxx * vx + c.qxy * vy, lambda1 * vx, 1e-12);
  EXPECT_NEAR(c.qxy * vx + c.qyy * vy, lambda1 * vy, 1e-12);
  EXPECT_NEAR(lambda1 + lambda2, c.qxx + c.qyy, 1e-12);
  EXPECT_NEAR(lambda1 * lambda2, c.qxx * c.qyy - c.qxy * c.qxy, 1e-12);
  // MP is in metres, E and F in centimetres.
  EXPECT_NEAR(p.mpMetres, m0 * std::sqrt(c.qxx + c.qyy) / 100, 1e-15);
  EXPECT_NEAR(std::pow(100 * p.mpMetres, 2),
              p.semiMajorCm * p.semiMajorCm + p.semiMinorCm * p.semiMinorCm, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ErrorEllipse,
    testing::Values(EllipseCase{"major along X", 4.0, 1.0, 0.0, 0.0, 0.0},
                    EllipseCase{"major along Y", 1.0, 4.0, 0.0, kHalfPi, kHalfPi},
                    EllipseCase{"circle", 2.0, 2.0, 0.0, 0.0, 0.0},
                    EllipseCase{"positive correlation", 3.0, 2.0, 1.0, 1e-3, kHalfPi - 1e-3},
                    EllipseCase{"positive correlation, Y larger", 1.0, 5.0, 0.5, 1e-3, kHalfPi - 1e-3},
                    EllipseCase{"negative correlation", 2.0, 3.0, -1.0, -kHalfPi + 1e-3, -1e-3},
                    EllipseCase{"equal variances, correlated", 2.0, 2.0, -0.5, -kHalfPi / 2, -kHalfPi / 2}),
    [](const testing::TestParamInfo<EllipseCase>& param) {
      std::string name = param.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

// A point fixed far better across one axis than along the other: the minor
// eigenvalue by subtraction comes out below zero here.
TEST(PointPrecision, NearlySingularBlockKeepsAFiniteMinorAxis) {
  const double m0 = 1.3;
  const double qxx = 47029815149.07354, qyy = 744332661588.25, qxy = -187098443296.33881;
  const PointPrecision p = ComputePointPrecision(m0, qxx, qyy, qxy);
  ASSERT_TRUE(std::isfinite(p.semiMinorCm));
  EXPECT_GE(p.semiMinorCm, 0.0);
  EXPECT_LT(p.semiMinorCm, 1e-3 * p.semiMajorCm);
  EXPECT_NEAR(p.semiMajorCm, m0 * std::sqrt(qxx + qyy), 1e-9 * p.semiMajorCm);
}

TEST(PointPrecision, UnknownUnitWeightErrorLeavesOnlyTheAxisDirection) {
  const PointPrecision p = ComputePointPrecision(std::nan(""), 3.0, 2.0, 1.0);
  EXPECT_TRUE(std::isnan(p.mpMetres));
  EXPECT_TRUE(std::isnan(p.semiMajorCm));
  EXPECT_TRUE(std::isnan(p.semiMinorCm));
  EXPECT_NEAR(p.azimuth, 0.5 * std::atan(2.0), 1e-15);
}

}  // namespace
}  // namespace varo
