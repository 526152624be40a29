/*
 * Drives the navigation dispatcher against a fake window and checks the exact sequence of
 * operations it asks for. Each test writes small input files, queues the answers for the dialogs,
 * clicks items by folder and number, and then compares the recorded calls, the messages and the
 * workflow state. Planar and levelling data follow separate tracks, whose state goes from 0
 * through reading (1) and approximate values (2) to adjustment (3). Since the log is emptied each
 * time it is taken, an expectation covers only what happened since the last one.
 */
#include "core/workflow.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/network.h"
#include "support/test_support.h"

namespace varo {
namespace {

// A window that records every operation the dispatcher asks of it, in order,
// and answers its dialogs from a queue (an empty answer is a cancelled dialog).
class RecordingWindow : public WorkflowWindow {
 public:
  CNetwork& Network() override { return network; }
  WorkflowState& State() override { return state; }
  MessageSink& Messages() override { return messages; }
  Launcher& FileLauncher() override { return launcher; }

  // Item and image go into the log as "image 0→8", so a test sees both which item changed and what
  // it now shows.
  void SetItemImage(int item, int image) override { Log("image " + std::to_string(item) + "→" + std::to_string(image)); }
  void RedrawNavBar() override { Log("redraw"); }
  void SetupPointGrid(int cols, int rows, const std::string& header) override {
    Log("setup " + std::to_string(cols) + "x" + std::to_string(rows) + " " + header);
  }
  void FillPointGrid() override { Log("fill"); }
  void ShowGrids() override { Log("grids"); }
  void ShowResultTables() override { Log("results"); }
  void FillAdjustedTable() override { Log("adjusted"); }
  void ShowPlot() override {
    // The mode flag is set here as well as logged, so the state shows plot mode once the
    // dispatcher has asked for the plot.
    state.m_bPlotMode = true;
    Log("plot");
  }
  void ShowFileError(const std::string& message) override {
    // The call goes into the log and the text into the message list, so "file error" in the log
    // tells this path from a message shown directly through Messages().
    Log("file error");
    messages.Show(message);
  }
  std::optional<std::string> AskOpenFile() override {
    Log("open dialog");
    return Answer();
  }
  std::optional<std::string> AskSaveFile(const SaveDialogRequest& request) override {
    // Default name, extension and filter are all part of the log entry, so one string comparison
    // checks the whole request.
    Log("save dialog " + request.defaultName + " " + request.defaultExtension + " " + request.filter);
    return Answer();
  }

  // Hands over the log and leaves it empty, which is why some tests call it just to discard the
  // steps they are not about.
  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  CNetwork network;
  WorkflowState state;
  test::RecordingSink messages;
  test::RecordingLauncher launcher;
  std::deque<std::string> answers;
  std::vector<std::string> calls;

 private:
  void Log(const std::string& call) { calls.push_back(call); }
  std::optional<std::string> Answer() {
    // A queue that has run out also counts as a cancelled dialog. An unexpected dialog therefore
    // cannot pick a file, but still shows up in the log.
    if (answers.empty()) return std::nullopt;
    std::string path = answers.front();
    answers.pop_front();
    if (path.empty()) return std::nullopt;
    return path;
  }
};

using Calls = std::vector<std::string>;

// Which of these two setups appears in the log tells which header the dispatcher chose for the
// point grid.
const std::string kH1 = std::string("setup 8x1 ") + kPlanarFirstHeader;
const std::string kH2 = std::string("setup 8x1 ") + kLevellingFirstHeader;

// A small planar network: two known points and one new point, with
// redundancy, and a levelling network on the same points.
constexpr const char* kPlanarFile =
    "1.5,2,2\n"
    "K1,1000.000,1000.000\n"
    "K2,1000.000,1500.000\n"
    "K1\nK2,L,0.0000\nP,L,315.0000\nK2,S,500.000\nP,S,707.107\n"
    "K2\nP,L,0.0000\nK1,L,270.0000\nP,S,500.001\n"
    "P\nK1,L,0.0000\nK2,L,315.0001\n";
// K1 has the known height 10. The loop K1, K2, P and back sums to 1.000 + 1.000 - 2.003 = -0.003,
// so the adjustment has a small misclosure to spread.
constexpr const char* kLevellingFile = "K1,10.000\nK1,K2,1.000,1.0\nK2,P,1.000,1.0\nP,K1,-2.003,1.0\n";
// Three inputs for the PingChaYi item: Format 1 fills only the planar track, Format 4 only the
// levelling track, and Format 6 both. P lies 500 from K2 and 707.107, about 500 times the root of
// 2, from K1.
constexpr const char* kPcyPlanar =
    "MO:1.5\nMS:2\nMR:2\nFormat:1\n[STATION]\nK1,10,1000,1000,0\nK2,10,1000,1500,0\n[OBSER]\n"
    "K1,K2,0.0000,500.000\nK1,P,315.0000,707.107\nK2,P,0.0000,500.001\nK2,K1,270.0000\nP,K1,0.0000\nP,K2,315.0001\n";
constexpr const char* kPcyLevelling =
    "Format:4\n[STATION]\nK1,01,0,0,10.000\n[OBSER]\nK1,K2,,1.0,1.000\nK2,P,,1.0,1.000\nP,K1,,1.0,-2.003\n";
constexpr const char* kPcyBoth =
    "MO:1.5\nMS:2\nMR:2\nFormat:6\n[STATION]\nK1,11,1000,1000,10\nK2,10,1000,1500,0\n[OBSER]\n"
    "K1,K2,0.0000,500.000,1.000\nK1,P,315.0000,707.107,2.003\nK2,P,0.0000,500.001,1.000\n";

class WorkflowTest : public testing::Test {
 protected:
  // Returns the path of the written file, ready to be queued as a dialog answer.
  std::string File(const std::string& name, const char* content) { return dir.WriteGbk(name, content); }
  void Click(int folder, int item) { OnNavItemClick(window, folder, item); }
  void ClickWith(int folder, int item, const std::string& answer) {
    // The answer has to be queued before the click, because the dispatcher asks its dialog while
    // the click is being handled.
    window.answers.push_back(answer);
    Click(folder, item);
  }

