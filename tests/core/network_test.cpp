// SPDX-License-Identifier: Apache-2.0
#include "core/network.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace varo {
namespace {

// Lists the names in the order Stations() yields them, so comparing the result with a literal
// vector checks order, count and spelling at once.
std::vector<std::string> Names(const CNetwork& network) {
  std::vector<std::string> names;
  for (const CStation& s : network.Stations()) names.push_back(s.name);
  return names;
}

TEST(CNetwork, FindOrAppendByExactName) {
  CNetwork network;
  // The pointer is kept and compared with what later calls return, so a repeated request must give
  // back the same object and not an equal copy.
  CStation* a = network.GetPlanarStation("A", false);
  EXPECT_EQ(network.GetPlanarStation("A", false), a);
  EXPECT_EQ(network.GetLevellingStation("A", false), a);  // one name, one station
  // Near misses of "A" each make a station of their own: names are neither case-folded nor
  // trimmed, and the empty string is a name like any other.
  network.GetPlanarStation("a", false);
  network.GetPlanarStation("A ", false);
  network.GetPlanarStation("", false);
  EXPECT_EQ(Names(network), (std::vector<std::string>{"A", "a", "A ", ""}));
  EXPECT_EQ(network.FindStation("B"), nullptr);
  EXPECT_NE(network.FindStation(""), nullptr);
}

TEST(CNetwork, KnownFlagIsSetButNeverCleared) {
  CNetwork network;
  CStation* p = network.GetPlanarStation("P", false);
  EXPECT_FALSE(p->isKnownXY);
  // The flag is read through the pointer taken before this call, so asking again with true has to
  // update the existing station in place.
  network.GetPlanarStation("P", true);
  EXPECT_TRUE(p->isKnownXY);
  network.GetPlanarStation("P", false);
  EXPECT_TRUE(p->isKnownXY);
  EXPECT_FALSE(p->isKnownH);
  // The plane and height flags are independent: P became known in the plane above, yet isKnownH
  // was still false until this call.
  network.GetLevellingStation("P", true);
  EXPECT_TRUE(p->isKnownH);
}

TEST(CNetwork, KnownFirstIsAStablePartition) {
  CNetwork network;
  // Only K1 and K2 are made known, and they stand between unknown stations so that the move has to
  // reorder something.
  for (const char* name : {"A", "K1", "B", "K2", "C"}) network.GetPlanarStation(name, name[0] == 'K');
  network.MoveKnownXYFirst();
  EXPECT_EQ(Names(network), (std::vector<std::string>{"K1", "K2", "A", "B", "C"}));

  // The order is now K1, K2, A, B, C. B is flagged before K2, but K2 stands earlier in the list,
  // so it must come first: the partition follows the current order, not the order of flagging. The
  // rest keep theirs as K1, A, C.
  network.GetLevellingStation("B", true);
  network.GetLevellingStation("K2", true);
  network.MoveKnownHFirst();
  EXPECT_EQ(Names(network), (std::vector<std::string>{"K2", "B", "K1", "A", "C"}));

  // The two edge cases are an empty network and one where no station is left for the back; neither
  // may change anything.
  CNetwork empty;
  empty.MoveKnownXYFirst();
  EXPECT_TRUE(Names(empty).empty());
  CNetwork allKnown;
  for (const char* name : {"Z", "Y", "X"}) allKnown.GetPlanarStation(name, true);
  allKnown.MoveKnownXYFirst();
  EXPECT_EQ(Names(allKnown), (std::vector<std::string>{"Z", "Y", "X"}));
  // Lookups follow the stations wherever they moved.
  EXPECT_EQ(network.FindStation("C")->name, "C");
}

TEST(CStation, PlanarMergeKeepsOneNodePerTarget) {
  CNetwork network;
  CStation* s = network.GetPlanarStation("S", false);
  CStation* t = network.GetPlanarStation("T", false);
  // A zero stands for a value not observed. The first call gives only the direction 1.2, the
  // second only the distance 153.2, and the single node ends up holding both.
  s->SetPlanarObservation(0, 1.2, t);
  s->SetPlanarObservation(153.2, 0, t);
  ASSERT_EQ(s->directions.size(), 1u);
  EXPECT_EQ(s->directions[0].distance, 153.2);
  EXPECT_EQ(s->directions[0].direction, 1.2);
  EXPECT_FALSE(s->directions[0].hasAzimuth);
  s->SetPlanarObservation(0, 1.3, t);
  EXPECT_EQ(s->directions[0].direction, 1.3);
  s->SetPlanarObservation(-5, 1e-7, t);  // too small to replace anything
  EXPECT_EQ(s->directions[0].distance, 153.2);
  EXPECT_EQ(s->directions[0].direction, 1.3);
}

TEST(CStation, LevellingMergeIgnoresNonPositiveHeightDifferences) {
  CNetwork network;
  CStation* s = network.GetLevellingStation("S", false);
  CStation* t = network.GetLevellingStation("T", false);
  // In a levelling list the field named direction holds the height difference. The first call
  // makes the node, which takes -1.49 even though it is negative.
  s->SetLevellingObservation(1.0, -1.49, t);
  // On an existing node the two values merge separately: 2.0 replaces the distance, while -1.5 is
  // not positive and leaves -1.49 standing.
  s->SetLevellingObservation(2.0, -1.5, t);
  ASSERT_EQ(s->levellings.size(), 1u);
  EXPECT_EQ(s->levellings[0].direction, -1.49);
  EXPECT_EQ(s->levellings[0].distance, 2.0);
  // A positive height difference does replace the stored one, here -1.49 by 1.5.
  s->SetLevellingObservation(0, 1.5, t);
  EXPECT_EQ(s->levellings[0].direction, 1.5);
}

TEST(CStation, KnownAzimuthMerge) {
  CNetwork network;
  CStation* s = network.GetPlanarStation("S", false);
  CStation* t = network.GetPlanarStation("T", false);
  CStation* u = network.GetPlanarStation("U", false);
  s->SetKnownAzimuth(0.0, t);  // a new node takes even a zero azimuth
  EXPECT_EQ(s->FindPlanarObservation(t)->azimuth, 0.0);
  s->SetKnownAzimuth(2.5, t);
  EXPECT_EQ(s->FindPlanarObservation(t)->azimuth, 2.5);
  // On an existing node a zero azimuth is ignored, so 2.5 survives; only the call that made the
  // node could store zero.
  s->SetKnownAzimuth(0.0, t);
  EXPECT_EQ(s->FindPlanarObservation(t)->azimuth, 2.5);
  // Here the node exists before the azimuth arrives, and the azimuth must join the distance and
  // direction without disturbing them.
  s->SetPlanarObservation(100, 0.5, u);
  s->SetKnownAzimuth(1.0, u);
  const CObservation* node = s->FindPlanarObservation(u);
  EXPECT_EQ(node->distance, 100);
  EXPECT_EQ(node->direction, 0.5);
  EXPECT_EQ(node->azimuth, 1.0);
}

TEST(CStation, RemoveActsOnTheTargetsNode) {
  CNetwork network;
  CStation* s = network.GetPlanarStation("S", false);
  std::vector<CStation*> targets;
  // Enough targets that the list is indexed, so both ways of finding a node
  // are exercised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12 false positive on "literal" + std::string (bug 105651)
  for (int i = 0; i < 20; ++i) targets.push_back(network.GetPlanarStation("T" + std::to_string(i), false));
#pragma GCC diagnostic pop
  // Distances run from 10 to 29, so each one tells which target its node belongs to. Directions
  // start at 0.1 because a zero would count as not observed.
  for (int i = 0; i < 20; ++i) s->SetPlanarObservation(10.0 + i, 0.1 * (i + 1), targets[i]);
  s->RemovePlanarObservation(targets[3]);
  s->RemovePlanarObservation(targets[3]);  // nothing left to remove
  EXPECT_EQ(s->directions.size(), 19u);
  EXPECT_EQ(s->FindPlanarObservation(targets[3]), nullptr);
  // Target 4 was given 10 + 4 = 14. Its node has moved from position 4 to 3, so the lookup must
  // follow the shift, and the gap closes without changing the order of the rest.
  EXPECT_EQ(s->FindPlanarObservation(targets[4])->distance, 14.0);
  EXPECT_EQ(s->directions[3].target, targets[4]);
}

// A step that may be cancelled works on a clone: it must share nothing with
// the network it came from, its observations aiming at its own stations, its
// long lists found through their own index.
TEST(CNetwork, ACloneIsDeep) {
  CNetwork network;
  CStation* s = network.GetPlanarStation("S", false);
  for (int i = 0; i < 20; ++i) {
    // The names are the single letters a to t, and every third station, starting with a, is known
    // in the plane.
    CStation* target = network.GetPlanarStation(std::string(1, static_cast<char>('a' + i)), i % 3 == 0);
    s->SetPlanarObservation(10.0 + i, 0.1, target);
    // Levelling runs the opposite way, from each target back to S. S thus has one long direction
    // list and every target a short levelling list, and the clone has to retarget both kinds.
    target->SetLevellingObservation(1.0, 0.5 + i, s);
  }
  // After the move the list order differs from the making order, so the clone has to carry over
  // both: the order through Names, the making order through index.
  network.MoveKnownXYFirst();
  network.title = "网";

  CNetwork clone = network.Clone();
  EXPECT_EQ(Names(clone), Names(network));
  EXPECT_EQ(clone.title, "网");
  // The two station lists are walked in step. The comparison of names above has already shown that
  // they are equally long.
  auto original = network.Stations().begin();
  for (const CStation& c : clone.Stations()) {
    EXPECT_NE(&c, &*original);
    EXPECT_EQ(c.index, original->index) << c.name;  // the making order stays
    EXPECT_EQ(clone.FindStation(c.name), &c);
    for (const ObservationList* list : {&c.directions, &c.levellings}) {
      for (const CObservation& o : *list) {
        EXPECT_EQ(o.target, clone.FindStation(o.target->name)) << c.name << " → " << o.target->name;
        // Comparing addresses proves that the lookup leads to the node inside the clone's own
        // list; an index copied from the original would give another address.
        EXPECT_EQ(list->Find(o.target), &o);
      }
    }
    ++original;
  }
  // The first direction of S was stored with distance 10 + 0. Writing to the clone must leave that
  // value alone in the original.
  clone.FindStation("S")->directions[0].distance = -1.0;
  EXPECT_EQ(network.FindStation("S")->directions[0].distance, 10.0);
}

// Ids are given in order and never reused, so that an observation keeps its
// name through a copy, a switch and the records added after it.
TEST(CNetwork, TypedObservationsKeepTheirIds) {
  CNetwork network;
  const CStation& a = *network.GetPlanarStation("A", true);
  const CStation& b = *network.GetPlanarStation("B", false);
  Observation o;
  o.kind = "test";
  // Typed observations refer to their stations by index, not by pointer as CObservation does.
  o.station = a.index;
  o.target = b.index;
  const ObservationId first = network.AddObservation(o);
  // The same local object is added again with another value, so the lookup by the second id must
  // find the record holding 2.0.
  o.values[0] = 2.0;
  const ObservationId second = network.AddObservation(o);
  EXPECT_LT(first, second);
  ASSERT_NE(network.FindObservation(second), nullptr);
  EXPECT_EQ(network.FindObservation(second)->values[0], 2.0);
  EXPECT_EQ(network.FindObservation(second + 1), nullptr);

  CNetwork clone = network.Clone();
  EXPECT_TRUE(clone.SetObservationActive(first, false));
  EXPECT_FALSE(clone.FindObservation(first)->active);
  EXPECT_TRUE(network.FindObservation(first)->active);
  EXPECT_FALSE(clone.SetObservationActive(second + 1, false));
  // The clone goes on counting from where the original stood, so its next id is above second and
  // cannot be confused with a copied record.
  EXPECT_GT(clone.AddObservation(o), second);

  // With two stations the indexes are 0 and 1, so 2 is the first one out of range. The refused
  // record must not be stored: the count stays at two.
  o.target = network.StationCount();  // no such station
  EXPECT_THROW(network.AddObservation(o), std::out_of_range);
  EXPECT_EQ(network.Observations().size(), 2u);
}

TEST(CStation, ASelfObservationIsAnOrdinaryNode) {
  CNetwork network;
  CStation* s = network.GetPlanarStation("S", false);
  // The target is the station itself, which must neither be refused nor treated specially by
  // lookup and removal.
  s->SetPlanarObservation(5.0, 0.1, s);
  EXPECT_EQ(s->FindPlanarObservation(s)->distance, 5.0);
  s->RemovePlanarObservation(s);
  EXPECT_TRUE(s->directions.empty());
}

}  // namespace
}  // namespace varo
