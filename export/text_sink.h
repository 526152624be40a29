// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the export writers put their text, piece by piece, as UTF-8. A file
// sink encodes and writes the pieces as they come; a string sink keeps them
// for callers that want the text itself.
#include <string>
#include <string_view>

namespace varo {

class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Put(std::string_view utf8) = 0;
  // No more text is wanted (the export was cancelled, or failed): a writer
  // asks per row and stops producing it.
  virtual bool Stopped() const { return false; }
};

class StringSink : public TextSink {
 public:
  void Put(std::string_view utf8) override { text.append(utf8); }
  std::string text;
};

}  // namespace varo
