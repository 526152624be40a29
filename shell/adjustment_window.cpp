#include "shell/adjustment_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <new>

#include "core/result_tables.h"
#include "core/workflow.h"
#include "shell/artwork.h"
#include "shell/gui_thread.h"
#include "shell/interaction.h"
#include "shell/navigation_bar.h"
#include "shell/results_view.h"
#include "shell/step_runner.h"

namespace varo::shell {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QStringList HeaderParts(const std::string& header) {
  // At most 14 parts; the text after the last comma is the last part.
  QStringList parts = Q(header).split(',');
  while (parts.size() > 14) parts.removeLast();
  return parts;
}

QStringList Headers(const std::vector<std::string>& headers) {
  QStringList list;
  for (const std::string& h : headers) list << Q(h);
  return list;
}

struct NavigationItem {
  int folder;
  int requestedPosition;
  const char* text;
  int image;
};

// Folder 1's items are added with the positions 1, 2, 4, 3, 5; each lands at
// the end, which gives the positions 0 to 4 in this order.
constexpr NavigationItem kNavigationItems[] = {
    {0, 0, "平面读入", 0},     {0, 1, "近似坐标", 9},   {0, 2, "平面解算", 10},     {0, 3, "高程读入", 3},
    {0, 4, "近似高程", 12},    {0, 5, "高程解算", 13},  {0, 6, "平面展绘", 14},     {0, 7, "读平差易数据", 7},
    {1, 1, "WORD输出", 19},    {1, 2, "网页输出", 20},  {1, 4, "EXCEL输出", 21},    {1, 3, "CASS坐标文件", 18},
    {1, 5, "图形输出", 17},
};

struct ToolButton {
  ToolPicture picture;
  const char* caption;
  const char* prompt;  // tooltip and status-bar prompt; empty: none
  int outputItem;      // the output item it runs, or -1
};

constexpr ToolButton kToolButtons[] = {
    {ToolPicture::kGrid, "表格", "显示网格", -1},
    {ToolPicture::kGraph, "图形", "显示图形", -1},
    {ToolPicture::kZoomIn, "放大", "", -1},
    {ToolPicture::kZoomOut, "缩小", "", -1},
    {ToolPicture::kZoomReset, "还原", "", -1},
    {ToolPicture::kCalculator, "计算", "打开计算器", -1},
    {ToolPicture::kNotebook, "编辑", "打开记事本", -1},
    {ToolPicture::kWordLogo, "输出", "", kWordReport},
    {ToolPicture::kWebLogo, "输出", "", kWebReport},
    {ToolPicture::kSpreadsheetLogo, "输出", "", kExcelTable},
    {ToolPicture::kCass, "输出", "", kCassFile},
    {ToolPicture::kDrawing, "输出", "", -1},
    {ToolPicture::kGlobe, "成图", "", kGraphic},
};

}  // namespace

AdjustmentWindow::AdjustmentWindow(Interaction& interaction, StepRunner& runner, QWidget* parent)
    : QWidget(parent),
      interaction_(interaction),
      runner_(runner),
      tools_(new QToolBar(this)),
      splitter_(new QSplitter(Qt::Horizontal, this)),
      navBar_(new NavigationBar(splitter_)),
      results_(new ResultsView(splitter_)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools_);
  layout->addWidget(splitter_, 1);
  BuildToolBar();
  BuildNavigationBar();
  splitter_->addWidget(navBar_);
  splitter_->addWidget(results_);
  splitter_->setCollapsible(0, true);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({120, 600});
  results_->setFocus();
}

AdjustmentWindow::~AdjustmentWindow() = default;

void AdjustmentWindow::BuildToolBar() {
  tools_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  tools_->setIconSize(QSize(24, 23));
  bool first = true;
  for (const ToolButton& button : kToolButtons) {
    if (!first) tools_->addSeparator();
    first = false;
    QAction* action = tools_->addAction(ToolIcon(button.picture), button.caption);
    action->setToolTip(button.prompt[0] ? QString(button.prompt) : QString(button.caption));
    action->setStatusTip(button.prompt);
    if (button.picture == ToolPicture::kGrid) {
      connect(action, &QAction::triggered, this, [this] { ShowGrids(); });
    } else if (button.outputItem >= 0) {
      const int item = button.outputItem;
      connect(action, &QAction::triggered, this, [this, item] { Click(kOutputFolder, item); });
    }
    // The plot, zoom, calculator and editor commands come with the plot.
  }
}

void AdjustmentWindow::BuildNavigationBar() {
  navBar_->AddFolder("平差计算");
  navBar_->AddFolder("成果输出");
  for (const NavigationItem& item : kNavigationItems)
    navBar_->InsertItem(item.folder, item.requestedPosition, item.text, item.image);
  navBar_->SelectFolder(kComputationFolder);
  connect(navBar_, &NavigationBar::ItemClicked, this, &AdjustmentWindow::Click);
}

