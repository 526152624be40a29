#include "app/dispatcher.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "core/network.h"
#include "export/result_tables.h"
#include "support/test_support.h"

namespace varo {
namespace {

class RecordingLauncher : public Launcher {
 public:
  void Open(const std::string& path) override { opened.push_back(path); }
  std::vector<std::string> opened;
};

std::string TableName(ResultTable table) {
  switch (table) {
    case ResultTable::kAdjusted:
      return "adjusted";
    case ResultTable::kPoint:
      return "point";
    case ResultTable::kDistance:
      return "distance";
    default:
      return "levelling";
  }
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : "|") + part;
  return text;
}

// A window that records every operation the dispatcher asks of it, in order,
// and answers its dialogs from a queue (an empty answer is a cancelled dialog).
class RecordingWindow : public WorkflowWindow {
 public:
  WindowDocument& Document() override { return document; }
  MessageSink& Messages() override { return messages; }
  Launcher& FileLauncher() override { return launcher; }

  void SetItemLook(int item, ItemLook look) override {
    Log("look " + std::to_string(item) + (look == ItemLook::kActive ? " active" : " greyed"));
  }
  void RedrawNavBar() override { Log("redraw"); }
  void CreateTable(ResultTable table, const std::vector<std::string>& headers) override {
    Log("create " + TableName(table) + " " + Joined(headers));
  }
  void FillTable(ResultTable table) override { Log("fill " + TableName(table)); }
  void ShowTables() override { Log("tables"); }
  void ShowPlot() override { Log("plot"); }
  void ShowFileError(const std::string& message) override {
    Log("file error");
    messages.Show(message);
  }
  std::optional<std::string> AskOpenFile() override {
    Log("open dialog");
    return Answer();
  }
  std::optional<std::string> AskSaveFile(const SaveDialogRequest& request) override {
    std::string filters;
    for (const FileFilter& f : request.filters) filters += (filters.empty() ? "" : "|") + f.description + " (" + f.pattern + ")";
    Log("save dialog " + request.defaultName + " " + request.defaultExtension + " " + filters);
    return Answer();
  }

  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  WindowDocument document;
  test::RecordingSink messages;
  RecordingLauncher launcher;
  std::deque<std::string> answers;
  std::vector<std::string> calls;

 private:
  void Log(const std::string& call) { calls.push_back(call); }
  std::optional<std::string> Answer() {
    if (answers.empty()) return std::nullopt;
    std::string path = answers.front();
    answers.pop_front();
    if (path.empty()) return std::nullopt;
    return path;
  }
};

using Calls = std::vector<std::string>;

const std::string kCreatePlanarFirst = "create point " + Joined(kPlanarFirstPointHeaders);
const std::string kCreateLevellingFirst = "create point " + Joined(kLevellingFirstPointHeaders);

// A small planar network: two known points and one new point, with
// redundancy, and a levelling network on the same points.
constexpr const char* kPlanarFile =
    "1.5,2,2\n"
    "K1,1000.000,1000.000\n"
    "K2,1000.000,1500.000\n"
    "K1\nK2,L,0.0000\nP,L,315.0000\nK2,S,500.000\nP,S,707.107\n"
    "K2\nP,L,0.0000\nK1,L,270.0000\nP,S,500.001\n"
    "P\nK1,L,0.0000\nK2,L,315.0001\n";
constexpr const char* kLevellingFile = "K1,10.000\nK1,K2,1.000,1.0\nK2,P,1.000,1.0\nP,K1,-2.003,1.0\n";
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
  std::string File(const std::string& name, const char* content) { return dir.WriteGbk(name, content); }
  void Click(int folder, int item) { OnNavItemClick(window, folder, item); }
  void ClickWith(int folder, int item, const std::string& answer) {
    window.answers.push_back(answer);
    Click(folder, item);
  }

  test::TempDir dir;
  RecordingWindow window;
};

