// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/Unit_short.h"

namespace pitch {

// Hands TableWindow the tables::short_ definition with the names of this window's buttons, grid
// and save dialog.
TForm_short::TForm_short(const PitchLog& log, QWidget* parent)
    : TableWindow(log, tables::short_, kOutcomeLook,
                  {"Form_short", "短打統計表", "Button_short", "short_close", "short_save",
                   "StringGrid_short", "SaveDialog_short"},
                  parent) {}

} // namespace pitch