void AdjustmentWindow::Click(int folder, int item) {
  if (folder < 0 || folder >= navBar_->FolderCount() || item < 0 || item >= navBar_->ItemCount(folder)) return;
  bool outOfMemory = false;
  runner_.Run(navBar_->ItemText(folder, item), [this, folder, item, &outOfMemory] {
    try {
      OnNavItemClick(*this, folder, item);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  });
  if (outOfMemory) interaction_.ShowError(this, "内存不足：" + navBar_->ItemText(folder, item));
}

bool AdjustmentWindow::ReadFile(FileKind kind, const QString& path) {
  // The reading items change the icons of the selected folder.
  navBar_->SelectFolder(kComputationFolder);
  const WorkflowState before = state_;
  pendingOpen_ = path.toStdString();
  Click(kComputationFolder, ReadItemFor(kind));
  const bool answered = !pendingOpen_;
  pendingOpen_.reset();
  return answered && (state_.m_nXYState != before.m_nXYState || state_.m_nHState != before.m_nHState);
}

void AdjustmentWindow::CloseWithoutPrompt() {
  closeWithoutPrompt_ = true;
  // Inside the main window's area the frame around the window closes, and
  // with it the window.
  if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
  else close();
}

void AdjustmentWindow::closeEvent(QCloseEvent* event) {
  if (runner_.Busy()) {
    event->ignore();
    return;
  }
  if (!closeWithoutPrompt_ && HoldsData() && !interaction_.Confirm(this, "是否关闭当前工程", QMessageBox::Warning)) {
    event->ignore();
    return;
  }
  event->accept();
}

void AdjustmentWindow::SetItemImage(int item, int image) {
  OnGuiThread(this, [&] { navBar_->SetItemImage(item, image); });
}

void AdjustmentWindow::RedrawNavBar() {
  OnGuiThread(this, [&] { navBar_->RedrawNavBar(); });
}

// After its tables change the window repaints, and the title it shows is
// the one the exports print.
void AdjustmentWindow::HandTitleToNetwork() { network_.title = state_.m_strTitle; }

void AdjustmentWindow::SetupPointGrid(int, int, const std::string& header) {
  OnGuiThread(this, [&] { results_->CreateTable(ResultsView::kPointTable, HeaderParts(header)); });
}

void AdjustmentWindow::FillPointGrid() {
  OnGuiThread(this, [&] {
    if (results_->HasTable(ResultsView::kPointTable))
      results_->FillTable(ResultsView::kPointTable, BuildPointRows(network_));
    HandTitleToNetwork();
  });
}

void AdjustmentWindow::ShowGrids() {
  OnGuiThread(this, [&] {
    state_.m_bPlotMode = false;
    results_->SetTablesShown(true);
    HandTitleToNetwork();
  });
}

// Each table is built when its track is adjusted, in this order: building
// a table puts the stations in the order it lists them, which later steps
// and the exports see.
void AdjustmentWindow::ShowResultTables() {
  OnGuiThread(this, [&] {
    if (!results_->HasTable(ResultsView::kAdjustedTable) && (state_.m_nXYState == 3 || state_.m_nHState == 3)) {
      results_->CreateTable(ResultsView::kAdjustedTable, Headers(kAdjustedHeaders));
      results_->FillTable(ResultsView::kAdjustedTable, BuildAdjustedRows(network_));
    }
    if (!results_->HasTable(ResultsView::kDistanceTable) && state_.m_nXYState == 3) {
      results_->CreateTable(ResultsView::kDistanceTable, Headers(kDistanceHeaders));
      results_->FillTable(ResultsView::kDistanceTable, BuildDistanceRows(network_));
    }
    if (!results_->HasTable(ResultsView::kLevellingTable) && state_.m_nHState == 3) {
      results_->CreateTable(ResultsView::kLevellingTable, Headers(kLevellingHeaders));
      results_->FillTable(ResultsView::kLevellingTable, BuildLevellingRows(network_));
    }
  });
}

void AdjustmentWindow::FillAdjustedTable() {
  OnGuiThread(this, [&] {
    if (results_->HasTable(ResultsView::kAdjustedTable) && state_.m_nXYState == 3 && state_.m_nHState == 3)
      results_->FillTable(ResultsView::kAdjustedTable, BuildAdjustedRows(network_));
  });
}

void AdjustmentWindow::ShowPlot() {
  OnGuiThread(this, [&] {
    state_.m_bPlotMode = true;
    results_->SetTablesShown(false);
  });
}

void AdjustmentWindow::ShowFileError(const std::string& message) {
  OnGuiThread(this, [&] {
    StepRunner::Pause pause(&runner_);
    interaction_.ShowError(this, Q(message));
  });
}

std::optional<std::string> AdjustmentWindow::AskOpenFile() {
  return OnGuiThread(this, [&]() -> std::optional<std::string> {
    if (pendingOpen_) {
      std::optional<std::string> answer;
      answer.swap(pendingOpen_);
      return answer;
    }
    StepRunner::Pause pause(&runner_);
    const auto path = interaction_.AskOpenFile(this);
    if (!path) return std::nullopt;
    return path->toStdString();
  });
}

std::optional<std::string> AdjustmentWindow::AskSaveFile(const SaveDialogRequest& request) {
  return OnGuiThread(this, [&]() -> std::optional<std::string> {
    StepRunner::Pause pause(&runner_);
    const auto path = interaction_.AskSaveFile(this, request);
    if (!path) return std::nullopt;
    return path->toStdString();
  });
}

void AdjustmentWindow::WindowMessages::Show(const std::string& text) {
  OnGuiThread(&window_, [&] {
    StepRunner::Pause pause(&window_.runner_);
    window_.interaction_.ShowMessage(&window_, Q(text));
  });
}

void AdjustmentWindow::WindowLauncher::Open(const std::string& path) {
  OnGuiThread(&window_, [&] { window_.interaction_.OpenWithDesktop(Q(path)); });
}

}  // namespace varo::shell
