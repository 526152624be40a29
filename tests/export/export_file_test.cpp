// SPDX-License-Identifier: Apache-2.0
#include "export/export_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/export_temporaries.h"
#include "export_writers.h"
#include "sample_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

constexpr char kOldContent[] = "old content\r\n";
using test::FolderEntries;

mode_t PermissionsOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// Sets the process umask for one test.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

TEST(ExportFile, ReplacesTheWholeOldContentWithGbkAndCrLf) {
  test::TempDir dir;
  const std::string path = dir.Write("out.txt", std::string(1000, 'x'));
  ExportFile file(path);
  file.Put("点名\n");
  file.Put("A");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadBytes(path), "\xB5\xE3\xC3\xFB\r\nA");
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.txt"});
}

// A binary export (a workbook) goes through the same protocol untouched.
TEST(ExportFile, BytesAreWrittenAsTheyAre) {
  test::TempDir dir;
  const std::string path = dir.Write("book.xlsx", kOldContent);
  const std::string bytes("PK\x03\x04\n\r\n\x00\xB5\xE3\xFF\x1A", 13);
  ExportFile file(path, ExportFile::Content::kBytes);
  file.Put(bytes);
  file.Put(std::string(300 * 1024, '\n'));  // past one block
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadBytes(path), bytes + std::string(300 * 1024, '\n'));
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"book.xlsx"});
}

TEST(ExportFile, TextReachesTheDiskWhileItIsProduced) {
  test::TempDir dir;
  const std::string path = dir.Path("big.htm");
  const std::string piece(1000, 'v');
  ExportFile file(path);
  for (int i = 0; i < 1000; ++i) file.Put(piece);

  // Before the end, the text so far is already in a temporary file beside
  // the target, and the target does not exist yet. Text goes to the writing
  // thread in blocks of 256 KiB, and the third block is handed over only
  // once the thread took the second, that is, wrote the first.
  const std::vector<std::string> entries = FolderEntries(dir.Path(""));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0], "big.htm");
  EXPECT_GE(fs::file_size(dir.Path(entries[0])), 256u * 1024u);

  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(fs::file_size(path), 1000u * 1000u);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"big.htm"});
}

TEST(ExportFile, NewFileGetsTheModeOfAFreshlyCreatedFile) {
  test::TempDir dir;
  const ScopedUmask umask(027);
  ExportFile file(dir.Path("new.dat"));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(PermissionsOf(dir.Path("new.dat")), 0640u);
}

TEST(ExportFile, ExistingFileKeepsItsPermissions) {
  test::TempDir dir;
  const std::string path = dir.Write("private.dat", kOldContent);
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ExportFile file(path);
  file.Put("new");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(PermissionsOf(path), 0600u);
  EXPECT_EQ(ReadBytes(path), "new");
}

TEST(ExportFile, SymbolicLinkKeepsPointingAtTheNewContent) {
  test::TempDir dir;
  const std::string real = dir.Write("real.htm", kOldContent);
  const std::string link = dir.Path("link.htm");
  fs::create_symlink(real, link);
  ExportFile file(link);
  file.Put("new");
  ASSERT_TRUE(file.Commit());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(real), "new");
}

// What the name given to an export leads to, and what must become of it. The
// targets are made in a temporary folder; a device is a node of the test's
// own, never one of the system's.
struct PathCase {
  const char* name;
  // Makes what the export is to write into; returns the name given to it,
  // or "" when the case cannot be set up here (with the reason in skip).
  std::function<std::string(const test::TempDir& dir, std::string& skip)> make;
  const char* error;  // the reason reported, or nullptr when the export succeeds
  // What must hold of the folder afterwards (nothing hidden is left in any case).
  std::function<void(const test::TempDir& dir)> check;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

std::string Link(const test::TempDir& dir, const std::string& name, const std::string& target) {
  fs::create_symlink(target, dir.Path(name));
  return dir.Path(name);
}

// A character device node in the folder with the numbers of a system device
// (only root may make one).
std::string DeviceLike(const test::TempDir& dir, const std::string& name, unsigned minor, std::string& skip) {
  constexpr unsigned kMemoryDevices = 1;  // /dev/null is 1,3 and /dev/full 1,7
  const std::string path = dir.Path(name);
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(kMemoryDevices, minor)) != 0) {
    skip = "cannot make a device node here: " + std::string(std::strerror(errno));
    return "";
  }
  return path;
}

