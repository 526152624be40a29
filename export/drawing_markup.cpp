// SPDX-License-Identifier: Apache-2.0
#include "export/drawing_markup.h"

#include <algorithm>

namespace varo {

DrawingMarkup DrawingMarkupFor(std::string_view path) {
  constexpr std::string_view kWordExtension = ".doc";
  // Without this a shorter name would make the subtraction below wrap around.
  if (path.size() < kWordExtension.size()) return DrawingMarkup::kSvg;
  const std::string_view extension = path.substr(path.size() - kWordExtension.size());
  // Only the path's letters are lowered, so the constant must stay lowercase. "PLAN.DOC" matches;
  // "plan.docx" ends in "docx" and gets SVG.
  const bool word = std::equal(extension.begin(), extension.end(), kWordExtension.begin(),
                               [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
  return word ? DrawingMarkup::kVml : DrawingMarkup::kSvg;
}

}  // namespace varo
