// SPDX-License-Identifier: Apache-2.0
#pragma once
// The pages a plot file can be laid out on, by name; free of Qt, so that a
// command line can check a name before anything is drawn.
#include <array>
#include <optional>
#include <string_view>

namespace varo::plot {

struct PageSize {
  std::string_view name;
  double widthMm, heightMm;  // portrait
};

inline constexpr std::array<PageSize, 6> kPageSizes{{
    {"A3", 297, 420},
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"B5", 176, 250},
    {"Letter", 215.9, 279.4},
    {"Legal", 215.9, 355.6},
}};

// A plot file's page: A4 landscape unless asked otherwise, the network at
// the smallest round scale that fits it, or at 1:scaleDenominator.
struct PlotPage {
  PageSize size = kPageSizes[1];
  bool portrait = false;
  double scaleDenominator = 0;
};

// The page size of that name (case as listed, or all in capitals or small letters).
inline std::optional<PageSize> PageSizeNamed(std::string_view name) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  for (const PageSize& size : kPageSizes) {
    if (size.name.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i) same = lower(size.name[i]) == lower(name[i]);
    if (same) return size;
  }
  return std::nullopt;
}

}  // namespace varo::plot
