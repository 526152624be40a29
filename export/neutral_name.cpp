// SPDX-License-Identifier: Apache-2.0
#include "export/neutral_name.h"

#include <algorithm>

#include "core/text_characters.h"

namespace varo {

// Turns tabs and line breaks into spaces, passes the text through WithWritableCharacters and tests
// the first character last: "=A1" becomes "'=A1", and an empty name stays empty.
std::string NeutralName(std::string_view name) {
  std::string text(name);
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  constexpr std::string_view kFormulaStart = "=+-@";
  text = WithWritableCharacters(text);
  if (!text.empty() && kFormulaStart.find(text.front()) != std::string_view::npos) text.insert(0, 1, '\'');
  return text;
}

}  // namespace varo
