// SPDX-License-Identifier: Apache-2.0
#pragma once
// A private folder for files that a library writes by name, removed with
// everything in it when the object goes. While it lives it is registered
// with the export temporaries: a signal that ends the program removes it,
// once the files in it that are registered too are gone.
#include <memory>
#include <string>
#include <vector>

namespace varo {

class ScratchFolder {
 public:
  // In $TMPDIR, or /tmp; ok() is false, with error() naming that folder and
  // errno's text, when it could not be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& path() const { return path_; }
  // The name of a file in the folder, registered until the folder goes.
  const std::string& File(const std::string& name);

 private:
  std::string path_;
  std::string error_;
  std::vector<std::unique_ptr<const std::string>> files_;  // registered: their text may not move
};

}  // namespace varo