bool IsCharacterDevice(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

const PathCase kPathCases[] = {
    {"LinkChainLeadsToTheFileThatIsReplaced",
     [](const test::TempDir& dir, std::string&) {
       dir.Write("real.dat", kOldContent);
       Link(dir, "middle.dat", "real.dat");
       return Link(dir, "first.dat", dir.Path("middle.dat"));
     },
     nullptr,
     [](const test::TempDir& dir) {
       EXPECT_TRUE(fs::is_symlink(dir.Path("first.dat")));
       EXPECT_TRUE(fs::is_symlink(dir.Path("middle.dat")));
       EXPECT_EQ(ReadBytes(dir.Path("real.dat")), "new");
     }},
    {"DanglingLinkCreatesTheFileItNames",
     [](const test::TempDir& dir, std::string&) { return Link(dir, "link.dat", "made.dat"); },
     nullptr,
     [](const test::TempDir& dir) {
       EXPECT_TRUE(fs::is_symlink(dir.Path("link.dat")));
       EXPECT_EQ(ReadBytes(dir.Path("made.dat")), "new");
     }},
    {"LinkLoopIsAnError",
     [](const test::TempDir& dir, std::string&) {
       Link(dir, "b.dat", "a.dat");
       return Link(dir, "a.dat", "b.dat");
     },
     "Too many levels of symbolic links",
     [](const test::TempDir& dir) {
       EXPECT_TRUE(fs::is_symlink(dir.Path("a.dat")));
       EXPECT_TRUE(fs::is_symlink(dir.Path("b.dat")));
     }},
    {"PipeWithoutReaderIsAnErrorAtOnce",
     [](const test::TempDir& dir, std::string&) {
       EXPECT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
       return dir.Path("pipe");
     },
     "No such device or address",
     [](const test::TempDir& dir) { EXPECT_TRUE(fs::is_fifo(dir.Path("pipe"))); }},
    {"LinkToAPipeWithoutReaderLeavesBoth",
     [](const test::TempDir& dir, std::string&) {
       EXPECT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0600), 0);
       return Link(dir, "out.xls", "pipe");
     },
     "No such device or address",
     [](const test::TempDir& dir) {
       EXPECT_TRUE(fs::is_symlink(dir.Path("out.xls")));
       EXPECT_TRUE(fs::is_fifo(dir.Path("pipe")));
     }},
    {"NullDeviceIsWrittenIntoAndStaysADevice",
     [](const test::TempDir& dir, std::string& skip) { return DeviceLike(dir, "null", 3, skip); },
     nullptr,
     [](const test::TempDir& dir) { EXPECT_TRUE(IsCharacterDevice(dir.Path("null"))); }},
    {"FullDeviceReportsItsErrorAndStaysADevice",
     [](const test::TempDir& dir, std::string& skip) { return DeviceLike(dir, "full", 7, skip); },
     "No space left on device",
     [](const test::TempDir& dir) { EXPECT_TRUE(IsCharacterDevice(dir.Path("full"))); }},
};

class ExportTarget : public testing::TestWithParam<PathCase> {};

TEST_P(ExportTarget, OnlyARegularFileIsReplaced) {
  const PathCase& c = GetParam();
  test::TempDir dir;
  std::string skip;
  const std::string path = c.make(dir, skip);
  if (path.empty()) GTEST_SKIP() << skip;
  const std::vector<std::string> before = FolderEntries(dir.Path(""));
  ExportFile file(path);
  file.Put("new");
  const Outcome status = file.Commit();
  if (c.error == nullptr) {
    EXPECT_TRUE(status) << status.message;
  } else {
    EXPECT_EQ(status.message, "无法写入文件“" + path + "”：" + c.error);
  }
  c.check(dir);
  std::vector<std::string> after = FolderEntries(dir.Path(""));
  for (const std::string& name : before) std::erase(after, name);
  for (const std::string& name : after) EXPECT_NE(name[0], '.') << "left behind: " << name;
}

