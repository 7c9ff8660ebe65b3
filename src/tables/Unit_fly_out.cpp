// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/Unit_fly_out.h"

namespace pitch {

// Configures the common TableWindow for tables::fly_out; the names in braces must keep the order
// the base class expects.
TForm_fly_out::TForm_fly_out(const PitchLog& log, QWidget* parent)
    : TableWindow(log, tables::fly_out, kOutcomeLook,
                  {"Form_fly_out", "高飛接殺統計表", "Button_fly", "fly_close", "fly_save", "StringGrid_fly",
                   "SaveDialog_fly"},
                  parent) {}

} // namespace pitch
