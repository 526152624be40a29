// SPDX-License-Identifier: Apache-2.0
#include "export/workbook_check.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "core/texts.h"

namespace varo {

namespace {

constexpr uint32_t kEndOfDirectory = 0x06054b50;
constexpr uint32_t kDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr size_t kEndOfDirectorySize = 22;
constexpr size_t kDirectoryEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

// Little-endian fields of the archive, read only where the bytes are there.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
  bool Has(size_t at, size_t size) const { return at <= bytes_.size() && size <= bytes_.size() - at; }
  uint32_t U16(size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
  std::string_view Slice(size_t at, size_t size) const { return bytes_.substr(at, size); }
  size_t size() const { return bytes_.size(); }

 private:
  uint32_t Byte(size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view bytes_;
};

bool Inflate(std::string_view packed, std::string& out) {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  const bool whole = result == Z_STREAM_END && stream.total_out == out.size();
  inflateEnd(&stream);
  return whole;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The document's root element is closed at its end: "</root>" last, or a
// root that closes itself ("<root/>") and nothing after it.
bool EndsItsRoot(std::string_view xml) {
  size_t at = 0;
  while (true) {  // past the declaration and any comments or white space
    while (at < xml.size() && IsSpace(xml[at])) ++at;
    if (xml.substr(at, 2) == "<?") {
      at = xml.find("?>", at);
    } else if (xml.substr(at, 4) == "<!--") {
      at = xml.find("-->", at);
    } else {
      break;
    }
    if (at == std::string_view::npos) return false;
    at += 2;
  }
  if (at >= xml.size() || xml[at] != '<') return false;
  const size_t nameEnd = xml.find_first_of(" \t\r\n/>", at + 1);
  if (nameEnd == std::string_view::npos) return false;
  const std::string_view root = xml.substr(at + 1, nameEnd - at - 1);
  while (!xml.empty() && IsSpace(xml.back())) xml.remove_suffix(1);
  if (xml.ends_with("/>") && xml.find('>', at) == xml.size() - 1) return true;
  return xml.size() >= root.size() + 3 && xml.ends_with(">") &&
         xml.substr(xml.size() - root.size() - 3) == "</" + std::string(root) + ">";
}

bool IsXmlPart(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

}  // namespace

namespace {

// Calls visit(name, part) with every part of the archive, unpacked, in the
// order of its directory, while visit returns true. False, with the problem
// in words, when the archive or a part cannot be read back whole.
template <typename Visit>
bool ForEachPart(std::string_view zipBytes, std::string& problem, Visit visit) {
  const Bytes zip(zipBytes);
  // The end record stands in the last 22 bytes: the library writes no
  // archive comment.
  if (zip.size() < kEndOfDirectorySize || zip.U32(zip.size() - kEndOfDirectorySize) != kEndOfDirectory) {
    problem = Text(TextId::kWorkbookDirectoryIncomplete);
    return false;
  }
  const size_t end = zip.size() - kEndOfDirectorySize;
  const size_t entries = zip.U16(end + 10);
  size_t at = zip.U32(end + 16);
  for (size_t i = 0; i < entries; ++i) {
    if (!zip.Has(at, kDirectoryEntrySize) || zip.U32(at) != kDirectoryEntry) {
      problem = Text(TextId::kWorkbookDirectoryIncomplete);
      return false;
    }
    const uint32_t method = zip.U16(at + 10);
    const uint32_t crc = zip.U32(at + 16);
    const size_t packedSize = zip.U32(at + 20);
    const size_t size = zip.U32(at + 24);
    const size_t nameSize = zip.U16(at + 28);
    const size_t entrySize = kDirectoryEntrySize + nameSize + zip.U16(at + 30) + zip.U16(at + 32);
    const size_t local = zip.U32(at + 42);
    if (!zip.Has(at, entrySize)) {
      problem = Text(TextId::kWorkbookDirectoryIncomplete);
      return false;
    }
    const std::string name(zip.Slice(at + kDirectoryEntrySize, nameSize));
    at += entrySize;

    problem = Text(TextId::kWorkbookPartIncomplete, name);
    if (!zip.Has(local, kLocalHeaderSize) || zip.U32(local) != kLocalHeader) return false;
    const size_t data = local + kLocalHeaderSize + zip.U16(local + 26) + zip.U16(local + 28);
    if (!zip.Has(data, packedSize)) return false;
    const std::string_view packed = zip.Slice(data, packedSize);
    std::string part(size, '\0');
    if (method == kStored) {
      if (packedSize != size) return false;
      part.assign(packed);
    } else if (method != kDeflated || !Inflate(packed, part)) {
      return false;
    }
    if (crc32(0L, reinterpret_cast<const Bytef*>(part.data()), static_cast<uInt>(part.size())) != crc) return false;
    problem.clear();
    if (!visit(name, part)) return true;
  }
  return true;
}

}  // namespace

bool WorkbookReadsBackWhole(std::string_view zipBytes, std::string& problem) {
  bool whole = true;
  const bool read = ForEachPart(zipBytes, problem, [&](const std::string& name, const std::string& part) {
    if (IsXmlPart(name) && !EndsItsRoot(part)) {
      problem = Text(TextId::kWorkbookPartIncomplete, name);
      whole = false;
    }
    return whole;
  });
  return read && whole;
}

bool ReadWorkbookPart(std::string_view zipBytes, std::string_view name, std::string& part) {
  std::string problem;
  bool found = false;
  ForEachPart(zipBytes, problem, [&](const std::string& partName, const std::string& bytes) {
    if (partName != name) return true;
    part = bytes;
    found = true;
    return false;
  });
  return found;
}

}  // namespace varo
