// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which vector markup a page draws the network in. A page saved under a .doc
// name is for a word processor, which draws VML; any other page is for a
// browser (or a word processor opening HTML), and those draw SVG but not VML.
#include <string_view>

namespace varo {

enum class DrawingMarkup { kVml, kSvg };

// kVml for a name ending in ".doc" (in any case), kSvg otherwise.
DrawingMarkup DrawingMarkupFor(std::string_view path);

}  // namespace varo
