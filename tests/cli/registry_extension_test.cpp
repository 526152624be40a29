// SPDX-License-Identifier: Apache-2.0
// One export more, registered here and nowhere else: the navigation bar
// shows it after Varo's own items, a click on it writes its file through the
// save dialog, and varo-cli takes its option and writes its file.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_works.h"
#include "app/dispatcher.h"
#include "app/navigation.h"
#include "app/registry.h"
#include "cli/cli_options.h"
#include "cli/run.h"
#include "core/feedback.h"
#include "core/network.h"
#include "support/test_support.h"

namespace varo {
namespace {

constexpr const char* kLevellingFile = "K1,10.000\nK1,K2,1.000,1.0\nK2,P,1.000,1.0\nP,K1,-2.003,1.0\n";

// The toy writes the title of the network it is given, on one line.
Outcome WriteToy(const AdjustedNetwork& adjusted, const std::string& path, const Feedback&) {
  std::ofstream out(path, std::ios::binary);
  out << "toy " << adjusted.Network().title << "\r\n";
  out.close();
  if (!out) return Outcome::CannotWrite(path, "the toy could not write it");
  return Outcome::Success();
}

// Varo's commands and the toy export, in the output folder.
Registry WithToy() {
  Registry registry = DefaultRegistry();
  registry.Add(ExportCommand("toy", DefaultRegistry().Folders().at(kOutputFolder).id, "玩具输出", "toy",
                             {.extension = "toy",
                              .filters = {{"Toy Files", "*.toy"}},
                              .opened = false,
                              .writer = NetworkWriter(WriteToy),
                              .cliOptions = {{.name = "--toy", .usage = "[--toy FILE]"}}}));
  return registry;
}

std::string ToyText(const std::string& title) { return "toy " + title + "\r\n"; }

// A window over the registry given, whose dialogs are answered from a queue.
class ToyWindow : public WorkflowWindow {
 public:
  explicit ToyWindow(const Registry& registry) : registry_(registry) {}
  WindowDocument& Document() override { return document; }
  MessageSink& Messages() override { return messages; }
  Launcher& FileLauncher() override { return launcher_; }
  const Registry& Commands() const override { return registry_; }
  void SetItemLook(int, ItemLook) override {}
  void RedrawNavBar() override {}
  void CreateTable(ResultTable, const std::vector<std::string>&) override {}
  void FillTable(ResultTable) override {}
  void ShowTables() override {}
  void ShowPlot() override {}
  std::optional<std::string> AskOpenFile() override { return std::nullopt; }
  std::optional<std::string> AskSaveFile(const SaveDialogRequest& request) override {
    requests.push_back(request);
    if (answers.empty()) return std::nullopt;
    const std::string answer = answers.front();
    answers.pop_front();
    return answer;
  }

  WindowDocument document;
  test::RecordingSink messages;
  std::deque<std::string> answers;
  std::vector<SaveDialogRequest> requests;

 private:
  class NoLauncher : public Launcher {
   public:
    void Open(const std::string&) override {}
  };
  const Registry& registry_;
  NoLauncher launcher_;
};

TEST(RegistryExtensionTest, TheNavigationBarShowsTheToyAfterVarosItems) {
  const Registry registry = WithToy();
  const NavigationModel model(registry);
  const auto position = model.PositionOf("toy");
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->folder, kOutputFolder);
  EXPECT_EQ(model.FolderText(position->folder), "成果输出");
  EXPECT_EQ(position->item, kOutputItemCount);
  EXPECT_EQ(model.ItemCount(kOutputFolder), kOutputItemCount + 1);
  EXPECT_EQ(model.At(kOutputFolder, position->item)->text, "玩具输出");
  // Varo's own items stay where they were.
  const NavigationModel varos(DefaultRegistry());
  for (int folder = 0; folder < varos.FolderCount(); ++folder)
    for (int item = 0; item < varos.ItemCount(folder); ++item)
      EXPECT_EQ(model.At(folder, item)->id, varos.At(folder, item)->id) << folder << "," << item;
}

TEST(RegistryExtensionTest, AClickOnTheToyWritesItsFile) {
  const Registry registry = WithToy();
  test::TempDir dir;
  ToyWindow window(registry);
  const int toy = NavigationModel(registry).PositionOf("toy")->item;
  EXPECT_EQ(OnNavItemClick(window, kOutputFolder, toy).ending, Ending::kNotReady);  // nothing read yet
  EXPECT_TRUE(window.requests.empty());

  ASSERT_TRUE(ReadObservationFile(window, ObservationKind::kLevelling, dir.WriteGbk("水准.txt", kLevellingFile)));
  window.answers.push_back(dir.Path("out.toy"));
  EXPECT_TRUE(OnNavItemClick(window, kOutputFolder, toy).Done());
  ASSERT_EQ(window.requests.size(), 1u);
  EXPECT_EQ(window.requests[0].defaultName, "水准.toy");
  EXPECT_EQ(window.requests[0].defaultExtension, "toy");
  EXPECT_EQ(test::ReadBytes(dir.Path("out.toy")), ToyText("水准"));
  // By name, as varo-cli writes it.
  EXPECT_TRUE(WriteOutput(window, "toy", dir.Path("named.toy")).Done());
  EXPECT_EQ(test::ReadBytes(dir.Path("named.toy")), ToyText("水准"));
  EXPECT_TRUE(window.messages.messages.empty());
}

TEST(RegistryExtensionTest, VaroCliTakesTheToysOptionAndWritesItsFile) {
  const Registry registry = WithToy();
  test::TempDir dir;
  const std::string input = dir.WriteGbk("水准.txt", kLevellingFile);
  const std::string target = dir.Path("out.toy");
  const std::vector<std::string> args = {"--levelling", input, "--toy", target};

  std::string error;
  EXPECT_FALSE(cli::ParseOptions(args, error).has_value());  // Varo's own registry has no such option
  EXPECT_EQ(error, "unknown argument: --toy");
  EXPECT_EQ(cli::Usage().find("--toy"), std::string::npos);

  const std::optional<cli::Options> options = cli::ParseOptions(args, error, registry);
  ASSERT_TRUE(options.has_value()) << error;
  ASSERT_NE(options->ExportFileOf("--toy"), nullptr);
  EXPECT_EQ(*options->ExportFileOf("--toy"), target);
  EXPECT_TRUE(cli::ExportsSpareInputs(*options, error, registry)) << error;
  EXPECT_NE(cli::Usage(registry).find("                [--toy FILE]\n       varo-cli --help"), std::string::npos);

  std::ostringstream printed;
  EXPECT_EQ(cli::Run(*options, registry, printed), cli::kExitOk);
  EXPECT_EQ(test::ReadBytes(target), ToyText("水准"));
  EXPECT_NE(printed.str().find("水准网平差: m0 = "), std::string::npos);

  // The toy never replaces an observation file.
  const auto overInput = cli::ParseOptions({"--levelling", input, "--toy", input}, error, registry);
  ASSERT_TRUE(overInput.has_value()) << error;
  EXPECT_FALSE(cli::ExportsSpareInputs(*overInput, error, registry));
  EXPECT_EQ(error, "--toy " + input + " is the observation file " + input + ": the export would replace it");
  // An option without a file is a usage error, as for every export.
  EXPECT_FALSE(cli::ParseOptions({"--levelling", input, "--toy"}, error, registry).has_value());
  EXPECT_EQ(error, "--toy needs a value");
}

}  // namespace
}  // namespace varo
