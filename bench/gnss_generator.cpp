// SPDX-License-Identifier: Apache-2.0
#include "bench/gnss_generator.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include "adjust/coordinate_operation.h"
#include "core/baseline.h"
#include "core/number_text.h"

namespace varo::bench {

namespace {

constexpr double kMetresPerMillimetre = 1e-3;
constexpr double kKilometresPerMetre = 1e-3;
constexpr double kPi = 3.14159265358979323846;
// Of a session-correlated baseline's noise, the part drawn for it alone.
constexpr double kOwnShare = 0.1;
// A session-correlated receiver's error per component, in horizontal
// standard errors of a baseline of the session's mean length: between the
// plane's and the height's, so that the difference of two is about a
// baseline's noise.
constexpr double kReceiverShare = 1.1;

using Matrix3 = std::array<std::array<double, 3>, 3>;

std::string GnssPointName(int k) {
  std::string digits = FormatInt(k + 1);
  while (digits.size() < 4) digits.insert(digits.begin(), '0');
  return "G" + digits;
}

// Rows north, east, up at a latitude and longitude (degrees).
Matrix3 LocalAxes(double latitudeDegrees, double longitudeDegrees) {
  const double b = latitudeDegrees * kPi / 180.0, l = longitudeDegrees * kPi / 180.0;
  return {{{-std::sin(b) * std::cos(l), -std::sin(b) * std::sin(l), std::cos(b)},
           {-std::sin(l), std::cos(l), 0.0},
           {std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)}}};
}

// Sessions that leapfrog along a line of points: windows of 3-5 receivers,
// each starting where two receivers of the last stay.
void LeapfrogSessions(const std::vector<int>& line, std::mt19937_64& random, std::vector<std::vector<int>>& sessions) {
  std::uniform_int_distribution<int> size(3, 5);
  std::size_t start = 0;
  while (start + 1 < line.size()) {
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size(random)), line.size() - start);
    sessions.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(start),
                          line.begin() + static_cast<std::ptrdiff_t>(start + n));
    if (start + n >= line.size()) break;
    start += n - std::min<std::size_t>(2, n - 1);
  }
}

}  // namespace

