#pragma once
// The dispatcher behind every navigation item: it keeps the two tracks'
// states, runs an item only when its track is ready, and calls the readers,
// computations and exporters on the window's network.
#include "core/workflow_window.h"

namespace varo {

// Folder 0, "平差计算".
enum ComputationItem {
  kReadPlanar = 0,       // "平面读入"
  kApproxCoordinates,    // "近似坐标"
  kAdjustPlanar,         // "平面解算"
  kReadLevelling,        // "高程读入"
  kApproxHeights,        // "近似高程"
  kAdjustLevelling,      // "高程解算"
  kPlot,                 // "平面展绘"
  kReadPingChaYi,        // "读平差易数据"
};

// Folder 1, "成果输出".
enum OutputItem {
  kWordReport = 0,  // "WORD输出"
  kWebReport,       // "网页输出"
  kExcelTable,      // "EXCEL输出"
  kCassFile,        // "CASS坐标文件"
  kGraphic,         // "图形输出"
};

inline constexpr int kComputationFolder = 0;
inline constexpr int kOutputFolder = 1;

// Point grid headers: the first when the first file read is planar, the
// second when it is a levelling file.
inline constexpr const char* kPlanarFirstHeader = "点 名,  X坐标  ,  Y坐标  ,MP(cm), 高 程 ,MH(cm), E , F  ";
inline constexpr const char* kLevellingFirstHeader =
    "点 名,  X坐标  ,  Y坐标  ,点位中误差, 高 程 ,高程中误差, E , F  ";

// Runs the item, or does nothing when its precondition fails. Always true.
bool OnNavItemClick(WorkflowWindow& view, int folder, int item);

}  // namespace varo
