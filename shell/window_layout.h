// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the user last left of an adjustment window's layout, kept in the
// settings: where its two splitters stood (the navigation bar beside the
// view, the view above the workbench) and whether it was maximised. A
// window that closes keeps its layout for the next one made.
class QSplitter;

namespace varo::shell {

void SaveWindowLayout(const QSplitter& beside, const QSplitter& above, bool maximised);
// Puts the splitters where the last window left them; unchanged when
// nothing is kept.
void RestoreWindowLayout(QSplitter& beside, QSplitter& above);
// Whether the last window closed was maximised (false when none was).
bool LastWindowMaximised();

}  // namespace varo::shell
