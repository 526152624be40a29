// SPDX-License-Identifier: Apache-2.0
#pragma once
// The body of every reader fuzz target: raw file bytes → the text codec →
// one reader on a fresh network → the line check and point summary, with
// every message discarded.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/message_sink.h"
#include "core/network.h"
#include "core/text_codec.h"
#include "input/line_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace varo::fuzz {

class DiscardSink : public MessageSink {
 public:
  void Show(const std::string&) override {}
};

// read(network, utf8, messages) is one of the readers.
template <typename Read>
int FuzzReader(const uint8_t* data, size_t size, Read read) {
  const std::string text = DecodeFileText(std::string_view(reinterpret_cast<const char*>(data), size));
  CNetwork network;
  DiscardSink messages;
  read(network, text, messages);
  PointSummary(network, messages);
  return 0;
}

}  // namespace varo::fuzz
