// SPDX-License-Identifier: Apache-2.0
#include "export/scratch_folder.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/texts.h"
#include "export/export_temporaries.h"

namespace varo {

ScratchFolder::ScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  const std::string parent = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  std::string name = parent + "/varo-XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) {
    // The folder is named: the export's own file is not what failed.
    error_ = Text(TextId::kScratchFolderFailed, parent, std::strerror(errno));
    return;
  }
  path_ = std::move(name);
  RegisterExportTemporary(path_);
}

const std::string& ScratchFolder::File(const std::string& name) {
  files_.push_back(std::make_unique<const std::string>(path_ + "/" + name));
  RegisterExportTemporary(*files_.back());
  return *files_.back();
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty()) return;
  // Only files are made in it.
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(path_.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  for (const std::string& name : names) ::unlink((path_ + "/" + name).c_str());
  ::rmdir(path_.c_str());
  for (const auto& file : files_) UnregisterExportTemporary(*file);
  UnregisterExportTemporary(path_);
}

}  // namespace varo
