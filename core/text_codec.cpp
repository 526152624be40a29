// SPDX-License-Identifier: Apache-2.0
#include "core/text_codec.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace varo {

namespace {

constexpr char kCtrlZ = '\x1a';
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the run of ASCII bytes at the start of s, looked at eight at a
// time: the text of a large file is almost all ASCII.
size_t AsciiPrefixLength(std::string_view s) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  size_t i = 0;
  for (std::uint64_t word; i + sizeof word <= s.size(); i += sizeof word) {
    std::memcpy(&word, s.data() + i, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Length of the valid UTF-8 sequence at the start of s, or 0.
size_t Utf8SequenceLength(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const auto continuation = [&](size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return continuation(1) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continuation(1) || !continuation(2)) return 0;
    const unsigned char second = byte(1);
    if (lead == 0xE0 && second < 0xA0) return 0;  // overlong
    if (lead == 0xED && second > 0x9F) return 0;  // surrogates
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continuation(1) || !continuation(2) || !continuation(3)) return 0;
    const unsigned char second = byte(1);
    if (lead == 0xF0 && second < 0x90) return 0;
    if (lead == 0xF4 && second > 0x8F) return 0;
    return 4;
  }
  return 0;
}

bool LooksLikeUtf8(std::string_view bytes) {
  bool hasWideSequence = false;
  while (!bytes.empty()) {
    bytes.remove_prefix(AsciiPrefixLength(bytes));
    if (bytes.empty()) break;
    const size_t length = Utf8SequenceLength(bytes);
    if (length == 0) return false;
    if (length >= 3) hasWideSequence = true;
    bytes.remove_prefix(length);
  }
  return hasWideSequence;
}

std::string SanitiseUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const size_t length = Utf8SequenceLength(bytes);
    if (length == 0) {
      out += kReplacement;
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    }
  }
  return out;
}

// One iconv conversion descriptor, closed on scope exit.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of in as possible, appending to out; advances in past
  // what was converted. Returns false when it stopped at a sequence it could
  // not convert (in then starts with that sequence).
  bool Convert(std::string_view& in, std::string& out) {
    char buffer[4096];
    while (!in.empty()) {
      char* src = const_cast<char*>(in.data());
      size_t srcLeft = in.size();
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      const size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      in.remove_prefix(in.size() - srcLeft);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // reset shift state
        return false;
      }
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// Byte by byte as iconv would go, but ASCII, which GBK leaves as it is, is
// copied without it: a data file is mostly digits. Each other character is
// converted on its own from a window of two bytes, the longest a GBK
// character is; one iconv cannot convert from it starts the next character
// one byte on, after a replacement character.
std::string DecodeGbk(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 3 / 2);
  Converter gbk("UTF-8", "CP936");
  if (!gbk.ok()) return SanitiseUtf8(bytes);
  constexpr size_t kLongestCharacter = 2;
  while (!bytes.empty()) {
    const size_t ascii = AsciiPrefixLength(bytes);
    out.append(bytes.substr(0, ascii));
    bytes.remove_prefix(ascii);
    if (bytes.empty()) break;
    std::string_view window = bytes.substr(0, kLongestCharacter);
    const size_t before = window.size();
    gbk.Convert(window, out);
    const size_t converted = before - window.size();
    if (converted == 0) {
      out += kReplacement;
      bytes.remove_prefix(1);
    } else {
      bytes.remove_prefix(converted);
    }
  }
  return out;
}

// UTF-16 after its byte-order mark, as some editors save "Unicode" text; a
// unit that cannot be decoded becomes U+FFFD.
std::string DecodeUtf16(std::string_view bytes, const char* encoding) {
  std::string out;
  Converter utf16("UTF-8", encoding);
  if (!utf16.ok()) return std::string(kReplacement);
  while (!bytes.empty() && !utf16.Convert(bytes, out)) {
    out += kReplacement;
    bytes.remove_prefix(std::min<size_t>(2, bytes.size()));
  }
  return out.substr(0, out.find(kCtrlZ));
}

// UTF-16 without a byte-order mark: GBK and UTF-8 text holds no NUL byte,
// while the digits, commas and line ends of an observation file in UTF-16
// put one in every other byte. The first bytes decide: NULs in at least a
// quarter of the units, nearly all on the same side, in a few units at least.
const char* Utf16ByItsNuls(std::string_view bytes) {
  constexpr size_t kLooked = 4096;
  bytes = bytes.substr(0, std::min(kLooked, bytes.size()) & ~size_t(1));
  size_t nulFirst = 0, nulSecond = 0;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    nulFirst += bytes[i] == '\0';
    nulSecond += bytes[i + 1] == '\0';
  }
  const size_t units = bytes.size() / 2;
  constexpr size_t kFewestUnits = 4;
  if (units < kFewestUnits) return nullptr;
  if (nulSecond * 4 >= units && nulFirst * 16 <= nulSecond) return "UTF-16LE";
  if (nulFirst * 4 >= units && nulSecond * 16 <= nulFirst) return "UTF-16BE";
  return nullptr;
}

}  // namespace

