// SPDX-License-Identifier: Apache-2.0
#include "adjust/coordinate_operation.h"

#include <proj.h>

#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "core/number_text.h"
#include "core/text_characters.h"

namespace varo {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The CGCS2000 ellipsoid: semi-major axis (m) and inverse flattening.
constexpr const char* kCgcs2000Ellipsoid = "+a=6378137 +rf=298.257222101";
constexpr double kFalseEastingMetres = 500000.0;
constexpr double kZonePrefixMetres = 1000000.0;
}  // namespace

// Each operation has its own PROJ context, so that two operations may run
// in two threads.
struct CoordinateOperation::Handles {
  PJ_CONTEXT* context = nullptr;
  PJ* operation = nullptr;
  ~Handles() {
    if (operation) proj_destroy(operation);
    if (context) proj_context_destroy(context);
  }
};

CoordinateOperation::CoordinateOperation(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}
CoordinateOperation::CoordinateOperation(CoordinateOperation&&) noexcept = default;
CoordinateOperation& CoordinateOperation::operator=(CoordinateOperation&&) noexcept = default;
CoordinateOperation::~CoordinateOperation() = default;

namespace {

std::string ErrorOf(PJ_CONTEXT* context) {
  const int code = proj_context_errno(context);
  const char* text = code != 0 ? proj_context_errno_string(context, code) : nullptr;
  return text ? text : "PROJ could not make the operation";
}

}  // namespace

std::optional<CoordinateOperation> CoordinateOperation::BetweenSystems(const std::string& source,
                                                                       const std::string& target, std::string& error) {
  return Between(source, target, true, error);
}

std::optional<CoordinateOperation> CoordinateOperation::BetweenSystemsAsDefined(const std::string& source,
                                                                                const std::string& target,
                                                                                std::string& error) {
  return Between(source, target, false, error);
}

std::optional<CoordinateOperation> CoordinateOperation::Between(const std::string& source, const std::string& target,
                                                                bool longitudeFirst, std::string& error) {
  auto handles = std::make_unique<Handles>();
  handles->context = proj_context_create();
  // Grids from the network are never fetched: what the machine holds is used.
  proj_context_set_enable_network(handles->context, 0);
  PJ* raw = proj_create_crs_to_crs(handles->context, source.c_str(), target.c_str(), nullptr);
  if (!raw) {
    error = ErrorOf(handles->context);
    return std::nullopt;
  }
  if (!longitudeFirst) {
    handles->operation = raw;
    return CoordinateOperation(std::move(handles));
  }
  handles->operation = proj_normalize_for_visualization(handles->context, raw);
  proj_destroy(raw);
  if (!handles->operation) {
    error = ErrorOf(handles->context);
    return std::nullopt;
  }
  return CoordinateOperation(std::move(handles));
}

std::optional<CoordinateOperation> CoordinateOperation::FromDefinition(const std::string& definition,
                                                                       std::string& error) {
  auto handles = std::make_unique<Handles>();
  handles->context = proj_context_create();
  proj_context_set_enable_network(handles->context, 0);
  handles->operation = proj_create(handles->context, definition.c_str());
  if (!handles->operation) {
    error = ErrorOf(handles->context);
    return std::nullopt;
  }
  return CoordinateOperation(std::move(handles));
}

namespace {

std::array<double, 3> Transform(PJ* operation, PJ_DIRECTION direction, const std::array<double, 3>& point) {
  PJ_COORD in = proj_coord(point[0], point[1], point[2], 0.0);
  const PJ_COORD out = proj_trans(operation, direction, in);
  if (!std::isfinite(out.xyz.x) || !std::isfinite(out.xyz.y) || !std::isfinite(out.xyz.z) || out.xyz.x == HUGE_VAL)
    return {kNaN, kNaN, kNaN};
  return {out.xyz.x, out.xyz.y, out.xyz.z};
}

}  // namespace

std::array<double, 3> CoordinateOperation::Forward(const std::array<double, 3>& point) const {
  return Transform(handles_->operation, PJ_FWD, point);
}

std::array<double, 3> CoordinateOperation::Inverse(const std::array<double, 3>& point) const {
  return Transform(handles_->operation, PJ_INV, point);
}

std::optional<GaussKrugerZone> ParseGaussKrugerZone(std::string_view text) {
  const std::vector<std::string_view> parts = SplitAtCommas(text);
  GaussKrugerZone zone;
  if (!HoldsNumber(parts[0]) || HoldsTextAfterNumber(parts[0]) || HoldsNonFiniteNumber(parts[0])) return std::nullopt;
  zone.centralMeridianDegrees = ParseNumber(parts[0]);
  if (!(std::fabs(zone.centralMeridianDegrees) <= 180.0)) return std::nullopt;
  for (std::size_t p = 1; p < parts.size(); ++p) {
    if (parts[p] == "3" || parts[p] == "6") {
      zone.zoneWidthDegrees = parts[p] == "3" ? 3 : 6;
    } else if (parts[p] == "prefix") {
      zone.zonePrefix = true;
    } else if (parts[p] == "nofalse") {
      zone.falseEasting = false;
    } else {
      return std::nullopt;
    }
  }
  if (zone.zonePrefix && zone.Number() == 0) return std::nullopt;
  return zone;
}

int GaussKrugerZone::Number() const {
  const double lambda = centralMeridianDegrees;
  const double number = zoneWidthDegrees == 6 ? (lambda + 3.0) / 6.0 : lambda / 3.0;
  return number == std::round(number) && number > 0 ? static_cast<int>(number) : 0;
}

std::string GaussKrugerDefinition(const GaussKrugerZone& zone) {
  double falseEasting = zone.falseEasting ? kFalseEastingMetres : 0.0;
  if (zone.zonePrefix) falseEasting += zone.Number() * kZonePrefixMetres;
  return std::string("+proj=pipeline +step +inv +proj=cart ") + kCgcs2000Ellipsoid +
         " +step +proj=tmerc +lat_0=0 +lon_0=" + FormatFixed(zone.centralMeridianDegrees, 9) +
         " +k=1 +x_0=" + FormatFixed(falseEasting, 3) + " +y_0=0 " + kCgcs2000Ellipsoid;
}

}  // namespace varo