  test::TempDir dir;
  RecordingWindow window;
};

TEST_F(WorkflowTest, PlanarTrackRunsItsStepsInOrder) {
  // In the expected calls an item that is open shows the image with its own number, and a closed
  // one that number plus 8. Reading planar data thus closes item 0 (0→8), opens item 1 (1→1) and
  // closes item 7 (7→15).
  ClickWith(0, kReadPlanar, File("网一.txt", kPlanarFile));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "image 0→8", "image 1→1", "image 7→15", "redraw", kH1, "grids",
                                       "fill"}));
  EXPECT_EQ(window.state.m_nXYState, 1);
  // Reading a plain planar file shuts the PingChaYi item, which the log shows as image 7→15.
  EXPECT_FALSE(window.state.m_bPcyAllowed);
  // The title is the file's name without folder and extension; the exports later offer it as their
  // default name.
  EXPECT_EQ(window.state.m_strTitle, "网一");

  // Approximate coordinates open two items at once, the adjustment (2→2) and item 6 (6→6).
  Click(0, kApproxCoordinates);
  EXPECT_EQ(window.TakeCalls(), (Calls{"image 1→9", "image 2→2", "image 6→6", "redraw", "fill", "grids"}));
  EXPECT_EQ(window.state.m_nXYState, 2);

  Click(0, kAdjustPlanar);
  EXPECT_EQ(window.TakeCalls(), (Calls{"image 2→10", "redraw", "fill", "grids", "results", "adjusted"}));
  EXPECT_EQ(window.state.m_nXYState, 3);
  EXPECT_TRUE(window.network.planarSummary.adjusted);
  EXPECT_TRUE(window.messages.messages.empty());

  Click(0, kPlot);  // still available after the adjustment
  EXPECT_EQ(window.TakeCalls(), (Calls{"plot"}));
}

TEST_F(WorkflowTest, LevellingTrackRunsItsStepsInOrder) {
  ClickWith(0, kReadLevelling, File("水准.txt", kLevellingFile));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "image 3→11", "image 4→4", "image 7→15", "redraw", kH2, "grids",
                                       "fill"}));
  EXPECT_EQ(window.state.m_nHState, 1);
  EXPECT_FALSE(window.state.m_bPcyAllowed);

  // Unlike its planar counterpart, this step leaves item 6 alone: only images 4 and 5 change.
  Click(0, kApproxHeights);
  EXPECT_EQ(window.TakeCalls(), (Calls{"image 4→12", "image 5→5", "redraw", "fill", "grids"}));
  Click(0, kAdjustLevelling);
  // The order differs from the planar adjustment: here the grids are shown last, after the result
  // tables, while there they come before them.
  EXPECT_EQ(window.TakeCalls(), (Calls{"image 5→13", "redraw", "fill", "results", "adjusted", "grids"}));
  EXPECT_EQ(window.state.m_nHState, 3);
  EXPECT_TRUE(window.network.levellingSummary.adjusted);
}

