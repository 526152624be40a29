#pragma once
// What an adjustment tells about each of its observations once it is
// solved: the residual, how well the other observations control it
// (redundancy number), the w-test of data snooping, the smallest error the
// test would find (minimal detectable bias) and what such an error would do
// to the coordinates; and the global test of the whole adjustment.
//
// Units are the observation's own as surveyors read them: directions in
// arc seconds, distances and height differences in millimetres.
#include <string>
#include <vector>

#include "core/network.h"

namespace varo {

enum class CheckedKind { kDirection, kDistance, kHeightDifference };

// Of the w-test, one observation at a time: α0 = 0.1 % two-sided.
inline constexpr double kSnoopingCriticalValue = 3.29;
// The non-centrality of α0 = 0.1 % and a power of 80 %.
inline constexpr double kSnoopingNonCentrality = 4.13;
// Below this redundancy number the other observations do not control the
// observation: its residual stays near zero whatever error it holds, and
// no test of it means anything.
inline constexpr double kUncontrolledRedundancy = 1e-6;

struct ObservationCheck {
  const CStation* station = nullptr;
  const CStation* target = nullptr;
  CheckedKind kind = CheckedKind::kDirection;
  double residual = 0.0;       // adjusted − observed
  double standardError = 0.0;  // a-priori
  double weight = 0.0;         // p = σ0² / standardError²
  double cofactor = 0.0;       // q_vv = q_ll − a Q aᵀ, in units of the unit weight
  double redundancy = 0.0;     // r = q_vv · p
  bool uncontrolled = false;   // r below kUncontrolledRedundancy: nothing below is computed
  double w = 0.0;              // v / (σ0 √q_vv) with the a-priori σ0
  double studentized = 0.0;    // v / (m0 √q_vv)
  double mdb = 0.0;            // minimal detectable bias, in the unit of the residual
  double shiftPerBias = 0.0;   // mm of the largest shift of its own stations per unit of error
  double mdbShiftMm = 0.0;     // that shift under an error of the MDB
  bool flagged = false;        // |w| above kSnoopingCriticalValue
};

// The a-posteriori against the a-priori variance factor: [pvv]/σ0² against
// χ²(r), two-sided at 95 %.
struct GlobalTest {
  bool applicable = false;  // there is redundancy
  double statistic = 0.0;   // [pvv] / σ0²
  double lower = 0.0;       // χ²(r) at 2.5 %
  double upper = 0.0;       // χ²(r) at 97.5 %
  bool passed = false;
};

struct ObservationChecks {
  std::vector<ObservationCheck> observations;  // in the order of the network's lists
  double sigma0 = 0.0;  // a-priori unit-weight standard error (″ planar, mm/√km levelling)
  double m0 = 0.0;      // a-posteriori, same unit
  int redundancy = 0;
  double redundancySum = 0.0;  // Σr, equal to the redundancy but for rounding
  GlobalTest global;
};

// The global test for [pvv]/σ0² with r degrees of freedom.
GlobalTest MakeGlobalTest(double statistic, int redundancy);

// From residual, weight and cofactor of each observation, with the
// a-priori σ0 and m0: redundancy numbers, w, studentized residuals, MDB
// and the shift under it, the flags, Σr and the global test.
void CompleteChecks(ObservationChecks& checks);

// The observation with the largest |w| that is flagged; none when nothing is.
const ObservationCheck* LargestFlagged(const ObservationChecks& checks);

// "方向", "边长", "高差".
const char* KindName(CheckedKind kind);

}  // namespace varo
