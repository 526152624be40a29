#pragma once
// A private folder for files that a library writes by name, removed with
// everything in it when the object goes.
#include <string>

namespace varo {

class ScratchFolder {
 public:
  // In $TMPDIR, or /tmp; ok() is false, with errno's text in error(), when
  // it could not be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string error_;
};

}  // namespace varo
