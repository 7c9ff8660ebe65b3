// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/Unit_no.h"

namespace pitch {

// Makes a TableWindow over tables::no, differing from its sister windows only in table, names and
// title.
TForm_no::TForm_no(const PitchLog& log, QWidget* parent)
    : TableWindow(
          log, tables::no, kOutcomeLook,
          {"Form_no", "揮棒落空統計表", "Button_no", "no_close", "no_save", "StringGrid_no", "SaveDialog_no"},
          parent) {}

} // namespace pitch