GeneratedGnssNetwork GenerateGnssNetwork(const GnssNetworkSpec& spec) {
  if (spec.points < 4) throw std::invalid_argument("GNSS generator: at least four points");
  std::mt19937_64 random(spec.seed);
  std::string error;
  GaussKrugerZone zone{.centralMeridianDegrees = spec.centralMeridianDegrees, .zoneWidthDegrees = 3};
  const auto grid = CoordinateOperation::FromDefinition(GaussKrugerDefinition(zone), error);
  const auto geodetic = CoordinateOperation::BetweenSystems(kCgcs2000Geocentric, kCgcs2000Geographic3D, error);
  if (!grid || !geodetic) throw std::runtime_error("GNSS generator: PROJ: " + error);

  const int side = std::max(2, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(spec.points)))));
  std::uniform_real_distribution<double> inCell(0.0, spec.spacingMetres);
  std::uniform_real_distribution<double> heightJitter(-30.0, 30.0);
  GeneratedGnssNetwork network;
  std::vector<std::array<int, 2>> cells;
  for (int k = 0; k < spec.points; ++k) {
    const int row = k / side, column = k % side;
    const std::array<double, 3> en{spec.eastingMetres + column * spec.spacingMetres + inCell(random),
                                   spec.northingMetres + row * spec.spacingMetres + inCell(random),
                                   spec.heightMetres + heightJitter(random)};
    network.truth.push_back({GnssPointName(k), grid->Inverse(en), false});
    cells.push_back({row, column});
  }
  // Known: the grid's corners, then every few points.
  const int rows = (spec.points + side - 1) / side;
  std::vector<int> known = {0, std::min(side, spec.points) - 1, (rows - 1) * side, spec.points - 1};
  for (int k = side / 2; static_cast<int>(known.size()) < spec.knownPoints && k < spec.points;
       k += std::max(1, spec.points / std::max(1, spec.knownPoints - 3)))
    known.push_back(k);
  known.resize(static_cast<std::size_t>(std::min<int>(spec.knownPoints, static_cast<int>(known.size()))));
  for (const int k : known) network.truth[static_cast<std::size_t>(k)].known = true;

  // Along the rows (serpentine), then along the columns.
  std::vector<std::vector<int>> sessions;
  std::vector<int> line;
  for (int row = 0; row < rows; ++row) {
    line.clear();
    for (int c = 0; c < side; ++c) {
      const int column = row % 2 == 0 ? c : side - 1 - c;
      if (row * side + column < spec.points) line.push_back(row * side + column);
    }
    LeapfrogSessions(line, random, sessions);
  }
  for (int column = 0; column < side; ++column) {
    line.clear();
    for (int r = 0; r < rows; ++r) {
      const int row = column % 2 == 0 ? r : rows - 1 - r;
      if (row * side + column < spec.points) line.push_back(row * side + column);
    }
    LeapfrogSessions(line, random, sessions);
  }

  std::string& text = network.text;
  text = "# GNSS baselines (generated): from,to,dX,dY,dZ,qXX,qXY,qXZ,qYY,qYZ,qZZ,session\n";
  for (const GnssTruePoint& p : network.truth)
    if (p.known)
      text += p.name + "," + FormatFixed(p.xyz[0], 4) + "," + FormatFixed(p.xyz[1], 4) + "," +
              FormatFixed(p.xyz[2], 4) + "\n";
  std::normal_distribution<double> unit(0.0, 1.0);
  std::uniform_real_distribution<double> correlation(-0.3, 0.3);
  for (std::size_t s = 0; s < sessions.size(); ++s) {
    const std::string session = "S" + FormatInt(static_cast<long long>(s + 1));
    const std::vector<int>& receivers = sessions[s];
    // A receiver's error in this session (m): of the size of a baseline's
    // noise at the session's mean length, shared by every baseline of the
    // receiver, so that it cancels around the session's loops.
    std::vector<std::array<double, 3>> receiverError(receivers.size());
    if (spec.sessionCorrelated) {
      double km = 0.0;
      for (std::size_t b = 1; b < receivers.size(); ++b) {
        const auto& p = network.truth[static_cast<std::size_t>(receivers[0])].xyz;
        const auto& q = network.truth[static_cast<std::size_t>(receivers[b])].xyz;
        km += std::hypot(q[0] - p[0], q[1] - p[1], q[2] - p[2]) * kKilometresPerMetre / (receivers.size() - 1);
      }
      const double sigma = kReceiverShare * (spec.sigmaConstMm + spec.sigmaPpm * km) * kMetresPerMillimetre;
      for (auto& e : receiverError) e = {sigma * unit(random), sigma * unit(random), sigma * unit(random)};
    }
    for (std::size_t a = 0; a < receivers.size(); ++a) {
      for (std::size_t b = a + 1; b < receivers.size(); ++b) {
        if (spec.independentBaselinesOnly && b != a + 1) continue;
        const GnssTruePoint& from = network.truth[static_cast<std::size_t>(receivers[a])];
        const GnssTruePoint& to = network.truth[static_cast<std::size_t>(receivers[b])];
        std::array<double, 3> vector{};
        for (int c = 0; c < 3; ++c) vector[c] = to.xyz[c] - from.xyz[c];
        const double km = std::hypot(vector[0], vector[1], vector[2]) * kKilometresPerMetre;
        const double horizontal = (spec.sigmaConstMm + spec.sigmaPpm * km) * kMetresPerMillimetre;
        const double vertical = 2.0 * horizontal;
        const double rho = correlation(random);
        const Matrix3 neu = {{{horizontal * horizontal, rho * horizontal * horizontal, 0.0},
                              {rho * horizontal * horizontal, horizontal * horizontal, 0.0},
                              {0.0, 0.0, vertical * vertical}}};
        const std::array<double, 3> lonLatH = geodetic->Forward(from.xyz);
        const Matrix3 r = LocalAxes(lonLatH[1], lonLatH[0]);
        // C = Rᵀ D R: the local covariance in the earth-centred frame.
        Matrix3 c{};
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
              for (int l = 0; l < 3; ++l) c[i][j] += r[k][i] * neu[k][l] * r[l][j];
        const std::optional<LowerTriangle3> factor =
            CholeskyFactor({c[0][0], c[1][0], c[1][1], c[2][0], c[2][1], c[2][2]});
        if (!factor) throw std::logic_error("GNSS generator: a covariance that is not positive definite");
        const std::array<double, 3> z{unit(random), unit(random), unit(random)};
        const double own = spec.sessionCorrelated ? kOwnShare : 1.0;
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j <= i; ++j) vector[i] += own * ElementOf(*factor, i, j) * z[j];
          vector[i] += receiverError[b][i] - receiverError[a][i];  // zero unless session-correlated
        }
        if (spec.plantedErrorMetres != 0 && static_cast<int>(network.baselines.size()) == spec.plantedBaseline)
          for (int i = 0; i < 3; ++i) vector[i] += spec.plantedErrorMetres * r[1][i];
        text += from.name + "," + to.name;
        for (int i = 0; i < 3; ++i) text += "," + FormatFixed(vector[i], 4);
        const double share = 1.0 / spec.optimism;
        for (const auto& [i, j] : {std::pair{0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {2, 2}})
          text += "," + FormatFixed(c[i][j] * share * 1e6, 9) + "e-6";
        text += "," + session + "\n";
        network.baselines.push_back({from.name, to.name, session});
      }
    }
  }
  return network;
}

}  // namespace varo::bench