TEST_F(WorkflowTest, UnmetPreconditionsDoNothing) {
  // The braces around the enumerators turn them into int, since the loop needs one element type
  // for the whole list. The values 8 and -1 lie just outside the item numbers 0 to 7.
  for (int item : {int{kApproxCoordinates}, int{kAdjustPlanar}, int{kApproxHeights}, int{kAdjustLevelling}, int{kPlot}, 8, -1})
    Click(0, item);
  // Folder 1 holds the exports, which must not even open a dialog while no data has been read.
  for (int item = 0; item < 5; ++item) Click(1, item);
  Click(2, 0);
  EXPECT_TRUE(window.TakeCalls().empty());

  ClickWith(0, kReadPlanar, File("a.txt", kPlanarFile));
  window.TakeCalls();
  // With the planar file read, reading it again, adjusting without approximate coordinates,
  // plotting and the PingChaYi item are all closed. No answer is queued, but a dialog would still
  // be logged.
  for (int item : {kReadPlanar, kAdjustPlanar, kPlot, kReadPingChaYi}) Click(0, item);
  EXPECT_TRUE(window.TakeCalls().empty());
  Click(0, kApproxCoordinates);
  window.TakeCalls();
  Click(0, kApproxCoordinates);  // twice changes nothing
  EXPECT_TRUE(window.TakeCalls().empty());
  EXPECT_EQ(window.state.m_nXYState, 2);
}

TEST_F(WorkflowTest, FirstReadDecidesTheHeaderForGood) {
  // Levelling comes first, so its header is set up and the planar read that follows must not set
  // up the other one.
  ClickWith(0, kReadLevelling, File("h.txt", kLevellingFile));
  ClickWith(0, kReadPlanar, File("p.txt", kPlanarFile));
  // The log is taken once, after both reads, so the counts below cover the two together.
  const Calls calls = window.TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), kH2), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), kH1), 0);
  // The header stays with the first file, but the title follows the latest one.
  EXPECT_EQ(window.state.m_strTitle, "p");
}

TEST_F(WorkflowTest, CancelledDialogsAreSilent) {
  ClickWith(0, kReadPlanar, "");
  ClickWith(0, kReadLevelling, "");
  ClickWith(0, kReadPingChaYi, "");
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "open dialog", "open dialog"}));
  // A cancelled dialog leaves the state at 0 and the PingChaYi item allowed, which is why the
  // three reads can follow one another here.
  EXPECT_EQ(window.state.m_nXYState, 0);
  EXPECT_TRUE(window.state.m_bPcyAllowed);
}

TEST_F(WorkflowTest, AFileThatCannotBeReadChangesNothing) {
  const std::string missing = dir.Path("没有.txt");
  for (int item : {kReadPlanar, kReadLevelling, kReadPingChaYi}) {
    ClickWith(0, item, missing);
    // For PingChaYi, too, the failure comes before any grid is touched; compare the refused format
    // further down, where "grids" and "redraw" are still logged.
    EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "file error"}));
  }
  // Taking the calls does not clear the messages, so one from each of the three items has gathered
  // here.
  ASSERT_EQ(window.messages.messages.size(), 3u);
  EXPECT_NE(window.messages.messages[0].find(missing), std::string::npos);
  EXPECT_NE(window.messages.messages[0].find("No such file or directory"), std::string::npos);
  EXPECT_EQ(window.state.m_nXYState, 0);
  EXPECT_EQ(window.state.m_nHState, 0);
  EXPECT_TRUE(window.state.m_bPcyAllowed);
  EXPECT_TRUE(window.state.m_strTitle.empty());
  EXPECT_FALSE(window.network.HasStations());
}

// A precision line that cannot weight the observations refuses the planar
// file before anything in the window changes; the message names the file.
TEST_F(WorkflowTest, APlanarFileWithUnusablePrecisionChangesNothing) {
  const std::string path = File("零.txt", "0,2,2\nK1,1000,1000\nK1\nP,L,0\n");
  ClickWith(0, kReadPlanar, path);
  // There is no "file error" in the log: the file could be read, so the refusal arrives as an
  // ordinary message with the path, the line number and the line itself.
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog"}));
  EXPECT_EQ(window.messages.messages,
            std::vector<std::string>{path + " 第1行的先验中误差不是大于0的有限数，文件未读入：0,2,2"});
  EXPECT_EQ(window.state.m_nXYState, 0);
  EXPECT_TRUE(window.state.m_bPcyAllowed);
  EXPECT_TRUE(window.state.m_strTitle.empty());
  EXPECT_FALSE(window.network.HasStations());
}

