#include "export/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>


namespace varo {

namespace {

// Large enough that handing a block to the writing thread costs little, small
// enough that a report of any size needs no more memory than a few of them.
constexpr size_t kBlockBytes = 256 * 1024;
// The mode a newly created export gets before the process umask applies.
constexpr mode_t kNewFileMode = 0644;
constexpr mode_t kPermissionBits = 0777;
constexpr char kTempName[] = "/.varo-export-XXXXXX";

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The umask without changing it: Linux shows it in /proc/self/status. Where
// that is missing, set and restore it, which is brief enough for a program
// that creates its files from one thread.
mode_t CurrentUmask() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n > 0) {
      buffer[n] = '\0';
      constexpr std::string_view kField = "\nUmask:";
      if (const char* field = std::strstr(buffer, kField.data())) {
        const char* digits = field + kField.size();
        char* end = nullptr;
        const long mask = std::strtol(digits, &end, 8);
        if (end != digits) return static_cast<mode_t>(mask) & kPermissionBits;
      }
    }
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// The file the export replaces: a symbolic link keeps pointing at the new
// content, as it would if the file were overwritten in place.
std::string ResolveTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// The file a new export replaces, if there is one.
bool IsRegularFile(const std::string& path, mode_t& mode) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  mode = info.st_mode & kPermissionBits;
  return true;
}

}  // namespace

ExportFile::ExportFile(std::string path, ExportContent content)
    : path_(std::move(path)), content_(content), targetPath_(ResolveTarget(path_)) {
  // A file the user may not write stays as it is, as it would if it were
  // overwritten in place (replacing it needs only the folder's permission).
  if (::faccessat(AT_FDCWD, targetPath_.c_str(), F_OK, AT_EACCESS) == 0 &&
      ::faccessat(AT_FDCWD, targetPath_.c_str(), W_OK, AT_EACCESS) != 0) {
    Fail(errno);
    return;
  }
  std::string name = FolderOf(targetPath_) + kTempName;
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    Fail(errno);
    return;
  }
  tempPath_ = std::move(name);
  // An existing file keeps its permissions; a new one gets those of a
  // freshly created file.
  replacing_ = IsRegularFile(targetPath_, targetMode_);
  if (!replacing_) targetMode_ = kNewFileMode & ~CurrentUmask();
  pending_.reserve(kBlockBytes + kBlockBytes / 4);
  writer_.emplace(fd_, replacing_, content_ == ExportContent::kGbkText);
}

ExportFile::~ExportFile() { Discard(); }

void ExportFile::Put(std::string_view utf8) {
  if (error_ != 0) return;
  pending_.append(utf8);
  if (pending_.size() >= kBlockBytes) Flush();
}

void ExportFile::Flush() {
  if (error_ != 0 || pending_.empty()) return;
  writer_->Write(pending_);
}

void ExportFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  pending_.clear();
}

IoStatus ExportFile::Commit() {
  Flush();
  if (writer_) {
    if (const int error = writer_->Finish()) Fail(error);
    writer_.reset();
  }
  if (error_ == 0 && ::fchmod(fd_, targetMode_) != 0) Fail(errno);
  // Replacing a file, the new text must be on disk before the rename, or a
  // crash soon after could leave neither the old text nor the new. A new
  // file has no old text to lose and is left to the kernel's own write-back,
  // as any file written normally is: on a large report waiting for the disk
  // would take longer than writing it.
  if (error_ == 0 && replacing_ && ::fsync(fd_) != 0) Fail(errno);
  if (fd_ >= 0) {
    // A failing close can be the first report of a failed write.
    if (::close(fd_) != 0) Fail(errno);
    fd_ = -1;
  }
  if (error_ == 0 && ::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) Fail(errno);
  if (error_ != 0) {
    Discard();
    return IoStatus::CannotWrite(path_, std::strerror(error_));
  }
  committed_ = true;
  tempPath_.clear();
  return IoStatus::Success();
}

void ExportFile::Discard() {
  writer_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
}

}  // namespace varo
