// SPDX-License-Identifier: Apache-2.0
#include "input/control_point_reader.h"

#include <algorithm>

#include "core/number_text.h"
#include "core/text_codec.h"
#include "input/input_lines.h"
#include "input/line_report.h"

namespace varo {

namespace {

constexpr std::size_t kPointFields = 4;
constexpr std::size_t kFieldCapacity = kPointFields + 1;

namespace problems {
inline constexpr FixedTextId kNoSystemYet{TextId::kLineNoSystemYet};
inline constexpr FixedTextId kSystemAgain{TextId::kLineSystemAgain};
inline constexpr FixedTextId kFieldCount{TextId::kLineControlPointFieldCount};
}  // namespace problems

// The key of the line that names the system, in either language's words.
bool NamesTheSystem(std::string_view field) {
  return field == TextPattern(TextId::kControlFileSystemKey, Language::kChinese) ||
         field == TextPattern(TextId::kControlFileSystemKey, Language::kEnglish);
}

}  // namespace

ControlPointFile ReadControlPointText(std::string_view utf8, MessageSink& messages, std::string_view fileName) {
  ControlPointFile file;
  file.fileName = fileName;
  const LineReport report(fileName, messages);
  InputLines lines(utf8);
  std::string line;
  while (lines.Next(line)) {
    if (line.front() == '#' || !HasComma(line)) continue;
    const auto number = static_cast<std::uint32_t>(std::min<std::size_t>(lines.LineNumber(), UINT32_MAX));
    const std::size_t comma = line.find(',');
    if (NamesTheSystem(std::string_view(line).substr(0, comma))) {
      if (!file.system.empty()) {
        report.Show(number, line, problems::kSystemAgain);
        continue;
      }
      file.system = line.substr(comma + 1);
      file.systemLine = number;
      continue;
    }
    const LineFields fields(line, kFieldCapacity);
    if (fields.Count() != kPointFields) {
      report.Show(number, line, problems::kFieldCount);
      continue;
    }
    if (file.system.empty()) {
      report.Show(number, line, problems::kNoSystemYet);
      continue;
    }
    bool finite = true, numbers = true;
    for (std::size_t n = 2; n <= 4; ++n) {
      finite = finite && !HoldsNonFiniteNumber(fields[n]);
      numbers = numbers && HoldsNumber(fields[n]);
    }
    if (!finite) {
      report.Show(number, line, line_problems::kValueOutOfRange);
    } else if (!numbers) {
      report.Show(number, line, line_problems::kCoordinateNotANumber);
    } else if (fields.TextAfterNumber(2, 4)) {
      report.Show(number, line, line_problems::kTextAfterNumber);
    } else if (fields[1].empty() || !IsUsableName(fields[1])) {
      report.Show(number, line, line_problems::kNameNotUsable);
    } else {
      file.points.push_back({std::string(fields[1]), {fields.Number(2), fields.Number(3), fields.Number(4)}, number});
    }
  }
  return file;
}

Outcome ReadControlPointFile(const std::string& path, ControlPointFile& file, MessageSink& messages) {
  std::string text;
  std::string reason;
  if (!ReadTextFile(path, text, reason)) return Outcome::CannotRead(path, reason);
  file = ReadControlPointText(text, messages, path);
  return Outcome::Success();
}

}  // namespace varo