TEST_F(WorkflowTest, PingChaYiWithOneKindLeavesTheDoorOpenForTheOther) {
  ClickWith(0, kReadPingChaYi, File("平面.dat", kPcyPlanar));
  // Here the grids are shown and the bar is redrawn before the images change. Image 7 is missing
  // from the list because the item stays open for levelling data.
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "grids", "redraw", "image 0→8", "image 1→1", "redraw", kH1,
                                       "fill"}));
  EXPECT_EQ(window.state.m_nXYState, 1);
  EXPECT_TRUE(window.state.m_bPcyAllowed);

  ClickWith(0, kReadPingChaYi, File("高程.dat", kPcyLevelling));
  // The second file sets up the point grid again, now with the levelling header, unlike the plain
  // readers, where the first read decides. Only now, with both tracks filled, does item 7 close
  // (7→15).
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "grids", "redraw", "image 3→11", "image 4→4", "redraw", kH2,
                                       "fill", "image 7→15"}));
  EXPECT_EQ(window.state.m_nHState, 1);
  Click(0, kReadPingChaYi);  // both tracks hold data now
  EXPECT_TRUE(window.TakeCalls().empty());
}

TEST_F(WorkflowTest, PingChaYiWithBothKindsGreysItsItemAtOnce) {
  ClickWith(0, kReadPingChaYi, File("both.dat", kPcyBoth));
  // With both kinds in one file the levelling header is the one used, and the grid is set up only
  // once.
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "grids", "redraw", "image 0→8", "image 3→11", "image 1→1",
                                       "image 4→4", "redraw", kH2, "fill", "image 7→15"}));
  EXPECT_EQ(window.state.m_nXYState, 1);
  EXPECT_EQ(window.state.m_nHState, 1);
}

TEST_F(WorkflowTest, PingChaYiRefusedFormatOnlyRunsTheSummary) {
  ClickWith(0, kReadPingChaYi, File("bad.dat", "Format:2\n[STATION]\nA,10,1,2,3\n"));
  // The grids are shown and the bar redrawn even though nothing was loaded; no image changes and
  // the state stays at 0.
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "grids", "redraw"}));
  EXPECT_EQ(window.messages.messages, (std::vector<std::string>{"对不起,此数据格式暂时无法处理！"}));
  EXPECT_EQ(window.state.m_nXYState, 0);
}

TEST_F(WorkflowTest, PingChaYiCannotReopenAComputedTrack) {
  ClickWith(0, kReadPingChaYi, File("p.dat", kPcyPlanar));
  Click(0, kApproxCoordinates);
  window.TakeCalls();
  // The station count is taken before the second file, to show that a refusal adds nothing to the
  // network.
  const size_t stations = window.network.StationCount();
  ClickWith(0, kReadPingChaYi, File("both.dat", kPcyBoth));
  // The planar track is already at state 2, so the whole file is refused: its levelling half is
  // not loaded either, and the title stays "p".
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog"}));
  ASSERT_EQ(window.messages.messages.size(), 1u);
  EXPECT_EQ(window.state.m_nXYState, 2);
  EXPECT_EQ(window.state.m_nHState, 0);
  EXPECT_EQ(window.state.m_strTitle, "p");
  EXPECT_EQ(window.network.StationCount(), stations);

  // A file with levelling data only may still come.
  ClickWith(0, kReadPingChaYi, File("h.dat", kPcyLevelling));
  // The refusal above has not closed the item: the planar track is computed, but the levelling
  // track is still empty and takes this file.
  EXPECT_EQ(window.state.m_nHState, 1);
}

