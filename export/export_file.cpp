// SPDX-License-Identifier: Apache-2.0
#include "export/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/texts.h"
#include "export/export_temporaries.h"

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

// Follows the symbolic links at path to the name that is not one: the file a
// link names, existing or not, is what the export writes. ELOOP for a chain
// that does not end, as the kernel would say.
int ResolveLinks(const std::string& path, std::string& target) {
  constexpr int kMostLinks = 40;  // the kernel's own limit
  target = path;
  for (int i = 0; i < kMostLinks; ++i) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(info.st_mode)) return 0;
    std::string text(PATH_MAX, '\0');
    const ssize_t n = ::readlink(target.c_str(), text.data(), text.size());
    if (n < 0) return errno;
    text.resize(static_cast<size_t>(n));
    target = text.starts_with('/') ? text : FolderOf(target) + "/" + text;
  }
  return ELOOP;
}

}  // namespace

ExportFile::ExportFile(std::string path, Content content, const Feedback& feedback)
    : path_(std::move(path)), content_(content), feedback_(feedback), targetPath_(path_) {
  if (feedback_.IsCancelled()) {
    Fail(ECANCELED);
    return;
  }
  if (const int error = Open()) {
    Fail(error);
    return;
  }
  try {
    pending_.reserve(kBlockBytes + kBlockBytes / 4);
    writer_.emplace(fd_, replacing_ && !inPlace_, content_ != Content::kBytes,
                    content_ == Content::kGbkText ? FileEncoding::kGbk : TextFileEncoding());
  } catch (const std::bad_alloc&) {
    Fail(ENOMEM);
  } catch (const std::system_error& e) {  // no thread to be had
    Fail(e.code().value());
  }
}

int ExportFile::Open() {
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    // A device or a pipe is written into: replacing it would turn it into a
    // plain file, and a reader waiting at a pipe would get nothing.
    if (!S_ISREG(info.st_mode)) return OpenInPlace(path_);
    if (const int error = ResolveLinks(path_, targetPath_)) return error;
    struct stat resolved {};
    if (::lstat(targetPath_.c_str(), &resolved) != 0 || resolved.st_dev != info.st_dev ||
        resolved.st_ino != info.st_ino) {
      // A link that only the kernel can follow, such as an open file's link
      // under /proc: its text is no name to rename onto.
      return OpenInPlaceKeepingOld(path_);
    }
    // A file the user may not write stays as it is, as it would if it were
    // overwritten in place (replacing it needs only the folder's permission).
    if (::faccessat(AT_FDCWD, targetPath_.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    replacing_ = true;
    targetMode_ = info.st_mode & kPermissionBits;
    targetOwner_ = info.st_uid;
    targetGroup_ = info.st_gid;
  } else {
    if (errno != ENOENT) return errno;
    // Nothing there yet, or a link to a file that does not exist yet: the
    // file is created where the link points.
    if (const int error = ResolveLinks(path_, targetPath_)) return error;
    targetMode_ = kNewFileMode & ~CurrentUmask();
  }
  std::string name = FolderOf(targetPath_) + kTempName;
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    // No file can be made in the folder, but the file there may be written:
    // it is written in place, as an editor would.
    if (replacing_ && (error == EACCES || error == EPERM)) return OpenInPlaceKeepingOld(targetPath_);
    return error;
  }
  tempPath_ = std::move(name);
  RegisterExportTemporary(tempPath_);
  // The file keeps its owner and group. Where they cannot be given to the
  // new file (a file of another user that this one may write), the file is
  // written in place instead.
  if (replacing_ && ::fchown(fd_, targetOwner_, targetGroup_) != 0) {
    Discard();
    return OpenInPlaceKeepingOld(targetPath_);
  }
  return 0;
}

int ExportFile::OpenInPlace(const std::string& path) {
  // Without O_NONBLOCK, opening a pipe that nobody reads would wait for ever;
  // with it, that open fails at once (ENXIO). Writing then blocks as usual.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd_ < 0) return errno;
  const int status = ::fcntl(fd_, F_GETFL);
  if (status < 0 || ::fcntl(fd_, F_SETFL, status & ~O_NONBLOCK) != 0) return errno;
  inPlace_ = true;
  return 0;
}

// The new text goes over the old from the start (the file is cut to its
// length once all of it is written), while a copy of the old content waits
// in $TMPDIR (or /tmp), unlinked at once so that nothing of it can stay:
// a failure, a cancel or a signal writes it back. Without that copy the
// file is not touched.
int ExportFile::OpenInPlaceKeepingOld(const std::string& path) {
  const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (reader < 0) {
    const int error = errno;
    reason_ = Text(TextId::kExportOldUnreadable, std::strerror(error));
    return error;
  }
  const int error = KeepOldContent(reader);
  ::close(reader);
  if (error != 0) return error;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) return errno;
  restoreFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  nullFd_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (restoreFd_ < 0 || nullFd_ < 0) return errno;
  if (!RegisterFileWrittenInPlace(fd_, restoreFd_, backupFd_, nullFd_, oldSize_)) return EMFILE;
  keepsOld_ = true;
  inPlace_ = true;
  return 0;
}

