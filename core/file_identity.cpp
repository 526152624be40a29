// SPDX-License-Identifier: Apache-2.0
#include "core/file_identity.h"

#include <sys/stat.h>

namespace varo {

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace varo
