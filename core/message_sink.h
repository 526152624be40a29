// SPDX-License-Identifier: Apache-2.0
#pragma once
#include <string>

namespace varo {

// Where the engine shows one of the system's fixed messages and waits until
// the user has read it (a modal box in the desktop program, a line on stderr
// in varo-cli, a list in the tests).
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual void Show(const std::string& text) = 0;
};

// Where messages go that nobody is to see.
class DiscardingSink : public MessageSink {
 public:
  void Show(const std::string&) override {}
};

}  // namespace varo
