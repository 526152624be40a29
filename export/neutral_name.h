// SPDX-License-Identifier: Apache-2.0
#pragma once
// A point name as the spreadsheet table and the CASS file write it. A
// spreadsheet program opening either would take a name that begins with =,
// +, - or @ for a formula and run it, and a tab or a line break inside a name
// would start another cell or line; such a name gets a leading apostrophe
// (the spreadsheet's mark for text) and its tabs and line breaks become
// spaces. Any other control character, and a noncharacter such as U+FFFE,
// becomes U+FFFD. Every other name is written as it is.
#include <string>
#include <string_view>

namespace varo {

std::string NeutralName(std::string_view name);

}  // namespace varo
