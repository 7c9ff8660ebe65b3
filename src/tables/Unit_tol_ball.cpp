// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/Unit_tol_ball.h"

namespace pitch {

// Sets up TableWindow with tables::tol_ball and, unlike the outcome tables, kRecordLook; the names
// follow the base class's order.
TForm_tol_ball::TForm_tol_ball(const PitchLog& log, QWidget* parent)
    : TableWindow(log, tables::tol_ball, kRecordLook,
                  {"Form_tol_ball", "球數記錄表", "Button_tol_ball", "Button1", "Button2", "StringGrid_ball",
                   "SaveDialog_tol"},
                  parent) {}

} // namespace pitch
