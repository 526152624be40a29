// SPDX-License-Identifier: Apache-2.0
#include "app/control_points.h"
#include "fuzz/fuzz_reader.h"
#include "input/control_point_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return varo::fuzz::FuzzReader(data, size, [](varo::CNetwork& network, std::string_view text, varo::MessageSink& m) {
    const varo::ControlPointFile file = varo::ReadControlPointText(text, m, "f");
    (void)varo::PlaceControlPoints(network, file, m);
  });
}
