// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/library.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace pitch {

// Answers the command line without starting the windows or needing a display: --help, --version and the
// commands --export (xlsx, csv, pdf, line, scouting), --import, --import-roster and --workload (with --db,
// --date and --rules); an unknown option, or two commands together, refused. The exit status when it
// answered; nothing for the call with no options or with Qt's own alone (-platform, -style...), which
// QApplication takes.
std::optional<int> answer_command_line(int argc, char** argv);

// Gives the running application its name, version, window icon and desktop entry, and Qt's own texts
// (standard buttons, file dialogs) in Traditional Chinese whatever the system's language.
void set_up_application();

// Starts the program: title, the windows, the splash, then the main window until it closes. Returns the
// event loop's status, or 1 after an error that ended the program.
int run_app(int argc, char** argv);

// The status a run of the program ends with: what `run` returns, or 1 when an error ends it (the error
// is shown in a message box first).
int exit_status_of(const std::function<int()>& run);
} // namespace pitch
