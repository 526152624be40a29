// SPDX-License-Identifier: Apache-2.0
#pragma once
// What long work is told, and tells, while it runs: whether to stop (the
// user asked, from any thread) and how far it has come. The work takes it
// by reference, asks IsCancelled() between iterations, rounds and blocks of
// output, and once it is set ends early with Ending::kCancelled; what it
// leaves is then not to be used. The front end owns the object.
#include <atomic>
#include <functional>
#include <limits>
#include <utility>

namespace varo {

// How far a piece of work has come: the fraction done where the work knows
// its end, and what it counts (iterations, rounds, bytes written).
struct Progress {
  double fraction = std::numeric_limits<double>::quiet_NaN();  // 0 … 1; NaN: the end is not known
  long long count = 0;
};

class Feedback {
 public:
  // Called on the thread of the work that reports, at each report.
  using ProgressSink = std::function<void(const Progress& progress)>;

  Feedback() = default;
  explicit Feedback(ProgressSink sink) : sink_(std::move(sink)) {}
  // For a part of a larger work: cancelled whenever the whole is, its
  // reports going to sink (empty: nowhere) rather than to the whole's, whose
  // counts they would mix with.
  Feedback(ProgressSink sink, const Feedback& whole) : sink_(std::move(sink)), whole_(&whole) {}
  Feedback(const Feedback&) = delete;
  Feedback& operator=(const Feedback&) = delete;

  // From any thread: the work stops at its next check.
  void Cancel() noexcept { cancelled_.store(true, std::memory_order_relaxed); }
  // A relaxed load or two: cheap enough to ask per supernode or per block
  // of output. The flag carries no data, so no ordering is needed.
  bool IsCancelled() const noexcept {
    return cancelled_.load(std::memory_order_relaxed) || (whole_ != nullptr && whole_->IsCancelled());
  }

  // From the work, on the thread that runs its main loop (never from the
  // helpers of a parallel part).
  void Report(const Progress& progress) const {
    if (sink_) sink_(progress);
  }

 private:
  std::atomic<bool> cancelled_{false};
  ProgressSink sink_;
  const Feedback* whole_ = nullptr;
};

// For callers that do not care: never cancelled (nobody can, it is const),
// and its reports go nowhere.
inline const Feedback& NoFeedback() {
  static const Feedback none;
  return none;
}

}  // namespace varo
