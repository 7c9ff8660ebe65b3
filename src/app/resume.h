// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the game on disk while it is charted: the journal in the user's data folder, and the offer to
// resume a game that a crash, a kill or a closed window left there.
#pragma once

#include <QString>

namespace pitch {

class Forms;

// The journal's path: in the application's data folder (XDG_DATA_HOME moves it).
QString journal_path();

// At start-up, after the splash: offers to resume a game left in the journal (question "ResumeQuestion";
// No moves the old journal aside to a dated file, never deleting it), then starts journaling. When the
// journal cannot be written the game goes on and the main window says it is not protected.
void protect_game(Forms& forms);

} // namespace pitch
