// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace pitch {

// Gives the running application its name, version, window icon and desktop entry, and Qt's own texts
// (standard buttons, file dialogs) in Traditional Chinese whatever the system's language.
void set_up_application();

// What the windows' module answers: the command line with the PDF export among its commands, else the
// program with windows: title, the windows, the splash, then the main window until it closes. Returns the
// command's or the event loop's status, or 1 after an error that ended the program.
int run_app(int argc, char** argv);

// The status a run of the program ends with: what `run` returns, or 1 when an error ends it (the error
// is shown in a message box first).
int exit_status_of(const std::function<int()>& run);
} // namespace pitch
