// SPDX-License-Identifier: Apache-2.0
#pragma once
// Text at the file boundary. Inside the program all text is UTF-8; files are
// GBK (code page 936), or UTF-8 when they say so by their content.
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"

namespace varo {

// Bytes of a file → UTF-8. The input ends at the first Ctrl-Z byte. A file is
// read as UTF-8 when it starts with a byte-order mark (which is dropped), or
// when it is valid UTF-8 and holds at least one sequence of three or more
// bytes (every Chinese character is one); otherwise it is GBK. A short GBK
// name can happen to be valid two-byte UTF-8, which is why two-byte
// sequences alone do not decide. Decoding never fails: a byte that cannot be
// decoded becomes U+FFFD. A file that starts with a UTF-16 byte-order mark
// is read as UTF-16, and so is one without it whose first bytes have a NUL
// in every other byte, or nearly (little- or big-endian by the side of the
// NULs).
std::string DecodeFileText(std::string_view bytes);

// The conversions above that this system's iconv cannot make ("CP936 →
// UTF-8"); without them text is read as U+FFFD and written as "?".
std::vector<std::string> MissingConverters();

// UTF-8 → GBK bytes, each "\n" written as CR LF. A character that GBK lacks
// is written in its GB18030 four-byte form; invalid UTF-8 becomes "?".
std::string EncodeFileText(std::string_view utf8);
// The same in the encoding given: UTF-8 is written as it is (invalid bytes
// as "?"), with CR LF line ends.
std::string EncodeFileText(std::string_view utf8, FileEncoding encoding);

// Whole-file I/O with the conversions above. On failure they return false
// and put the reason (strerror text) into reason. Only a regular file of at
// most 1 GiB is read: a device, a pipe or a larger file is refused without
// waiting and without reading it.
bool ReadTextFile(const std::string& path, std::string& utf8, std::string& reason);

}  // namespace varo
