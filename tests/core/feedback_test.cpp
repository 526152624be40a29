// SPDX-License-Identifier: Apache-2.0
// The feedback long work is given: a cancel made on one thread is seen by
// work on another, reports reach the sink in order, and the instance for
// callers that do not care is never cancelled.
#include "core/feedback.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace varo {
namespace {

TEST(Feedback, StartsUncancelledAndStaysCancelled) {
  Feedback feedback;
  EXPECT_FALSE(feedback.IsCancelled());
  feedback.Cancel();
  EXPECT_TRUE(feedback.IsCancelled());
  feedback.Cancel();
  EXPECT_TRUE(feedback.IsCancelled());
}

// Work on a worker that runs until it is told to stop stops: the cancel
// comes from the test's thread once the worker has reported that it runs.
TEST(Feedback, ACancelOnOneThreadStopsWorkOnAnother) {
  std::atomic<bool> running = false;
  Feedback feedback([&running](const Progress&) { running = true; });
  long long rounds = 0;
  std::thread worker([&] {
    while (!feedback.IsCancelled()) {
      ++rounds;
      feedback.Report({.count = rounds});
    }
  });
  while (!running) std::this_thread::yield();
  feedback.Cancel();
  worker.join();
  EXPECT_GT(rounds, 0);
}

TEST(Feedback, ReportsReachTheSinkInTheirOrder) {
  std::vector<Progress> seen;
  const Feedback feedback([&seen](const Progress& p) { seen.push_back(p); });
  const Progress reports[] = {{.fraction = 0.25, .count = 1}, {.count = 2}, {.fraction = 1.0, .count = 3}};
  for (const Progress& p : reports) feedback.Report(p);
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].count, reports[i].count);
    EXPECT_EQ(std::isnan(seen[i].fraction), std::isnan(reports[i].fraction));
    if (!std::isnan(reports[i].fraction)) {
      EXPECT_EQ(seen[i].fraction, reports[i].fraction);
    }
  }
}

// A part of a larger work is cancelled with the whole, and only then; its
// reports stay its own.
TEST(Feedback, APartIsCancelledWithTheWholeAndReportsApart) {
  int wholeReports = 0;
  int partReports = 0;
  Feedback whole([&wholeReports](const Progress&) { ++wholeReports; });
  const Feedback part([&partReports](const Progress&) { ++partReports; }, whole);
  part.Report({.count = 1});
  EXPECT_EQ(partReports, 1);
  EXPECT_EQ(wholeReports, 0);
  EXPECT_FALSE(part.IsCancelled());
  whole.Cancel();
  EXPECT_TRUE(part.IsCancelled());

  Feedback other;
  Feedback ownPart({}, other);
  ownPart.Cancel();
  EXPECT_TRUE(ownPart.IsCancelled());
  EXPECT_FALSE(other.IsCancelled());
}

TEST(Feedback, TheInstanceForCallersThatDoNotCareIsNeverCancelled) {
  const Feedback& none = NoFeedback();
  none.Report({.fraction = 0.5});  // goes nowhere
  EXPECT_FALSE(none.IsCancelled());
  EXPECT_EQ(&NoFeedback(), &none);
}

}  // namespace
}  // namespace varo
