// SPDX-License-Identifier: Apache-2.0
// Comments may speak Chinese: 方向、边长. Literals may hold symbols and
// Chinese punctuation, which are no words.
const char* kSeparator = "、";  // 顿号
const char* kUnit = "″";
const char* kColon = "：";
