// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/Unit_bad_ball.h"

namespace pitch {

// Passes tables::bad_ball to TableWindow, which gets its rows, look and widget names from here;
// the class adds nothing more.
TForm_bad_ball::TForm_bad_ball(const PitchLog& log, QWidget* parent)
    : TableWindow(log, tables::bad_ball, kOutcomeLook,
                  {"Form_bad_ball", "壞球統計表", "Button_bad", "bad_close", "bad_save", "StringGrid_bad",
                   "SaveDialog_bad"},
                  parent) {}

} // namespace pitch
