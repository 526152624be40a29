#include "app/steps.h"

#include "adjust/approx_coordinates.h"
#include "adjust/approx_heights.h"
#include "adjust/levelling_adjustment.h"
#include "adjust/planar_normals.h"
#include "adjust/planar_solution.h"
#include "adjust/unplaced_points.h"
#include "core/network.h"
#include "export/result_tables.h"
#include "input/levelling_reader.h"
#include "input/line_check.h"
#include "input/pingchayi_reader.h"
#include "input/planar_reader.h"

namespace varo {

std::optional<ObservationKind> ObservationKindOfOption(std::string_view option) {
  if (option == "--planar") return ObservationKind::kPlanar;
  if (option == "--levelling") return ObservationKind::kLevelling;
  if (option == "--pcy") return ObservationKind::kPingChaYi;
  return std::nullopt;
}

TracksRead ReadObservations(CNetwork& network, ObservationKind kind, std::string_view text, MessageSink& messages,
                            std::string_view fileName) {
  TracksRead read;
  switch (kind) {
    case ObservationKind::kPlanar:
      if (!AcceptsPlanarPrecision(text, messages, fileName)) return read;
      ReadPlanarText(network, text, messages, fileName);
      PointSummary(network, messages);
      read.planar = true;
      break;
    case ObservationKind::kLevelling:
      ReadLevellingText(network, text, messages, fileName);
      read.levelling = true;
      break;
    case ObservationKind::kPingChaYi: {
      const int format = ReadPingChaYiText(network, text, messages, fileName);
      read.planar = format == kPingChaYiPlanar || format == kPingChaYiBoth;
      read.levelling = format == kPingChaYiLevelling || format == kPingChaYiBoth;
      if (read.Any()) PutStationsInTableOrder(network);
      PointSummary(network, messages);
      return read;
    }
  }
  PutStationsInTableOrder(network);
  return read;
}

void ApproximateCoordinates(CNetwork& network, MessageSink& messages) {
  ComputeApproxCoordinates(network);
  TransformToKnownFrame(network, messages);
  RestoreKnownCoordinates(network);
  ReportUnlocatedPoints(network, messages);
  PutStationsInTableOrder(network);
}

void ApproximateHeights(CNetwork& network, MessageSink& messages) {
  ComputeApproxHeights(network, messages);
  ReportUnheightedPoints(network, messages);
  PutStationsInTableOrder(network);
}

void AdjustPlanar(CNetwork& network, MessageSink& messages, SolverPath path) {
  BuildPlanarNormals(network, messages, path);
  SolvePlanar(network, messages);
  PutStationsInTableOrder(network);
}

void AdjustLevelling(CNetwork& network, MessageSink& messages, SolverPath path) {
  BuildLevellingNormals(network, messages, path);
  SolveLevelling(network, messages);
  PutStationsInTableOrder(network);
}

size_t ObservationCount(const CNetwork& network) {
  size_t count = 0;
  for (const CStation& s : network.Stations()) count += s.directions.size() + s.levellings.size();
  return count;
}

}  // namespace varo
