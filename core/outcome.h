// SPDX-License-Identifier: Apache-2.0
#pragma once
// How a step, the dispatcher or a writer ended: done, or which failure, with
// the station or file it concerns and, where the user must be told in words
// (a file that could not be read or written), the message. The front ends
// take their messages and exit statuses from it, as Eigen's solvers give
// info().
#include <string>
#include <utility>

#include "core/texts.h"

namespace varo {

enum class Ending {
  kDone,
  kCancelled,    // stopped by the user: what the window held is kept
  kNotReady,     // the item does not run now; nothing happened
  kCannotRead,   // subject: the file; message: which file and why
  kCannotWrite,  // subject: the file; message: which file and why
  kOutOfMemory,
  kRefused,         // a data file was refused, nothing of it taken (subject: the file)
  kNoObservations,  // a data file held no observations (subject: the file)
  kNoFrame,         // no frame for approximate coordinates (no start station, fewer than two known points)
  kIncomplete,      // done, but points could not be placed and take no part (subject: the first of them)
  kUnsolvable,      // the normal equations have no unique solution (subject: the points it names)
  kNoRedundancy,    // solved, but m0 and the precision cannot be told
  kNotConverged,    // the iteration did not converge (subject: the station that moved most)
  kFailed,          // anything else that stopped a step (message: what)
};

struct [[nodiscard]] Outcome {
  Ending ending = Ending::kDone;
  std::string subject;
  std::string message;

  bool Done() const { return ending == Ending::kDone; }
  explicit operator bool() const { return Done(); }

  static Outcome Success() { return {}; }
  static Outcome Failure(Ending ending, std::string subject = {}, std::string message = {}) {
    return {ending, std::move(subject), std::move(message)};
  }
  static Outcome CannotRead(const std::string& path, const std::string& reason) {
    return {Ending::kCannotRead, path, Text(TextId::kCannotReadFile, path, reason)};
  }
  static Outcome CannotWrite(const std::string& path, const std::string& reason) {
    return {Ending::kCannotWrite, path, Text(TextId::kCannotWriteFile, path, reason)};
  }
};

// Of two outcomes of one run, the one to report: the first failure.
inline const Outcome& FirstFailure(const Outcome& first, const Outcome& second) {
  return first.Done() ? second : first;
}

}  // namespace varo