TEST_F(WorkflowTest, PlanarTrackRunsItsStepsInOrder) {
  ClickWith(0, kReadPlanar, File("网一.txt", kPlanarFile));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "look 0 greyed", "look 1 active", "look 7 greyed", "redraw",
                                       kCreatePlanarFirst, "tables", "fill point"}));
  EXPECT_EQ(window.document.planar, TrackState::kRead);
  EXPECT_FALSE(window.document.pcyAllowed);
  EXPECT_EQ(window.document.network.title, "网一");

  Click(0, kApproxCoordinates);
  EXPECT_EQ(window.TakeCalls(),
            (Calls{"look 1 greyed", "look 2 active", "look 6 active", "redraw", "fill point", "tables"}));
  EXPECT_EQ(window.document.planar, TrackState::kApproximated);

  Click(0, kAdjustPlanar);
  EXPECT_EQ(window.TakeCalls(), (Calls{"look 2 greyed", "redraw", "fill point", "tables",
                                       "create adjusted " + Joined(kAdjustedHeaders), "fill adjusted",
                                       "create distance " + Joined(kDistanceHeaders), "fill distance"}));
  EXPECT_EQ(window.document.planar, TrackState::kAdjusted);
  EXPECT_TRUE(window.document.network.planarSummary.adjusted);
  EXPECT_TRUE(window.messages.messages.empty());

  Click(0, kPlot);  // still available after the adjustment
  EXPECT_EQ(window.TakeCalls(), (Calls{"plot"}));
}

TEST_F(WorkflowTest, LevellingTrackRunsItsStepsInOrder) {
  ClickWith(0, kReadLevelling, File("水准.txt", kLevellingFile));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "look 3 greyed", "look 4 active", "look 7 greyed", "redraw",
                                       kCreateLevellingFirst, "tables", "fill point"}));
  EXPECT_EQ(window.document.levelling, TrackState::kRead);
  EXPECT_FALSE(window.document.pcyAllowed);

  Click(0, kApproxHeights);
  EXPECT_EQ(window.TakeCalls(), (Calls{"look 4 greyed", "look 5 active", "redraw", "fill point", "tables"}));
  Click(0, kAdjustLevelling);
  EXPECT_EQ(window.TakeCalls(), (Calls{"look 5 greyed", "redraw", "fill point", "create adjusted " + Joined(kAdjustedHeaders),
                                       "fill adjusted", "create levelling " + Joined(kLevellingHeaders),
                                       "fill levelling", "tables"}));
  EXPECT_EQ(window.document.levelling, TrackState::kAdjusted);
  EXPECT_TRUE(window.document.network.levellingSummary.adjusted);
}

// The adjusted table comes with the first adjusted track and is filled again
// once the second is adjusted; each track's own table comes with it.
TEST_F(WorkflowTest, SecondAdjustedTrackRefillsTheAdjustedTable) {
  ClickWith(0, kReadPlanar, File("p.txt", kPlanarFile));
  ClickWith(0, kReadLevelling, File("h.txt", kLevellingFile));
  for (int item : {kApproxCoordinates, kAdjustPlanar, kApproxHeights}) Click(0, item);
  window.TakeCalls();
  Click(0, kAdjustLevelling);
  EXPECT_EQ(window.TakeCalls(), (Calls{"look 5 greyed", "redraw", "fill point", "create levelling " + Joined(kLevellingHeaders),
                                       "fill levelling", "fill adjusted", "tables"}));
  EXPECT_TRUE(window.messages.messages.empty());
}

TEST_F(WorkflowTest, UnmetPreconditionsDoNothing) {
  for (int item : {int{kApproxCoordinates}, int{kAdjustPlanar}, int{kApproxHeights}, int{kAdjustLevelling}, int{kPlot}, 8, -1})
    Click(0, item);
  for (int item = 0; item < 5; ++item) Click(1, item);
  Click(2, 0);
  EXPECT_TRUE(window.TakeCalls().empty());

  ClickWith(0, kReadPlanar, File("a.txt", kPlanarFile));
  window.TakeCalls();
  for (int item : {kReadPlanar, kAdjustPlanar, kPlot, kReadPingChaYi}) Click(0, item);
  EXPECT_TRUE(window.TakeCalls().empty());
  Click(0, kApproxCoordinates);
  window.TakeCalls();
  Click(0, kApproxCoordinates);  // twice changes nothing
  EXPECT_TRUE(window.TakeCalls().empty());
  EXPECT_EQ(window.document.planar, TrackState::kApproximated);
}

