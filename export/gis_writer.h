// SPDX-License-Identifier: Apache-2.0
#pragma once
// The adjusted network for GIS, written through GDAL/OGR: a GeoPackage
// with three layers, or a GeoJSON file with the same features in its one
// collection (each feature's "layer" says which). Points carry their name,
// kind, coordinates, MP, the ellipse's axes and azimuth and MH; lines the
// observed pairs with their residuals and the largest |w|; ellipses are
// polygons enlarged by the factor each one states. Coordinates are in
// ground units with the GIS axis order, easting (Y) then northing (X).
//
// The reference system is the EPSG code the user names; with none, an
// engineering system of the survey's own, named as such (no geodetic
// datum: the survey's grid in metres).
#include <optional>
#include <string>
#include <string_view>

#include "core/adjusted_network.h"
#include "core/feedback.h"
#include "core/outcome.h"

namespace varo {

inline constexpr const char* kEngineeringCrsName = "Varo engineering CRS (the survey's local grid, metres)";

// The code of "EPSG:4547", "epsg:4547" or "4547"; nullopt for text of
// another form.
std::optional<int> EpsgCodeOf(std::string_view text);

// crs: as EpsgCodeOf takes it, or empty for the engineering system. A code
// GDAL does not know fails with the reason named.
Outcome WriteGeoPackage(const AdjustedNetwork& adjusted, const std::string& crs, const std::string& path,
                        const Feedback& feedback = NoFeedback());
Outcome WriteGeoJson(const AdjustedNetwork& adjusted, const std::string& crs, const std::string& path,
                     const Feedback& feedback = NoFeedback());

// Whether a GIS export under this name is GeoJSON (".geojson" or ".json",
// any case); any other name is a GeoPackage.
bool IsGeoJsonName(std::string_view path);

}  // namespace varo
