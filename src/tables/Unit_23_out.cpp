// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/Unit_23_out.h"

namespace pitch {

// Sets up TableWindow with the tables::out_23 definition, the shared outcome look and this
// window's own names and title.
TForm_23_out::TForm_23_out(const PitchLog& log, QWidget* parent)
    : TableWindow(log, tables::out_23, kOutcomeLook,
                  {"Form_23_out", "雙、三殺打統計表", "Button_23", "close_23", "save_23", "StringGrid_23",
                   "SaveDialog_23"},
                  parent) {}

} // namespace pitch
