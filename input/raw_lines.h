// SPDX-License-Identifier: Apache-2.0
#pragma once
// The lines of an instrument's recording file as written: its spaces kept,
// for the formats whose words or columns they separate (the observation
// files of input/input_lines.h lose theirs).
#include <cstddef>
#include <string_view>

namespace varo {

// Walks the text line by line: a line ends at CR LF, LF or CR alone, and a
// Ctrl-Z ends the text. Lines that hold only white space are passed over.
class RawLines {
 public:
  explicit RawLines(std::string_view text);
  bool Next(std::string_view& line);
  size_t LineNumber() const { return lineNumber_; }  // of the line Next gave last, from 1

 private:
  std::string_view rest_;
  size_t lineNumber_ = 0;
};

// The text without the white space (spaces, tabs) at its ends.
std::string_view Trimmed(std::string_view text);

}  // namespace varo
