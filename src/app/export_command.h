// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's exports, with no window: `pitchchart --export xlsx|csv|pdf|line GAME.pitchgame
// OUTFILE` from a game file, and `--export scouting` from the library.
#pragma once

#include "log/pitch_log.h"

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace pitch {

// A file the game can be exported as, from the menu or the command line.
struct ExportFormat {
    const char* name; // its suffix, and its name on the command line
    void (*write)(const std::string& path, const PitchLog& log);
    const char* title;  // the save dialog's; null: the command line's only
    const char* filter; // the save dialog's
};
// The format of that name among those written without windows (xlsx, csv, line); null when there is none.
const ExportFormat* written_export_format(std::string_view name);
// The format of that name, the PDF among them; null when there is none. The menu's: it is built with the
// windows, since the PDF draws the summary.
const ExportFormat* export_format(std::string_view name);

// Reads the game file and writes the export in the format of that name, a written one or `drawn` (the
// PDF, when the windows' module answers); the exit status, 0 or 1 with the reason on standard error. A
// game file that cannot be read whole (torn, damaged, refused) writes nothing.
int export_from_command_line(const QString& format, const QStringList& files,
                             const ExportFormat* drawn = nullptr);

// `pitchchart [--db DB] --export scouting OPPONENT OUT.csv`: every plate appearance of the opponent's
// batters in the library as CSV. `db` is --db as given (null without it). A question: a library that does
// not exist is not made. The exit status, 0 or 1 with the reason on standard error.
int export_scouting(const QString& db, const QStringList& arguments);

} // namespace pitch
