#pragma once
// The steps of a window's work on its network, in the order they run: read
// an observation file (with the line check of planar lines), approximate,
// adjust. The dispatcher runs them on a window's network when its items are
// clicked; the bench, the fuzzer and the tests run the same steps.
//
// Each step that leaves data in the network ends by putting the station list
// in the tables' order, as a window does whenever it fills its tables: the
// next steps number the stations, and the exports list them, in that order.
#include <cstddef>
#include <optional>
#include <string_view>

#include "adjust/solver_path.h"
#include "core/message_sink.h"

namespace varo {

class CNetwork;

enum class ObservationKind { kPlanar, kLevelling, kPingChaYi };

// The kind named by a reading option of the command line, "--planar",
// "--levelling" or "--pcy"; nullopt for any other text.
std::optional<ObservationKind> ObservationKindOfOption(std::string_view option);

// The tracks a file brought data for; neither when it was refused.
struct TracksRead {
  bool planar = false;
  bool levelling = false;
  bool Any() const { return planar || levelling; }
};

// Reads the text of an observation file (decoded to UTF-8) into the network;
// messages name fileName. A planar file whose precision line cannot weight
// the observations is refused before anything changes. The line check runs
// on a planar file after reading it, and on a third-party file after the
// station list took the tables' order, whatever the file held.
TracksRead ReadObservations(CNetwork& network, ObservationKind kind, std::string_view text, MessageSink& messages,
                            std::string_view fileName);

// Approximate coordinates in the known points' frame, with a message
// naming the stations that could not be located.
void ApproximateCoordinates(CNetwork& network, MessageSink& messages);
// Approximate heights, with a message naming the benchmarks left without one.
void ApproximateHeights(CNetwork& network, MessageSink& messages);

// Normal equations, solution, point errors (and error ellipses).
void AdjustPlanar(CNetwork& network, MessageSink& messages, SolverPath path = SolverPath::kBySize);
void AdjustLevelling(CNetwork& network, MessageSink& messages, SolverPath path = SolverPath::kBySize);

// Directions, distances and levelled lines held by the stations.
size_t ObservationCount(const CNetwork& network);

}  // namespace varo
