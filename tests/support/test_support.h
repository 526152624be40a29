// SPDX-License-Identifier: Apache-2.0
#pragma once
// Helpers shared by the engine's test programs.
#include <string>
#include <string_view>
#include <vector>

#include "core/feedback.h"
#include "core/language.h"
#include "core/message_sink.h"

namespace varo::test {

// Whether a text holds a Han character, U+3400–U+9FFF (UTF-8 E3 90 80 …
// E9 BF BF): a Chinese word where English was asked for.
bool HoldsHan(std::string_view utf8);

// The process's text language (and the encoding of its text files) for
// the scope, the one before restored at its end.
class LanguageScope {
 public:
  explicit LanguageScope(Language language) : before_(TextLanguage()) { SetTextLanguage(language); }
  ~LanguageScope() { SetTextLanguage(before_); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;

 private:
  Language before_;
};
class EncodingScope {
 public:
  explicit EncodingScope(FileEncoding encoding) : before_(TextFileEncoding()) { SetFileEncoding(encoding); }
  ~EncodingScope() { SetFileEncoding(before_); }
  EncodingScope(const EncodingScope&) = delete;
  EncodingScope& operator=(const EncodingScope&) = delete;

 private:
  FileEncoding before_;
};

// Keeps every message in the order shown.
class RecordingSink : public MessageSink {
 public:
  void Show(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
};

// A feedback that cancels itself at its n-th progress report, as a user who
// presses 取消 while the work runs; with n = 0 it is cancelled from the start.
class CancelAtReport {
 public:
  explicit CancelAtReport(int n)
      : feedback([this, n](const Progress& progress) {
          last = progress;
          if (++reports == n) feedback.Cancel();
        }) {
    if (n == 0) feedback.Cancel();
  }
  Feedback feedback;
  int reports = 0;
  Progress last;
};

// A file in a fresh temporary folder that is removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes bytes as they are (no conversion) and returns the path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Writes UTF-8 text converted to GBK with CR LF, as the field software does.
  std::string WriteGbk(const std::string& name, const std::string& utf8) const;

 private:
  std::string dir_;
};

std::string ReadBytes(const std::string& path);
std::string TestDataPath(const std::string& name);
std::string ExamplePath(const std::string& name);
// The names of the entries of a folder, in the order the system lists them.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace varo::test
