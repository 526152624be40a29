// SPDX-License-Identifier: Apache-2.0
#pragma once
// Whether two names lead to one file, however each is spelled: the same
// file reached through another path or a link is the same file.
#include <string>

namespace varo {

// True when both names exist and lead (following links) to one file.
bool IsSameFile(const std::string& a, const std::string& b);

// True when both names lead to one file that exists, or would be one file
// once made: spelled alike after the folders that exist are followed
// ("out/../r.htm" and "./r.htm").
bool NameOneFile(const std::string& a, const std::string& b);

}  // namespace varo
