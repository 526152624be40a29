// SPDX-License-Identifier: Apache-2.0
#include "sparse/thread_runs.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace varo {

namespace {
constexpr unsigned kMaxThreads = 4;
}  // namespace

int WorkThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads)); }

void RunThreads(int threads, const std::function<void(int)>& body) {
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(threads));
  auto guarded = [&](int t) {
    try {
      body(t);
    } catch (...) {
      errors[t] = std::current_exception();
    }
  };
  std::vector<std::thread> pool;
  try {
    for (int t = 1; t < threads; ++t) pool.emplace_back(guarded, t);
  } catch (...) {
    for (std::thread& thread : pool) thread.join();
    throw;
  }
  guarded(0);
  for (std::thread& thread : pool) thread.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

std::pair<int, int> PartOfRange(int count, int part, int parts) {
  auto edge = [&](int p) { return static_cast<int>(static_cast<long long>(count) * p / parts); };
  return {edge(part), edge(part + 1)};
}

}  // namespace varo
