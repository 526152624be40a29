// SPDX-License-Identifier: Apache-2.0
#pragma once
// A window without a screen: varo-cli gives it its files by name, its
// messages go to stderr, and its one table, the rough table, is built once,
// when varo-cli prints it.
#include <optional>
#include <string>
#include <vector>

#include "app/launcher.h"
#include "app/registry.h"
#include "app/workflow_window.h"
#include "cli/progress_line.h"
#include "core/message_sink.h"
#include "export/result_tables.h"

namespace varo::cli {

// "varo: <text>" on stderr, one line per message.
class StderrSink : public MessageSink {
 public:
  explicit StderrSink(ProgressLine& progress) : progress_(progress) {}
  void Show(const std::string& text) override;

 private:
  ProgressLine& progress_;
};

// Opens written files with xdg-open when asked to, otherwise nothing.
class DesktopLauncher : public Launcher {
 public:
  explicit DesktopLauncher(bool enabled) : enabled_(enabled) {}
  void Open(const std::string& path) override;

 private:
  bool enabled_;
};

class HeadlessWindow : public WorkflowWindow {
 public:
  explicit HeadlessWindow(bool launchExports, const Registry& commands = DefaultRegistry())
      : commands_(commands), messages_(progress_), launcher_(launchExports) {}

  ProgressLine& Progress() { return progress_; }
  const std::vector<std::string>& PointHeaders() const { return pointHeaders_; }
  const WindowDocument& Document() const { return document_; }

  WindowDocument& Document() override { return document_; }
  MessageSink& Messages() override { return messages_; }
  Launcher& FileLauncher() override { return launcher_; }
  const Registry& Commands() const override { return commands_; }
  void SetItemLook(int, ItemLook) override {}
  void RedrawNavBar() override {}
  void CreateTable(ResultTable table, const std::vector<std::string>& headers) override;
  void FillTable(ResultTable) override {}
  void ShowTables() override {}
  void ShowPlot() override {}
  // varo-cli names every file; nothing asks for one.
  std::optional<std::string> AskOpenFile() override { return std::nullopt; }
  std::optional<std::string> AskSaveFile(const SaveDialogRequest&) override { return std::nullopt; }

 private:
  const Registry& commands_;
  WindowDocument document_;
  ProgressLine progress_;
  StderrSink messages_;
  DesktopLauncher launcher_;
  std::vector<std::string> pointHeaders_;
};

}  // namespace varo::cli
