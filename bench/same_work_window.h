// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's anchor: the main window's work written with plain Qt widgets, what such a
// window costs to build and show. tests/app/tst_same_work_window.cpp keeps it level with the main window.
#pragma once

#include <QMainWindow>
#include <memory>

namespace pitch::bench {

// The same controls as the main window, in the same numbers, fonts and layout, built with plain Qt and
// none of the program's logic; set the application up as the program does first (set_up_application).
std::unique_ptr<QMainWindow> same_work_window();

} // namespace pitch::bench
