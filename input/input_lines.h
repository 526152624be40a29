// SPDX-License-Identifier: Apache-2.0
#pragma once
// The line handling that the three observation file readers share: every
// reader sees the same lines, cut into fields in the same way.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/feedback.h"

namespace varo {

// Walks decoded file text line by line. A line ends at CR LF, at LF, or at a
// CR alone (the line end of old Macintosh files). Every ASCII space
// is removed wherever it stands (tabs stay), and lines that are then empty
// are passed over. A Ctrl-Z ends the text, as it ends a file read in text
// mode. Every few thousand lines the share of the text read goes to
// feedback, and once it is cancelled the text ends early: the reader's
// caller asks it too, and drops what was read.
class InputLines {
 public:
  explicit InputLines(std::string_view text, const Feedback& feedback = NoFeedback());

  // The next non-empty line without its spaces; false after the last line.
  bool Next(std::string& line);
  // The number of the line Next gave last, counted from 1 over every line
  // of the text, empty ones included.
  size_t LineNumber() const { return lineNumber_; }

 private:
  std::string_view rest_;
  size_t lineNumber_ = 0;
  const Feedback& feedback_;
  size_t size_;  // of the text
  size_t untilCheck_;
};

bool HasComma(std::string_view line);

// Separators typed in place of the comma, made commas where that is
// unambiguous: a full-width comma (，, as a Chinese input method types it)
// always; a semicolon, a full-width semicolon or a tab when the line holds
// no comma and separates by that one character alone. A line mixing them
// stays as it is, for the reader to name.
void UnifySeparators(std::string& line);

// The comma-separated fields of one line, counted from 1: field n is the
// text between comma n−1 and comma n. A line holds at most `capacity`
// fields; text after the last of them is ignored. A field the line does not
// have reads as empty text. The fields point into the line, which must
// outlive them.
class LineFields {
 public:
  LineFields(std::string_view line, size_t capacity);

  size_t Count() const { return fields_.size(); }
  std::string_view operator[](size_t n) const;
  // The field as a number (core/number_text.h rules: no number reads as 0).
  double Number(size_t n) const;
  // One of the fields from..to holds a number with more than white space
  // after it (core/number_text.h), which Number would cut.
  bool TextAfterNumber(size_t from, size_t to) const;
  // The line holds text in a field after field n, also beyond the capacity:
  // more fields than its kind has, as a decimal comma ("447,2125") makes.
  // Empty fields after n (a trailing comma) are none.
  bool HoldsTextAfterField(size_t n) const;

 private:
  std::vector<std::string_view> fields_;
  bool textBeyondCapacity_ = false;
};

}  // namespace varo
