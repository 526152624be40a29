#include "export/export_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "export_writers.h"
#include "sample_network.h"
#include "support/test_support.h"

namespace varo {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

constexpr char kOldContent[] = "old content\r\n";

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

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

TEST(ExportFile, BytesAreStoredAsTheyAre) {
  test::TempDir dir;
  const std::string path = dir.Write("out.xlsx", std::string(1000, 'x'));
  // Not UTF-8, a line feed, a zero byte, more than one block.
  std::string bytes("PK\x03\x04\xFF\xFE\n\x00\x80\r", 10);
  std::string large(600 * 1024, '\n');
  for (size_t i = 0; i < large.size(); i += 7) large[i] = static_cast<char>(i % 256);
  ExportFile file(path, ExportContent::kBytes);
  file.Put(bytes);
  file.Put(large);
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadBytes(path), bytes + large);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.xlsx"});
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

// Every writer, when its file cannot be written.
class ExportFailure : public testing::TestWithParam<test::ExportWriter> {};

TEST_P(ExportFailure, MissingFolderIsReportedAndNothingIsOpened) {
  CNetwork network;
  test::BuildSampleNetwork(network);
  test::TempDir dir;
  test::RecordingLauncher launcher;
  const std::string path = dir.Path("missing/out.htm");
  const IoStatus status = GetParam().write(network, path, launcher);
  EXPECT_FALSE(status);
  EXPECT_EQ(status.message, "无法写入文件“" + path + "”：No such file or directory");
  EXPECT_TRUE(launcher.opened.empty());
  EXPECT_TRUE(FolderEntries(dir.Path("")).empty());
}

TEST_P(ExportFailure, FolderInTheTargetsPlaceStaysAndNothingIsLeftBehind) {
  CNetwork network;
  test::BuildSampleNetwork(network);
  test::TempDir dir;
  test::RecordingLauncher launcher;
  const std::string path = dir.Path("out.htm");
  fs::create_directory(path);
  const IoStatus status = GetParam().write(network, path, launcher);
  EXPECT_FALSE(status);
  EXPECT_EQ(status.message, "无法写入文件“" + path + "”：Is a directory");
  EXPECT_TRUE(launcher.opened.empty());
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
}

// The child's verdicts, as exit codes.
enum ChildResult {
  kAsExpected = 0,
  kReportedSuccess = 1,
  kWrongMessage = 2,
  kLaunched = 3,
  kNoLimit = 4,
  kPrivilegesKept = 5,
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

// Writes with writer and tells whether it failed as expected: the reason,
// the file named, nothing opened.
int FailsWith(const test::ExportWriter& writer, CNetwork& network, const std::string& path, int error) {
  test::RecordingLauncher launcher;
  const IoStatus status = writer.write(network, path, launcher);
  if (status) return kReportedSuccess;
  if (status.message != "无法写入文件“" + path + "”：" + std::strerror(error)) return kWrongMessage;
  if (!launcher.opened.empty()) return kLaunched;
  return kAsExpected;
}

// A write that fails on the way: in a child process whose files may not grow
// past 4 KiB, write() fails with EFBIG (SIGXFSZ ignored), as it would with
// ENOSPC on a full disk. The network is large enough that the report fails
// in the middle of the text and the CASS file when its last block is written.
TEST_P(ExportFailure, FailedWriteKeepsTheOldFileAndOpensNothing) {
  constexpr rlim_t kFileSizeLimitBytes = 4096;
  CNetwork network;
  CStation& hub = test::AddLocated(network, "P0", 0, 0, true);
  for (int i = 1; i < 300; ++i) {
    CStation& p = test::AddLocated(network, "P" + std::to_string(i), 100.0 * i, 50.0 * (i % 7), false);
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
  test::BuildSampleNetwork(network);
  test::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path("").c_str(), 0777), 0);  // anyone may create files here
  const std::string path = dir.Write("out.htm", kOldContent);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  EXPECT_EQ(FailsUnprivilegedWith(GetParam(), network, path, EACCES), kAsExpected);
  EXPECT_EQ(ReadBytes(path), kOldContent);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
}

TEST_P(ExportFailure, FolderWithoutWritePermissionIsReported) {
  CNetwork network;
  test::BuildSampleNetwork(network);
  test::TempDir dir;
  ASSERT_EQ(::chmod(dir.Path("").c_str(), 0755), 0);
  const std::string path = dir.Path("out.htm");
  EXPECT_EQ(FailsUnprivilegedWith(GetParam(), network, path, EACCES), kAsExpected);
  EXPECT_TRUE(FolderEntries(dir.Path("")).empty());
}

INSTANTIATE_TEST_SUITE_P(Writers, ExportFailure, testing::ValuesIn(test::kExportWriters),
                         [](const testing::TestParamInfo<test::ExportWriter>& c) {
                           return std::string(c.param.name);
                         });

}  // namespace
}  // namespace varo