TEST_F(WorkflowTest, FirstReadDecidesTheHeaderForGood) {
  ClickWith(0, kReadLevelling, File("h.txt", kLevellingFile));
  ClickWith(0, kReadPlanar, File("p.txt", kPlanarFile));
  const Calls calls = window.TakeCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), kCreateLevellingFirst), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), kCreatePlanarFirst), 0);
  EXPECT_EQ(window.document.network.title, "p");
}

TEST_F(WorkflowTest, CancelledDialogsAreSilent) {
  ClickWith(0, kReadPlanar, "");
  ClickWith(0, kReadLevelling, "");
  ClickWith(0, kReadPingChaYi, "");
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "open dialog", "open dialog"}));
  EXPECT_EQ(window.document.planar, TrackState::kEmpty);
  EXPECT_TRUE(window.document.pcyAllowed);
}

TEST_F(WorkflowTest, AFileThatCannotBeReadChangesNothing) {
  const std::string missing = dir.Path("没有.txt");
  for (int item : {kReadPlanar, kReadLevelling, kReadPingChaYi}) {
    ClickWith(0, item, missing);
    EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "file error"}));
  }
  ASSERT_EQ(window.messages.messages.size(), 3u);
  EXPECT_NE(window.messages.messages[0].find(missing), std::string::npos);
  EXPECT_NE(window.messages.messages[0].find("No such file or directory"), std::string::npos);
  EXPECT_EQ(window.document.planar, TrackState::kEmpty);
  EXPECT_EQ(window.document.levelling, TrackState::kEmpty);
  EXPECT_TRUE(window.document.pcyAllowed);
  EXPECT_TRUE(window.document.network.title.empty());
  EXPECT_FALSE(window.document.network.HasStations());
}

// A precision line that cannot weight the observations refuses the planar
// file before anything in the window changes; the message names the file.
TEST_F(WorkflowTest, APlanarFileWithUnusablePrecisionChangesNothing) {
  const std::string path = File("零.txt", "0,2,2\nK1,1000,1000\nK1\nP,L,0\n");
  ClickWith(0, kReadPlanar, path);
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog"}));
  EXPECT_EQ(window.messages.messages,
            std::vector<std::string>{path + " 第1行的先验中误差不是大于0的有限数，文件未读入：0,2,2"});
  EXPECT_EQ(window.document.planar, TrackState::kEmpty);
  EXPECT_TRUE(window.document.pcyAllowed);
  EXPECT_TRUE(window.document.network.title.empty());
  EXPECT_FALSE(window.document.network.HasStations());
}

TEST_F(WorkflowTest, PingChaYiWithOneKindLeavesTheDoorOpenForTheOther) {
  ClickWith(0, kReadPingChaYi, File("平面.dat", kPcyPlanar));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "look 0 greyed", "look 1 active", "redraw", kCreatePlanarFirst,
                                       "tables", "fill point"}));
  EXPECT_EQ(window.document.planar, TrackState::kRead);
  EXPECT_TRUE(window.document.pcyAllowed);

  ClickWith(0, kReadPingChaYi, File("高程.dat", kPcyLevelling));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "look 3 greyed", "look 4 active", "look 7 greyed", "redraw",
                                       "tables", "fill point"}));
  EXPECT_EQ(window.document.levelling, TrackState::kRead);
  Click(0, kReadPingChaYi);  // both tracks hold data now
  EXPECT_TRUE(window.TakeCalls().empty());
}

TEST_F(WorkflowTest, PingChaYiWithBothKindsGreysItsItemAtOnce) {
  ClickWith(0, kReadPingChaYi, File("both.dat", kPcyBoth));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "look 0 greyed", "look 1 active", "look 3 greyed", "look 4 active",
                                       "look 7 greyed", "redraw", kCreateLevellingFirst, "tables", "fill point"}));
  EXPECT_EQ(window.document.planar, TrackState::kRead);
  EXPECT_EQ(window.document.levelling, TrackState::kRead);
}

