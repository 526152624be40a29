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

TEST(ExportFile, TextReachesTheDiskWhileItIsProduced) {
  test::TempDir dir;
  const std::string path = dir.Path("big.htm");
  const std::string piece(1000, 'v');
  ExportFile file(path);
  for (int i = 0; i < 200; ++i) file.Put(piece);

  // Before the end, the text so far is already in a temporary file beside
  // the target, and the target does not exist yet.
  const std::vector<std::string> entries = FolderEntries(dir.Path(""));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0], "big.htm");
  EXPECT_GE(fs::file_size(dir.Path(entries[0])), 64u * 1024u);

  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(fs::file_size(path), 200u * 1000u);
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
enum ChildResult { kAsExpected = 0, kReportedSuccess = 1, kWrongMessage = 2, kLaunched = 3, kNoLimit = 4 };

// A write that fails on the way: in a child process whose files may not grow
// past 4 KiB, write() fails with EFBIG (SIGXFSZ ignored), as it would with
// ENOSPC on a full disk. The network is large enough that the report fails
// in the middle of the text and the CASS file when its last block is written.
TEST_P(ExportFailure, FailedWriteKeepsTheOldFileAndOpensNothing) {
  constexpr rlim_t kFileSizeLimitBytes = 4096;
  CNetwork network;
  for (int i = 0; i < 300; ++i)
    test::AddLocated(network, "P" + std::to_string(i), 100.0 * i, 50.0 * (i % 7), i == 0);
  for (int i = 1; i < 300; ++i) network.FindStation("P0")->SetPlanarObservation(1.0, 0.0, network.FindStation("P" + std::to_string(i)));
  test::TempDir dir;
  const std::string path = dir.Write("out.htm", kOldContent);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kFileSizeLimitBytes, kFileSizeLimitBytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kNoLimit);
    test::RecordingLauncher launcher;
    const IoStatus status = GetParam().write(network, path, launcher);
    if (status) ::_exit(kReportedSuccess);
    if (status.message != "无法写入文件“" + path + "”：" + std::strerror(EFBIG)) ::_exit(kWrongMessage);
    if (!launcher.opened.empty()) ::_exit(kLaunched);
    ::_exit(kAsExpected);
  }
  int waitStatus = 0;
  ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
  ASSERT_TRUE(WIFEXITED(waitStatus)) << "child ended by signal " << WTERMSIG(waitStatus);
  EXPECT_EQ(WEXITSTATUS(waitStatus), kAsExpected);
  EXPECT_EQ(ReadBytes(path), kOldContent);
  EXPECT_EQ(FolderEntries(dir.Path("")), std::vector<std::string>{"out.htm"});
}

INSTANTIATE_TEST_SUITE_P(Writers, ExportFailure, testing::ValuesIn(test::kExportWriters),
                         [](const testing::TestParamInfo<test::ExportWriter>& c) {
                           return std::string(c.param.name);
                         });

}  // namespace
}  // namespace varo
