// SPDX-License-Identifier: Apache-2.0
#include "sparse/nested_dissection.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace varo {

namespace {

// Parts this small are eliminated as they stand.
constexpr std::size_t kLeafNodes = 16;

// A step of the dissection, kept on an explicit stack: a part to split, or
// a separator whose nodes follow both halves.
struct Task {
  std::vector<int> nodes;
  bool dissect;
};

}  // namespace

std::vector<int> NestedDissectionOrder(std::span<const double> x, std::span<const double> y,
                                       std::span<const int> starts, std::span<const int> neighbours) {
  const int n = static_cast<int>(x.size());
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(n));
  enum Side : unsigned char { kOutside, kFirst, kSecond };
  std::vector<unsigned char> side(static_cast<std::size_t>(n), kOutside);

  std::vector<Task> stack;
  std::vector<int> all(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) all[i] = i;
  stack.push_back({std::move(all), true});
  while (!stack.empty()) {
    Task task = std::move(stack.back());
    stack.pop_back();
    std::vector<int>& nodes = task.nodes;
    if (!task.dissect || nodes.size() <= kLeafNodes) {
      order.insert(order.end(), nodes.begin(), nodes.end());
      continue;
    }
    const auto byX = [&](int a, int b) { return x[a] < x[b]; };
    const auto byY = [&](int a, int b) { return y[a] < y[b]; };
    const auto [minX, maxX] = std::minmax_element(nodes.begin(), nodes.end(), byX);
    const auto [minY, maxY] = std::minmax_element(nodes.begin(), nodes.end(), byY);
    const bool alongX = x[*maxX] - x[*minX] >= y[*maxY] - y[*minY];
    const std::span<const double> key = alongX ? x : y;
    const auto middle = nodes.begin() + static_cast<std::ptrdiff_t>(nodes.size() / 2);
    std::nth_element(nodes.begin(), middle, nodes.end(), [&](int a, int b) { return key[a] < key[b]; });
    for (auto it = nodes.begin(); it != nodes.end(); ++it) side[*it] = it < middle ? kFirst : kSecond;

    // The separator: the nodes of one half joined to the other, from the
    // half where they are fewer.
    auto joined = [&](int node, unsigned char other) {
      for (int p = starts[node]; p < starts[node + 1]; ++p)
        if (side[neighbours[p]] == other) return true;
      return false;
    };
    std::size_t firstJoined = 0;
    std::size_t secondJoined = 0;
    for (int node : nodes) {
      if (side[node] == kFirst && joined(node, kSecond)) ++firstJoined;
      if (side[node] == kSecond && joined(node, kFirst)) ++secondJoined;
    }
    const unsigned char cut = firstJoined <= secondJoined ? kFirst : kSecond;
    const unsigned char other = cut == kFirst ? kSecond : kFirst;
    Task first{{}, true};
    Task second{{}, true};
    Task separator{{}, false};
    for (int node : nodes) {
      if (side[node] == cut && joined(node, other)) {
        separator.nodes.push_back(node);
      } else {
        (side[node] == kFirst ? first : second).nodes.push_back(node);
      }
    }
    for (int node : nodes) side[node] = kOutside;
    // Popped in the order first half, second half, separator.
    stack.push_back(std::move(separator));
    stack.push_back(std::move(second));
    stack.push_back(std::move(first));
  }
  return order;
}

}  // namespace varo