TEST_F(WorkflowTest, ExportsAskForAFileAndWriteIt) {
  // The input has no extension, so its whole name becomes the title and each dialog proposes it
  // with the export's own extension.
  ClickWith(0, kReadPlanar, File("导线", kPlanarFile));
  window.TakeCalls();
  // Directly after reading: the exports are there, showing unadjusted values.
  struct Case {
    int item;
    const char* file;
    const char* expectedDialog;
    // Whether the written file is handed to the launcher afterwards. Of the exports here only the
    // CASS file is not opened.
    bool launched;
  } const cases[] = {
      {kWordReport, "r.doc", "save dialog 导线.doc doc Data Files (*.doc)|*.doc|All Files (*.*)|*.*||", true},
      {kWebReport, "r.htm", "save dialog 导线.htm htm Data Files (*.htm)|*.htm|All Files (*.*)|*.*||", true},
      {kExcelTable, "t.xls",
       "save dialog 导线.xls xls Data Files (*.xls)|*.xls|Excel Workbook (*.xlsx)|*.xlsx|All Files (*.*)|*.*||",
       true},
      {kExcelTable, "t.XLSX",
       "save dialog 导线.xls xls Data Files (*.xls)|*.xls|Excel Workbook (*.xlsx)|*.xlsx|All Files (*.*)|*.*||",
       true},
      {kCassFile, "c.dat", "save dialog 导线.dat dat Data Files (*.dat)|*.dat|All Files (*.*)|*.*||", false},
      {kGraphic, "g.htm",
       "save dialog 导线.htm htm Data Files (*.htm)|*.htm|Data Files (*.doc)|*.doc|All Files (*.*)|*.*||", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The launcher keeps adding to its list, so it is emptied for each case to compare that case's
    // launch alone.
    window.launcher.opened.clear();
    ClickWith(1, c.item, dir.Path(c.file));
    // The dialog is the only call logged: an export neither redraws anything nor touches the
    // images.
    EXPECT_EQ(window.TakeCalls(), (Calls{c.expectedDialog}));
    EXPECT_FALSE(test::ReadBytes(dir.Path(c.file)).empty());
    EXPECT_EQ(window.launcher.opened, c.launched ? std::vector<std::string>{dir.Path(c.file)}
                                                 : std::vector<std::string>{});
  }
  // The spreadsheet command writes what the name asks for: a zip under .xlsx.
  EXPECT_EQ(test::ReadBytes(dir.Path("t.XLSX")).substr(0, 4), "PK\x03\x04");
  // Under .xls the content is plain text in GBK, starting with the first column's heading. The zip
  // above came from an upper-case .XLSX, so the choice of format ignores the case of the
  // extension.
  EXPECT_EQ(test::ReadBytes(dir.Path("t.xls")).substr(0, 4), "\xB5\xE3\xC3\xFB");  // 点名
  EXPECT_EQ(window.state.m_nXYState, 1);
}

TEST_F(WorkflowTest, AnExportThatCannotBeWrittenIsReported) {
  ClickWith(0, kReadLevelling, File("h.txt", kLevellingFile));
  window.TakeCalls();
  // The parent folder does not exist, so the file cannot be created there.
  const std::string target = dir.Path("no-such-folder/out.xls");
  ClickWith(1, kExcelTable, target);
  const Calls calls = window.TakeCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], "file error");
  EXPECT_NE(window.messages.messages.back().find(target), std::string::npos);
  // The launcher must not be given a file that was never written.
  EXPECT_TRUE(window.launcher.opened.empty());
}

// The desktop's save dialog may be given the file the window read, under any
// spelling: the export is refused and the file stays as it was.
TEST_F(WorkflowTest, AnExportNeverReplacesAFileTheWindowRead) {
  const std::string input = File("h.txt", kLevellingFile);
  const std::string bytes = test::ReadBytes(input);
  ClickWith(0, kReadLevelling, input);
  // The link has another name and the extension of an export, yet writing through it would
  // overwrite the input.
  std::filesystem::create_symlink(input, dir.Path("link.xls"));
  // The same file under three spellings: the path as read, one with an extra "./", and the link.
  // Comparing the path text would catch only the first.
  for (const std::string& target : {input, dir.Path("./h.txt"), dir.Path("link.xls")}) {
    SCOPED_TRACE(target);
    window.TakeCalls();
    window.messages.messages.clear();
    ClickWith(1, kExcelTable, target);
    const Calls calls = window.TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "file error");
    // The message quotes the target as the user spelled it, followed by the input as it was read,
    // so the two can be matched even when they look different.
    EXPECT_EQ(window.messages.messages,
              std::vector<std::string>{"无法写入文件“" + target + "”：它是本窗口读入的观测文件“" + input + "”"});
    EXPECT_EQ(test::ReadBytes(input), bytes);
    EXPECT_TRUE(window.launcher.opened.empty());
  }
  // A different name in the same folder is accepted, so the refusals depend on the file itself and
  // leave no lasting block behind.
  ClickWith(1, kExcelTable, dir.Path("other.xls"));
  EXPECT_EQ(window.launcher.opened, std::vector<std::string>{dir.Path("other.xls")});
}

}  // namespace
}  // namespace varo