INSTANTIATE_TEST_SUITE_P(Paths, ExportTarget, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& c) { return std::string(c.param.name); });

TEST(ExportFile, PipeWithAReaderGetsTheText) {
  test::TempDir dir;
  const std::string pipe = dir.Path("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ExportFile file(Link(dir, "out.xls", "pipe"));
  file.Put("点名\n");
  ASSERT_TRUE(file.Commit());
  char buffer[64];
  const ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "\xB5\xE3\xC3\xFB\r\n");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_symlink(dir.Path("out.xls")));
}

// /dev/stdout is a link to the link under /proc of an open file: for a pipe
// the text goes into the pipe, whose link text names no file.
TEST(ExportFile, OpenPipeNamedThroughProcIsWrittenInto) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string name = "/proc/self/fd/" + std::to_string(ends[1]);
  ExportFile file(name);
  file.Put("A\n");
  const Outcome status = file.Commit();
  ::close(ends[1]);
  char buffer[16];
  const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
  ::close(ends[0]);
  ASSERT_TRUE(status) << status.message;
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), "A\r\n");
}

// Every writer, when its file cannot be written.
class ExportFailure : public testing::TestWithParam<test::ExportWriter> {};

TEST_P(ExportFailure, MissingFolderIsReported) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  const std::string path = dir.Path("missing/out.htm");
  const Outcome status = GetParam().write(sample, path);
  EXPECT_FALSE(status);
  EXPECT_EQ(status.message, "无法写入文件“" + path + "”：No such file or directory");
  EXPECT_TRUE(FolderEntries(dir.Path("")).empty());
}

TEST_P(ExportFailure, FolderInTheTargetsPlaceStaysAndNothingIsLeftBehind) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  const std::string path = dir.Path("out.htm");
  fs::create_directory(path);
  const Outcome status = GetParam().write(sample, path);
  EXPECT_FALSE(status);
  EXPECT_EQ(status.message, "无法写入文件“" + path + "”：Is a directory");
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
}

// The child's verdicts, as exit codes.
enum ChildResult {
  kAsExpected = 0,
  kReportedSuccess = 1,
  kWrongMessage = 2,
  kNoLimit = 3,
  kPrivilegesKept = 4,
};

// Runs body in a child process and returns its exit code (128 + signal when
// a signal ended it). What the child does to its own limits and identity
// stays there.
template <typename Body>
int ExitCodeOfChild(Body body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(body());
  int waitStatus = 0;
  if (::waitpid(child, &waitStatus, 0) != child) return -1;
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

uid_t OwnerOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_uid;
}

// Replaced by another user, a file keeps its owner: by root, the new file is
// given the owner; by an ordinary user, who cannot give it, the file is
// written in place.
TEST(ExportFile, FileKeepsItsOwnerWhoeverWritesIt) {
  constexpr uid_t kNobody = 65534;
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
  test::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path("").c_str(), 0777), 0);  // anyone may create files here
  const std::string users = dir.Write("users.dat", kOldContent);
  ASSERT_EQ(::chown(users.c_str(), kNobody, kNobody), 0);
  ExportFile byRoot(users);
  byRoot.Put("by root");
  ASSERT_TRUE(byRoot.Commit());
  EXPECT_EQ(ReadBytes(users), "by root");
  EXPECT_EQ(OwnerOf(users), kNobody);

  const std::string roots = dir.Write("roots.dat", kOldContent);
  ASSERT_EQ(::chmod(roots.c_str(), 0666), 0);
  const int verdict = ExitCodeOfChild([&] {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 1;
    ExportFile byNobody(roots);
    byNobody.Put("by nobody");
    return byNobody.Commit() ? 0 : 2;
  });
  EXPECT_EQ(verdict, 0);
  EXPECT_EQ(ReadBytes(roots), "by nobody");
  EXPECT_EQ(OwnerOf(roots), 0u);
  EXPECT_EQ(FolderEntries(dir.Path("")).size(), 2u);
}

// Writes with writer and tells whether it failed as expected: the reason
// and the file named.
int FailsWith(const test::ExportWriter& writer, CNetwork& network, const std::string& path, int error) {
  const Outcome status = writer.write(AdjustedNetwork(network), path);
  if (status) return kReportedSuccess;
  if (status.message != "无法写入文件“" + path + "”：" + std::strerror(error)) return kWrongMessage;
  return kAsExpected;
}

