// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <string>

namespace varo {

// Opens a written file with the program the desktop associates with it.
// Whether that succeeds is not the engine's concern.
class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual void Open(const std::string& path) = 0;
};

}  // namespace varo
