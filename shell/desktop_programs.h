// SPDX-License-Identifier: Apache-2.0
#pragma once
// The desktop's calculator and text editor: the first installed of a short
// list of Linux programs, started on its own (nothing waits for it).
#include <QString>
#include <QStringList>

namespace varo::shell {

inline const QStringList kCalculators{"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "xcalc"};
inline const QStringList kTextEditors{"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "featherpad"};

// The first of programs found on PATH; empty when none is.
QString FirstInstalled(const QStringList& programs);

// Starts the first installed of programs, detached, without a shell. The
// status-bar text that says why nothing started (what names the kind of
// program), or empty when it started.
QString StartFirstInstalled(const QStringList& programs, const QString& what);

}  // namespace varo::shell
