// SPDX-License-Identifier: GPL-3.0-or-later
// The command line, answered without the window libraries: the program itself links this and loads the
// windows' module only for what needs windows.
#pragma once

#include <QCoreApplication>
#include <memory>
#include <optional>

namespace pitch {

struct ExportFormat;

// What the PDF export needs that only the windows' module has: a widget application on no display (the
// pages need fonts, the charts are graphics items), and the format that draws the summary.
struct Drawing {
    std::unique_ptr<QCoreApplication> (*application)(int& argc, char** argv);
    const ExportFormat* format;
};

// Answers the command line without starting the windows or needing a display: --help, --version and the
// commands --export (xlsx, csv, line, scouting; pdf with `drawing`), --import, --import-roster and
// --workload (with --db, --date and --rules); an unknown option, or two commands together, refused. The
// exit status when it answered (1 with the reason on standard error when memory or a converter failed
// it); nothing for what needs the windows' module: the call with no options or with Qt's own alone
// (-platform, -style...), which QApplication takes, and --export pdf without `drawing`.
std::optional<int> answer_command_line(int argc, char** argv, const Drawing* drawing = nullptr);

// Gives the running application its name and version, and Qt's own texts (standard buttons, file
// dialogs) in Traditional Chinese whatever the system's language.
void set_application_texts();

} // namespace pitch
