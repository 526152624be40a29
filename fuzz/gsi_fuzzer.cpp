// SPDX-License-Identifier: Apache-2.0
#include "fuzz/fuzz_reader.h"
#include "input/field_book_reduction.h"
#include "input/gsi_reader.h"

// The reader, then the field-book reduction of what it read into the survey.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return varo::fuzz::FuzzReader(data, size, [](varo::CNetwork& network, std::string_view text, varo::MessageSink& m) {
    varo::FieldBook book;
    varo::ReadGsiText(book, text, m, "f");
    const varo::FieldBookLimits limits = varo::FieldBookLimitsFor(varo::PlanarGrade::kFourth);
    varo::AddFieldBookToSurvey(varo::ReduceFieldBook(book, limits), limits, network, m);
  });
}