TEST_F(WorkflowTest, PingChaYiRefusedFormatOnlyRunsTheSummary) {
  ClickWith(0, kReadPingChaYi, File("bad.dat", "Format:2\n[STATION]\nA,10,1,2,3\n"));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog", "tables"}));
  EXPECT_EQ(window.messages.messages, (std::vector<std::string>{"对不起,此数据格式暂时无法处理！"}));
  EXPECT_EQ(window.document.planar, TrackState::kEmpty);
}

TEST_F(WorkflowTest, PingChaYiCannotReopenAComputedTrack) {
  ClickWith(0, kReadPingChaYi, File("p.dat", kPcyPlanar));
  Click(0, kApproxCoordinates);
  window.TakeCalls();
  const size_t stations = window.document.network.StationCount();
  ClickWith(0, kReadPingChaYi, File("both.dat", kPcyBoth));
  EXPECT_EQ(window.TakeCalls(), (Calls{"open dialog"}));
  ASSERT_EQ(window.messages.messages.size(), 1u);
  EXPECT_EQ(window.document.planar, TrackState::kApproximated);
  EXPECT_EQ(window.document.levelling, TrackState::kEmpty);
  EXPECT_EQ(window.document.network.title, "p");
  EXPECT_EQ(window.document.network.StationCount(), stations);

  // A file with levelling data only may still come.
  ClickWith(0, kReadPingChaYi, File("h.dat", kPcyLevelling));
  EXPECT_EQ(window.document.levelling, TrackState::kRead);
}

TEST_F(WorkflowTest, ExportsAskForAFileAndWriteIt) {
  ClickWith(0, kReadPlanar, File("导线", kPlanarFile));
  window.TakeCalls();
  // Directly after reading: the exports are there, showing unadjusted values.
  struct Case {
    int item;
    const char* file;
    const char* expectedDialog;
    bool launched;
  } const cases[] = {
      {kWordReport, "r.doc", "save dialog 导线.doc doc Data Files (*.doc)|All Files (*.*)", true},
      {kWebReport, "r.htm", "save dialog 导线.htm htm Data Files (*.htm)|All Files (*.*)", true},
      {kExcelTable, "t.xls", "save dialog 导线.xls xls Data Files (*.xls)|Excel Workbook (*.xlsx)|All Files (*.*)",
       true},
      {kExcelTable, "t.XLSX", "save dialog 导线.xls xls Data Files (*.xls)|Excel Workbook (*.xlsx)|All Files (*.*)",
       true},
      {kCassFile, "c.dat", "save dialog 导线.dat dat Data Files (*.dat)|All Files (*.*)", false},
      {kGraphic, "g.htm", "save dialog 导线.htm htm Data Files (*.htm)|Data Files (*.doc)|All Files (*.*)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    window.launcher.opened.clear();
    ClickWith(1, c.item, dir.Path(c.file));
    EXPECT_EQ(window.TakeCalls(), (Calls{c.expectedDialog}));
    EXPECT_FALSE(test::ReadBytes(dir.Path(c.file)).empty());
    EXPECT_EQ(window.launcher.opened, c.launched ? std::vector<std::string>{dir.Path(c.file)}
                                                 : std::vector<std::string>{});
  }
  // The spreadsheet command writes what the name asks for: a zip under .xlsx.
  EXPECT_EQ(test::ReadBytes(dir.Path("t.XLSX")).substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(test::ReadBytes(dir.Path("t.xls")).substr(0, 4), "\xB5\xE3\xC3\xFB");  // 点名
  EXPECT_EQ(window.document.planar, TrackState::kRead);
}

TEST_F(WorkflowTest, AnExportThatCannotBeWrittenIsReported) {
  ClickWith(0, kReadLevelling, File("h.txt", kLevellingFile));
  window.TakeCalls();
  const std::string target = dir.Path("no-such-folder/out.xls");
  ClickWith(1, kExcelTable, target);
  const Calls calls = window.TakeCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], "file error");
  EXPECT_NE(window.messages.messages.back().find(target), std::string::npos);
  EXPECT_TRUE(window.launcher.opened.empty());
}