int ExportFile::KeepOldContent(int reader) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  std::string name = folder + "/varo-old-XXXXXX";
  backupFd_ = ::mkostemp(name.data(), O_CLOEXEC);
  int error = backupFd_ < 0 ? errno : 0;
  if (backupFd_ >= 0) ::unlink(name.c_str());
  char buffer[64 * 1024];
  while (error == 0) {
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    for (ssize_t done = 0; done < n && error == 0;) {
      const ssize_t m = ::write(backupFd_, buffer + done, size_t(n - done));
      if (m < 0 && errno == EINTR) continue;
      if (m < 0) error = errno;
      else done += m;
    }
    oldSize_ += n;
  }
  if (error != 0)
    reason_ = Text(TextId::kExportNoRoomForCopy, folder, std::strerror(error));
  return error;
}

ExportFile::~ExportFile() { Discard(); }

void ExportFile::Put(std::string_view utf8) {
  if (error_ != 0) return;
  pending_.append(utf8);
  if (pending_.size() >= kBlockBytes) Flush();
}

// A cancel is asked for once a block, which takes a writer a millisecond or
// so to fill; it stops the export as a failure would.
void ExportFile::Flush() {
  if (error_ != 0 || pending_.empty()) return;
  if (feedback_.IsCancelled()) {
    Fail(ECANCELED);
    return;
  }
  handed_ += static_cast<long long>(pending_.size());
  writer_->Write(pending_);
  feedback_.Report({.count = handed_});
}

void ExportFile::Fail(int error) {
  if (error_ == 0) error_ = error;
  pending_.clear();
}

Outcome ExportFile::Commit() {
  Flush();
  if (writer_) {
    if (const int error = writer_->Finish()) Fail(error);
    writer_.reset();
  }
  if (error_ == 0 && !inPlace_ && ::fchmod(fd_, targetMode_) != 0) Fail(errno);
  // Up to the rename a cancel keeps the target as it was (a file written in
  // place gets its old content back): asked before the sync, which may wait
  // for the disk, and after it. A device or a pipe holds the new bytes
  // already.
  const auto askCancel = [this] {
    if (error_ == 0 && (!inPlace_ || keepsOld_) && feedback_.IsCancelled()) Fail(ECANCELED);
  };
  // Written over the old content: what is left of it beyond the new goes.
  if (error_ == 0 && keepsOld_) {
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd_, end) != 0) Fail(errno);
  }
  askCancel();
  // Replacing a file, the new text must be on disk before the rename, or a
  // crash soon after could leave neither the old text nor the new. A new
  // file has no old text to lose and is left to the kernel's own write-back,
  // as any file written normally is: on a large report waiting for the disk
  // would take longer than writing it.
  if (error_ == 0 && replacing_ && !inPlace_ && ::fsync(fd_) != 0) Fail(errno);
  askCancel();
  // Whole: a signal from here on leaves the new content (its descriptor is
  // closed next, and its number may be taken again).
  if (error_ == 0 && keepsOld_) UnregisterFileWrittenInPlace(restoreFd_);
  if (fd_ >= 0) {
    // A failing close can be the first report of a failed write.
    if (::close(fd_) != 0) Fail(errno);
    fd_ = -1;
  }
  if (error_ == 0 && !inPlace_ && ::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) Fail(errno);
  if (error_ != 0) {
    Discard();
    if (error_ == ECANCELED) return Outcome::Failure(Ending::kCancelled, path_);
    std::string reason = reason_.empty() ? std::strerror(error_) : reason_;
    if (oldLost_) reason += FixedText(TextId::kExportOldLost);
    return Outcome::CannotWrite(path_, reason);
  }
  committed_ = true;
  ReleaseOldContent();
  if (!tempPath_.empty()) UnregisterExportTemporary(tempPath_);
  tempPath_.clear();
  return Outcome::Success();
}

void ExportFile::Discard() {
  writer_.reset();  // its thread writes no more
  if (keepsOld_ && !committed_) oldLost_ = !WriteBackOldContent(restoreFd_, backupFd_, oldSize_);
  ReleaseOldContent();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!committed_ && !tempPath_.empty()) ::unlink(tempPath_.c_str());
  if (!tempPath_.empty()) UnregisterExportTemporary(tempPath_);
  tempPath_.clear();
}

void ExportFile::ReleaseOldContent() {
  if (keepsOld_) UnregisterFileWrittenInPlace(restoreFd_);
  keepsOld_ = false;
  for (int* fd : {&restoreFd_, &backupFd_, &nullFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

}  // namespace varo
