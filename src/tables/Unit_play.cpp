// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/Unit_play.h"

namespace pitch {

// Builds the window wholly through TableWindow, giving it tables::play_safe, the outcome look, and
// its title and widget names.
TForm_play_safe::TForm_play_safe(const PitchLog& log, QWidget* parent)
    : TableWindow(log, tables::play_safe, kOutcomeLook,
                  {"Form_play_safe", "安打統計表", "Button_play", "play_close", "play_save",
                   "StringGrid_play", "SaveDialog_play"},
                  parent) {}

} // namespace pitch
