// SPDX-License-Identifier: Apache-2.0
#include "core/adjusted_network.h"

#include <algorithm>
#include <stdexcept>

namespace varo {

namespace {

// Position of each estimate by its station's number.
template <typename Estimate>
std::vector<std::uint32_t> PositionsByNumber(const std::vector<Estimate>& estimates, std::uint32_t none) {
  if (estimates.size() >= none) throw std::length_error("adjustment result: too many estimates");
  std::size_t count = 0;
  for (const Estimate& e : estimates) count = std::max(count, e.station + 1);
  std::vector<std::uint32_t> at(count, none);
  for (std::size_t i = 0; i < estimates.size(); ++i) at[estimates[i].station] = static_cast<std::uint32_t>(i);
  return at;
}

const AdjustmentSummary kNotAdjusted{};

}  // namespace

AdjustedNetwork::AdjustedNetwork(const CNetwork& network, std::shared_ptr<const PlanarResult> planar,
                                 std::shared_ptr<const LevellingResult> levelling)
    : network_(&network), planar_(std::move(planar)), levelling_(std::move(levelling)) {
  if (planar_) {
    planarAt_ = PositionsByNumber(planar_->points, kNone);
    unusedDistances_.Build(planar_->unusedDistances);
  }
  if (levelling_) {
    heightAt_ = PositionsByNumber(levelling_->heights, kNone);
    unusedLines_.Build(levelling_->unusedLines);
  }
}

const AdjustmentSummary& AdjustedNetwork::PlanarSummary() const { return planar_ ? planar_->summary : kNotAdjusted; }

const AdjustmentSummary& AdjustedNetwork::LevellingSummary() const {
  return levelling_ ? levelling_->summary : kNotAdjusted;
}

// Counted into place by station, then each station's few targets sorted.
void AdjustedNetwork::CopyIndex::Build(const std::vector<UnusedCopy>& copies) {
  if (copies.empty()) return;
  if (copies.size() >= UINT32_MAX) throw std::length_error("adjustment result: too many unused copies");
  std::size_t count = 0;
  for (const UnusedCopy& c : copies) count = std::max(count, c.station + 1);
  start_.assign(count + 1, 0);
  for (const UnusedCopy& c : copies) ++start_[c.station + 1];
  for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
  targets_.resize(copies.size());
  std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
  for (const UnusedCopy& c : copies) targets_[next[c.station]++] = c.target;
  for (std::size_t s = 0; s < count; ++s) std::sort(targets_.begin() + start_[s], targets_.begin() + start_[s + 1]);
}

bool AdjustedNetwork::CopyIndex::Holds(std::size_t station, std::size_t target) const {
  if (station + 1 >= start_.size()) return false;
  const auto first = targets_.begin() + start_[station];
  const auto last = targets_.begin() + start_[station + 1];
  return std::binary_search(first, last, target);
}

}  // namespace varo
