// SPDX-License-Identifier: Apache-2.0
#include "app/navigation.h"

namespace varo {

namespace {

constexpr std::string_view kComputationTexts[kComputationItemCount] = {
    "平面读入", "近似坐标", "平面解算", "高程读入", "近似高程", "高程解算", "平面展绘", "读平差易数据"};
constexpr std::string_view kOutputTexts[kOutputItemCount] = {"WORD输出", "网页输出", "EXCEL输出", "CASS坐标文件",
                                                             "图形输出", "质量报告",
                                                             "数据探测"};

}  // namespace

std::string_view FolderText(int folder) {
  switch (folder) {
    case kComputationFolder:
      return "平差计算";
    case kOutputFolder:
      return "成果输出";
    default:
      return {};
  }
}

int ItemCount(int folder) {
  switch (folder) {
    case kComputationFolder:
      return kComputationItemCount;
    case kOutputFolder:
      return kOutputItemCount;
    default:
      return 0;
  }
}

std::string_view ItemText(int folder, int item) {
  if (item < 0 || item >= ItemCount(folder)) return {};
  return folder == kComputationFolder ? kComputationTexts[item] : kOutputTexts[item];
}

// The reading items are open in a new window; every other step waits for
// the step before it.
ItemLook InitialLook(ComputationItem item) {
  switch (item) {
    case kReadPlanar:
    case kReadLevelling:
    case kReadPingChaYi:
      return ItemLook::kActive;
    default:
      return ItemLook::kGreyed;
  }
}

}  // namespace varo
