// SPDX-License-Identifier: Apache-2.0
#include "app/result_comparison.h"

#include <unordered_map>

#include "core/number_text.h"
#include "core/texts.h"

namespace varo {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

std::string DifferenceMm(double current, double previous) {
  return FormatFixed((current - previous) * kMillimetresPerMetre, 1);
}

}  // namespace

std::vector<TableRow> BuildComparisonRows(const PlanarResult* previousPlanar, const PlanarResult* currentPlanar,
                                          const LevellingResult* previousLevelling,
                                          const LevellingResult* currentLevelling) {
  // Points are named, not numbered: both results are of one survey, but
  // the name is what the user reads.
  std::unordered_map<std::string, const PlanarEstimate*> planarBefore;
  if (previousPlanar && currentPlanar)
    for (const PlanarEstimate& p : previousPlanar->points) planarBefore.emplace(p.name, &p);
  std::unordered_map<std::string, const HeightEstimate*> heightBefore, heightNow;
  if (previousLevelling && currentLevelling) {
    for (const HeightEstimate& h : previousLevelling->heights) heightBefore.emplace(h.name, &h);
    for (const HeightEstimate& h : currentLevelling->heights) heightNow.emplace(h.name, &h);
  }
  const auto heightCell = [&](const std::string& name) {
    const auto before = heightBefore.find(name);
    const auto now = heightNow.find(name);
    if (before == heightBefore.end() || now == heightNow.end()) return std::string();
    return DifferenceMm(now->second->h, before->second->h);
  };

  std::vector<TableRow> rows;
  std::unordered_map<std::string, bool> listed;
  if (previousPlanar && currentPlanar) {
    for (const PlanarEstimate& p : currentPlanar->points) {
      TableRow row;
      const auto before = planarBefore.find(p.name);
      const bool both = before != planarBefore.end();
      row.cells = {p.name, both ? DifferenceMm(p.x, before->second->x) : "",
                   both ? DifferenceMm(p.y, before->second->y) : "", heightCell(p.name)};
      row.given.assign(row.cells.size(), false);
      rows.push_back(std::move(row));
      listed[p.name] = true;
    }
  }
  if (previousLevelling && currentLevelling) {
    for (const HeightEstimate& h : currentLevelling->heights) {
      if (listed.count(h.name)) continue;
      TableRow row;
      row.cells = {h.name, "", "", heightCell(h.name)};
      row.given.assign(row.cells.size(), false);
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

std::vector<std::string> ComparisonHeaders() {
  return {FixedText(TextId::kHeaderPointName), "ΔX(mm)", "ΔY(mm)", "ΔH(mm)"};
}

std::vector<std::string> DescribeM0Changes(const PlanarResult* previousPlanar, const PlanarResult* currentPlanar,
                                           const LevellingResult* previousLevelling,
                                           const LevellingResult* currentLevelling) {
  std::vector<std::string> lines;
  if (previousPlanar && currentPlanar)
    lines.push_back(Text(TextId::kComparisonPlanarM0, FormatFixed(previousPlanar->checks.m0, 3),
                         FormatFixed(currentPlanar->checks.m0, 3)));
  if (previousLevelling && currentLevelling)
    lines.push_back(Text(TextId::kComparisonLevellingM0, FormatFixed(previousLevelling->checks.m0, 3),
                         FormatFixed(currentLevelling->checks.m0, 3)));
  return lines;
}

}  // namespace varo
