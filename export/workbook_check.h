// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reads a written workbook back: the spreadsheet library writes its sheets
// through temporary files without checking a single write, so a full disk or
// a file-size limit would otherwise pass as a workbook whose sheets are cut
// short.
#include <string>
#include <string_view>

namespace varo {

// Every part of the zip archive inflates to the size and checksum its
// directory gives, and every XML part ends with the end tag of its root
// element. Otherwise false, with the part and what is wrong with it in
// problem.
bool WorkbookReadsBackWhole(std::string_view zipBytes, std::string& problem);

// The part of that name unpacked (such as "xl/worksheets/sheet1.xml");
// false when the archive holds no such part that reads back whole.
bool ReadWorkbookPart(std::string_view zipBytes, std::string_view name, std::string& part);

}  // namespace varo