// The desktop's save dialog may be given the file the window read, under any
// spelling: the export is refused and the file stays as it was.
TEST_F(WorkflowTest, AnExportNeverReplacesAFileTheWindowRead) {
  const std::string input = File("h.txt", kLevellingFile);
  const std::string bytes = test::ReadBytes(input);
  ClickWith(0, kReadLevelling, input);
  std::filesystem::create_symlink(input, dir.Path("link.xls"));
  for (const std::string& target : {input, dir.Path("./h.txt"), dir.Path("link.xls")}) {
    SCOPED_TRACE(target);
    window.TakeCalls();
    window.messages.messages.clear();
    ClickWith(1, kExcelTable, target);
    const Calls calls = window.TakeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "file error");
    EXPECT_EQ(window.messages.messages,
              std::vector<std::string>{"无法写入文件“" + target + "”：它是本窗口读入的观测文件“" + input + "”"});
    EXPECT_EQ(test::ReadBytes(input), bytes);
    EXPECT_TRUE(window.launcher.opened.empty());
  }
  ClickWith(1, kExcelTable, dir.Path("other.xls"));
  EXPECT_EQ(window.launcher.opened, std::vector<std::string>{dir.Path("other.xls")});
}

// Files given by name (varo-cli, the command line and drops of the desktop
// program) run the reading item without a dialog and say how it went.
TEST_F(WorkflowTest, ReadingAFileByNameTellsHowItWent) {
  struct Case {
    const char* name;
    ObservationKind kind;
    std::string content;  // empty: no such file
    ReadOutcome outcome;
    TrackState planar;
  } const cases[] = {
      {"missing", ObservationKind::kPlanar, "", ReadOutcome::kCannotOpen, TrackState::kEmpty},
      {"precision", ObservationKind::kPlanar, "0,2,2\nK1,1,1\n", ReadOutcome::kRefused, TrackState::kEmpty},
      {"format", ObservationKind::kPingChaYi, "Format:2\n[STATION]\n", ReadOutcome::kRefused, TrackState::kEmpty},
      {"empty", ObservationKind::kPlanar, "1,2,2\n", ReadOutcome::kNoObservations, TrackState::kRead},
      {"planar", ObservationKind::kPlanar, kPlanarFile, ReadOutcome::kRead, TrackState::kRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWindow fresh;
    const std::string path = c.content.empty() ? dir.Path(c.name) : File(c.name, c.content.c_str());
    EXPECT_EQ(ReadObservationFile(fresh, c.kind, path), c.outcome);
    EXPECT_EQ(fresh.document.planar, c.planar);
    EXPECT_EQ(std::count(fresh.calls.begin(), fresh.calls.end(), "open dialog"), 0);
  }

  // A second planar file is not for this window.
  const std::string planar = File("p.txt", kPlanarFile);
  EXPECT_EQ(ReadObservationFile(window, ObservationKind::kPlanar, planar), ReadOutcome::kRead);
  window.TakeCalls();
  EXPECT_EQ(ReadObservationFile(window, ObservationKind::kPlanar, planar), ReadOutcome::kNotReady);
  EXPECT_EQ(ReadObservationFile(window, ObservationKind::kPingChaYi, planar), ReadOutcome::kNotReady);
  EXPECT_TRUE(window.TakeCalls().empty());
}

TEST_F(WorkflowTest, WritingAnOutputByNameNeedsData) {
  EXPECT_FALSE(WriteOutput(window, kCassFile, dir.Path("c.dat")));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("c.dat")));
  ASSERT_EQ(ReadObservationFile(window, ObservationKind::kLevelling, File("h.txt", kLevellingFile)),
            ReadOutcome::kRead);
  window.TakeCalls();
  EXPECT_TRUE(WriteOutput(window, kExcelTable, dir.Path("t.xls")));
  EXPECT_TRUE(window.TakeCalls().empty());  // no dialog
  EXPECT_EQ(window.launcher.opened, std::vector<std::string>{dir.Path("t.xls")});
}

}  // namespace
}  // namespace varo