// A write that fails on the way: in a child process whose files may not grow
// past 4 KiB, write() fails with EFBIG (SIGXFSZ ignored), as it would with
// ENOSPC on a full disk. The network is large enough that the report fails
// in the middle of the text and the CASS file when its last block is written.
TEST_P(ExportFailure, FailedWriteKeepsTheOldFile) {
  constexpr rlim_t kFileSizeLimitBytes = 4096;
  CNetwork network;
  CStation& hub = test::AddLocated(network, "P0", 0, 0, true);
  for (int i = 1; i < 300; ++i) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12 false positive on "literal" + std::string (bug 105651)
    CStation& p = test::AddLocated(network, "P" + std::to_string(i), 100.0 * i, 50.0 * (i % 7), false);
#pragma GCC diagnostic pop
    hub.SetPlanarObservation(1.0, 0.0, &p);
  }
  test::TempDir dir;
  const std::string path = dir.Write("out.htm", kOldContent);

  const int verdict = ExitCodeOfChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kFileSizeLimitBytes, kFileSizeLimitBytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return int{kNoLimit};
    return FailsWith(GetParam(), network, path, EFBIG);
  });
  EXPECT_EQ(verdict, kAsExpected);
  EXPECT_EQ(ReadBytes(path), kOldContent);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
}

// Runs the writer as an ordinary user: a child process that drops root's
// privileges where the tests run as root.
int FailsUnprivilegedWith(const test::ExportWriter& writer, CNetwork& network, const std::string& path,
                          int error) {
  constexpr uid_t kNobody = 65534;
  return ExitCodeOfChild([&] {
    if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) return int{kPrivilegesKept};
    return FailsWith(writer, network, path, error);
  });
}

TEST_P(ExportFailure, ReadOnlyFileIsNotReplaced) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path("").c_str(), 0777), 0);  // anyone may create files here
  const std::string path = dir.Write("out.htm", kOldContent);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(FailsUnprivilegedWith(GetParam(), network, path, EACCES), kAsExpected);
  EXPECT_EQ(ReadBytes(path), kOldContent);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
}

// In a child run as root, becomes nobody, whom permissions stop (root's
// they do not); false when that fails.
bool LeaveRoot() {
  constexpr uid_t kNobody = 65534;
  return ::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

// A folder that the ordinary user may enter but not write; its owner gets the
// permission back before the folder is removed.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const test::TempDir& dir) : path_(dir.Path("")) {
    EXPECT_EQ(::chmod(path_.c_str(), 0555), 0);
  }
  ~ReadOnlyFolder() { ::chmod(path_.c_str(), 0700); }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

 private:
  std::string path_;
};

TEST_P(ExportFailure, FolderWithoutWritePermissionIsReported) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  const ReadOnlyFolder readOnly(dir);
  const std::string path = dir.Path("out.htm");
  EXPECT_EQ(FailsUnprivilegedWith(GetParam(), network, path, EACCES), kAsExpected);
  EXPECT_TRUE(FolderEntries(dir.Path("")).empty());
}

// Where no temporary file can be made beside a file the user may write, the
// file is written in place, with the same text as anywhere else.
TEST_P(ExportFailure, WritableFileInAReadOnlyFolderIsWrittenInPlace) {
  CNetwork network;
  const AdjustedNetwork sample = test::BuildSampleNetwork(network);
  test::TempDir dir;
  ASSERT_TRUE(GetParam().write(sample, dir.Path("elsewhere.htm")));
  const std::string expected = ReadBytes(dir.Path("elsewhere.htm"));
  fs::remove(dir.Path("elsewhere.htm"));
  const std::string path = dir.Write("out.htm", kOldContent);
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  const ReadOnlyFolder readOnly(dir);

  const int verdict = ExitCodeOfChild([&] {
    if (!LeaveRoot()) return int{kPrivilegesKept};
    return GetParam().write(sample, path) ? int{kAsExpected} : int{kWrongMessage};
  });
  EXPECT_EQ(verdict, kAsExpected);
  EXPECT_EQ(ReadBytes(path), expected);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
}

