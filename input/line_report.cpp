#include "input/line_report.h"

#include <cmath>

#include "core/text_characters.h"

namespace varo {

void LineReport::Show(size_t lineNumber, std::string_view line, std::string_view problem) const {
  std::string text = fileName_.empty() ? "" : fileName_ + " ";
  text += "第" + std::to_string(lineNumber) + "行";
  text += problem;
  text += "：";
  text += WithWritableCharacters(line);
  messages_.Show(text);
}

bool IsUsableName(std::string_view name) { return !HoldsControlOrNoncharacter(name); }

bool IsUsablePrecision(double direction, double distanceConstant, double distancePpm) {
  if (!std::isfinite(direction) || !std::isfinite(distanceConstant) || !std::isfinite(distancePpm)) return false;
  return direction > 0 && distanceConstant >= 0 && distancePpm >= 0 && distanceConstant + distancePpm > 0;
}

}  // namespace varo
