// SPDX-License-Identifier: Apache-2.0
// A text written in place: the check names this line.
const char* kMessage = "起始计算数据不足";