// Written in place, the file gets its old content back when the export
// fails (here at a file-size limit, as on a full disk) or is cancelled after
// some of the new text went over it; nothing is left beside it.
TEST(ExportFile, FileWrittenInPlaceGetsItsOldContentBackOnAFailureOrACancel) {
  for (const bool cancel : {false, true}) {
    test::TempDir dir;
    const std::string path = dir.Write("out.htm", kOldContent);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const ReadOnlyFolder readOnly(dir);
    const int verdict = ExitCodeOfChild([&] {
      if (!LeaveRoot()) return int{kPrivilegesKept};
      constexpr rlim_t kFileSizeLimitBytes = 64 * 1024;
      const rlimit limit{kFileSizeLimitBytes, kFileSizeLimitBytes};
      std::signal(SIGXFSZ, SIG_IGN);
      if (!cancel && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) return int{kNoLimit};
      // Cancelled once the first block has gone to the file.
      Feedback feedback;
      Feedback counting(
          [&feedback](const Progress& p) {
            if (p.count > 0) feedback.Cancel();
          },
          feedback);
      ExportFile file(path, ExportFile::Content::kText, cancel ? counting : NoFeedback());
      for (int i = 0; i < 20000; ++i) file.Put("a line of the new text, long enough to fill blocks\n");
      const Outcome outcome = file.Commit();
      if (outcome) return int{kReportedSuccess};
      const bool expected = cancel ? outcome.ending == Ending::kCancelled
                                   : outcome.message == "无法写入文件“" + path + "”：File too large";
      return expected ? int{kAsExpected} : int{kWrongMessage};
    });
    EXPECT_EQ(verdict, kAsExpected) << (cancel ? "cancelled" : "limited");
    EXPECT_EQ(ReadBytes(path), kOldContent) << (cancel ? "cancelled" : "limited");
    EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
  }
}

// The file-size limit's signal, left at its default, would end the program
// with no word and the temporary file left behind: the failure is reported
// like any other instead.
TEST_P(ExportFailure, FileSizeLimitIsReportedNotFatal) {
  constexpr rlim_t kFileSizeLimitBytes = 1024;
  CNetwork network;
  CStation& hub = test::AddLocated(network, "P0", 0, 0, true);
  for (int i = 1; i < 200; ++i) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"  // GCC 12 false positive on "literal" + std::string (bug 105651)
    CStation& p = test::AddLocated(network, "P" + std::to_string(i), 100.0 * i, 50.0 * (i % 7), false);
#pragma GCC diagnostic pop
    hub.SetPlanarObservation(1.0, 0.0, &p);
  }
  test::TempDir dir;
  const std::string path = dir.Write("out.htm", kOldContent);
  const int verdict = ExitCodeOfChild([&] {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{kFileSizeLimitBytes, kFileSizeLimitBytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return int{kNoLimit};
    return FailsWith(GetParam(), network, path, EFBIG);
  });
  EXPECT_EQ(verdict, kAsExpected);
  EXPECT_EQ(ReadBytes(path), kOldContent);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
}

// Ended by a signal in the middle of an export, the program removes the
// temporary file; the old file stays.
TEST(ExportFile, TerminatingSignalRemovesTheTemporaryFile) {
  test::TempDir dir;
  const std::string path = dir.Write("big.htm", kOldContent);
  for (const int signal : {SIGINT, SIGTERM}) {
    const int code = ExitCodeOfChild([&] {
      std::signal(signal, SIG_DFL);  // whatever the test runner was started with
      RemoveExportTemporariesOnSignals();
      ExportFile file(path);
      const std::string piece(1000, 'v');
      for (int i = 0; i < 1000; ++i) file.Put(piece);
      if (FolderEntries(dir.Path("")).size() != 2) return 1;  // no temporary file to remove
      ::raise(signal);
      return 0;
    });
    EXPECT_EQ(code, 128 + signal);
    EXPECT_EQ(ReadBytes(path), kOldContent);
    EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"big.htm"});
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, ExportFailure, testing::ValuesIn(test::kExportWriters),
                         [](const testing::TestParamInfo<test::ExportWriter>& c) {
                           return std::string(c.param.name);
                         });

}  // namespace
}  // namespace varo