std::vector<std::string> MissingConverters() {
  struct Pair {
    const char* to;
    const char* from;
  };
  static constexpr Pair kUsed[] = {{"UTF-8", "CP936"}, {"CP936", "UTF-8"}, {"GB18030", "UTF-8"},
                                   {"UTF-8", "UTF-16LE"}, {"UTF-8", "UTF-16BE"}};
  std::vector<std::string> missing;
  for (const Pair& pair : kUsed)
    if (!Converter(pair.to, pair.from).ok()) missing.push_back(std::string(pair.from) + " → " + pair.to);
  return missing;
}

std::string DecodeFileText(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), "UTF-16LE");
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), "UTF-16BE");
  if (const char* utf16 = Utf16ByItsNuls(bytes)) return DecodeUtf16(bytes, utf16);
  bytes = bytes.substr(0, bytes.find(kCtrlZ));
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) return SanitiseUtf8(bytes.substr(kUtf8Bom.size()));
  if (LooksLikeUtf8(bytes)) return std::string(bytes);
  return DecodeGbk(bytes);
}

std::string EncodeFileText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 16);
  // ASCII is the same in GBK: only the runs of other characters go through
  // iconv, which costs most of the time of writing a large report.
  std::optional<Converter> gbk;
  std::optional<Converter> gb18030;
  const auto isAscii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
  while (!utf8.empty()) {
    const size_t asciiEnd = AsciiPrefixLength(utf8);
    std::string_view ascii = utf8.substr(0, asciiEnd);
    for (size_t newline; (newline = ascii.find('\n')) != std::string_view::npos;) {
      out.append(ascii.substr(0, newline));
      out += "\r\n";
      ascii.remove_prefix(newline + 1);
    }
    out.append(ascii);
    utf8.remove_prefix(asciiEnd);

    const size_t otherEnd = std::find_if(utf8.begin(), utf8.end(), isAscii) - utf8.begin();
    std::string_view in = utf8.substr(0, otherEnd);
    utf8.remove_prefix(otherEnd);
    if (in.empty()) continue;
    if (!gbk) gbk.emplace("CP936", "UTF-8");
    while (!in.empty()) {
      if (gbk->ok() && gbk->Convert(in, out)) break;
      const size_t length = Utf8SequenceLength(in);
      if (length == 0) {
        out += '?';
        in.remove_prefix(1);
        continue;
      }
      std::string_view character = in.substr(0, length);
      if (!gb18030) gb18030.emplace("GB18030", "UTF-8");
      if (!gb18030->ok() || !gb18030->Convert(character, out)) out += '?';
      in.remove_prefix(length);
    }
  }
  return out;
}

std::string EncodeFileText(std::string_view utf8, FileEncoding encoding) {
  if (encoding == FileEncoding::kGbk) return EncodeFileText(utf8);
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 16);
  while (!utf8.empty()) {
    const size_t length = Utf8SequenceLength(utf8);
    if (length == 0) {
      out += '?';
      utf8.remove_prefix(1);
      continue;
    }
    if (utf8.front() == '\n') out += '\r';
    out.append(utf8.substr(0, length));
    utf8.remove_prefix(length);
  }
  return out;
}

namespace {

// Far above any real observation file (a network of 100,000 points and all
// its observations takes about 20 MB, one of a million points 220 MB), and
// small enough that reading and decoding one takes memory the machine has.
constexpr off_t kLargestInputBytes = off_t{1} << 30;

// Why a file of this kind cannot be read as observations, or nullptr. A
// device or a pipe may give bytes without end or wait for ever.
const char* RefusalOf(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  if (!S_ISREG(info.st_mode)) return "Not a regular file";
  if (info.st_size > kLargestInputBytes) return "File too large (more than 1 GiB)";
  return nullptr;
}

}  // namespace

bool ReadTextFile(const std::string& path, std::string& utf8, std::string& reason) {
  // Looked at before it is opened: opening a pipe would wait for a writer.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (const char* refusal = RefusalOf(info)) {
    reason = refusal;
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  std::string bytes;
  const char* refusal = nullptr;
  int error = 0;
  // Once more on what was opened, in case the name was replaced meanwhile.
  if (::fstat(fd, &info) != 0) {
    error = errno;
  } else if ((refusal = RefusalOf(info)) == nullptr) {
    bytes.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        bytes.append(buffer, static_cast<size_t>(n));
        if (static_cast<off_t>(bytes.size()) > kLargestInputBytes) {  // grew while read
          refusal = "File too large (more than 1 GiB)";
          break;
        }
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        error = errno;
        break;
      }
    }
  }
  ::close(fd);
  if (refusal != nullptr || error != 0) {
    reason = refusal != nullptr ? refusal : std::strerror(error);
    return false;
  }
  utf8 = DecodeFileText(bytes);
  return true;
}

}  // namespace varo
