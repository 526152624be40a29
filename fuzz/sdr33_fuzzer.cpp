// SPDX-License-Identifier: Apache-2.0
#include "fuzz/fuzz_reader.h"
#include "input/field_book_reduction.h"
#include "input/sdr33_reader.h"

// The reader, then the field-book reduction of what it read into the survey.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return varo::fuzz::FuzzReader(data, size, [](varo::CNetwork& network, std::string_view text, varo::MessageSink& m) {
    varo::FieldBook book;
    if (!varo::ReadSdr33Text(book, text, m, "f")) return;
    const varo::FieldBookLimits limits = varo::FieldBookLimitsFor(varo::PlanarGrade::kNone);
    varo::AddFieldBookToSurvey(varo::ReduceFieldBook(book, limits), limits, network, m);
  });
}
