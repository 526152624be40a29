// SPDX-License-Identifier: Apache-2.0
#pragma once
// The items of an adjustment window's navigation bar, in neutral form: the
// two folders, the items of each at their positions (the keys the
// dispatcher acts on), their texts, and how the items of the first folder
// look in a new window. Each front end draws them its own way.
#include <string_view>

namespace varo {

inline constexpr int kComputationFolder = 0;  // "平差计算"
inline constexpr int kOutputFolder = 1;       // "成果输出"
inline constexpr int kFolderCount = 2;

enum ComputationItem {
  kReadPlanar = 0,     // "平面读入"
  kApproxCoordinates,  // "近似坐标"
  kAdjustPlanar,       // "平面解算"
  kReadLevelling,      // "高程读入"
  kApproxHeights,      // "近似高程"
  kAdjustLevelling,    // "高程解算"
  kPlot,               // "平面展绘"
  kReadPingChaYi,      // "读平差易数据"
  kComputationItemCount
};

enum OutputItem {
  kWordReport = 0,  // "WORD输出"
  kWebReport,       // "网页输出"
  kExcelTable,      // "EXCEL输出"
  kCassFile,        // "CASS坐标文件"
  kGraphic,         // "图形输出"
  kQualityReport,   // "质量报告"
  kSnooping,        // "数据探测"
  kOutputItemCount
};

// A computation item looks active while it is the next thing to do on its
// track, and greyed before and after. The output items always look the same.
enum class ItemLook { kActive, kGreyed };

std::string_view FolderText(int folder);
int ItemCount(int folder);
// Empty for a position that holds no item.
std::string_view ItemText(int folder, int item);
ItemLook InitialLook(ComputationItem item);

}  // namespace varo
