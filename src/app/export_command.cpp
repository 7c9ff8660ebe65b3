// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/export_command.h"

#include "library/library.h"
#include "text/csv.h"

#include "entry/game.h"
#include "entry/game_files.h"
#include "export/pitch_csv.h"
#include "export/workbook.h"
#include "text/text_file.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string_view>

namespace pitch {
namespace {

// Carries out the command line's exports and gives back an exit status, 0 for success and 1 after
// a message on the standard error. A game export looks its writer up in a table, reads the game
// file, replays it into a PitchLog and hands that log to the writer. The scouting export instead
// queries a library for one opponent's plate appearances and writes them as CSV. Both turn the
// failures they expect into messages, and they share the wording for an output that cannot be
// created.
int fail(const QString& why) {
    std::fputs(("pitchchart: " + why + u'\n').toUtf8().constData(), stderr);
    return 1;
}

constexpr ExportFormat kWritten[] = {{"xlsx", write_workbook, "匯出試算表", "試算表 (*.xlsx)"},
                                     {"csv", write_pitch_csv, "匯出 CSV", "CSV 檔 (*.csv)"},
                                     {"line", write_pitcher_lines_csv, nullptr, nullptr}};

int export_game(const ExportFormat& chosen, const QString& game_path, const QString& out, const QString*& at);

// The command line says why for every failure to write, an empty path and a folder among them.
QString output_failure(const CannotCreateFile& e, const QString& out) {
    // With a reason, the result is the error's text followed by the reason in full-width brackets;
    // for an empty output path the brackets say that no output file was given.
    QString why = QString::fromStdString(e.what());
    if (const std::string reason = e.reason(); !reason.empty())
        why += QStringLiteral("（") +
               (out.isEmpty() ? QStringLiteral("沒有指定輸出檔") : QString::fromStdString(reason)) +
               QStringLiteral("）");
    return why;
}

// The library's commands say what went wrong as --import and --workload do: the reason alone.
int refuse(const QString& why) {
    std::fputs((why + u'\n').toUtf8().constData(), stderr);
    return 1;
}

} // namespace

const ExportFormat* written_export_format(std::string_view name) {
    for (const ExportFormat& f : kWritten)
        if (name == f.name)
            return &f;
    return nullptr;
}

int export_from_command_line(const QString& format, const QStringList& files, const ExportFormat* drawn) {
    if (files.size() != 2)
        return fail(QStringLiteral("用法：pitchchart --export xlsx|csv|pdf|line 比賽檔.pitchgame 輸出檔"));
    const ExportFormat* chosen =
        drawn && format == QLatin1String(drawn->name) ? drawn : written_export_format(format.toStdString());
    if (!chosen)
        return fail(
            QStringLiteral("不認得匯出格式「%1」：只能是 xlsx、csv、pdf、line 或 scouting。").arg(format));

    // Memory that runs out ends the export with the file it was at, never an abort.
    const QString* at = &files[0];
    try {
        return export_game(*chosen, files[0], files[1], at);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("記憶體不足：") + *at);
    }
}

namespace {

int export_game(const ExportFormat& chosen, const QString& game_path, const QString& out,
                const QString*& at) {
    const GameFile file = read_game_file(game_path.toStdString(), GameId::unused);
    if (file.unreadable == kOutOfMemory)
        throw std::bad_alloc();
    if (!file.read())
        return fail(
            QStringLiteral("無法讀取比賽檔 %1：%2").arg(game_path, QString::fromStdString(file.unreadable)));
    // Only a whole game is exported: an export of part of a game would pass for the game.
    if (!file.game.ok())
        return fail(game_path + QStringLiteral("：") + QString::fromStdString(file.game.error));

    const auto log = std::make_unique<PitchLog>(); // a log is too large for a stack that may not grow
    Game game(*log);
    game.load(file.game.actions, file.game.redo);
    at = &out;
    try {
        chosen.write(out.toStdString(), *log);
    } catch (const CannotCreateFile& e) {
        return fail(output_failure(e, out));
    }
    return 0;
}

} // namespace

int export_scouting(const QString& db, const QStringList& arguments) {
    if (arguments.size() != 2)
        return refuse(QStringLiteral("用法：pitchchart [--db 比賽庫] --export scouting 對手 輸出檔.csv"));
    const QString& opponent = arguments[0];
    const QString& out = arguments[1];
    if (opponent.isEmpty())
        return refuse(QStringLiteral("沒有指定對手"));
    try {
        const std::unique_ptr<Library> library = open_command_line_library(db, true);
        const std::vector<PlateAppearance> appearances = library->plate_appearances(opponent.toStdString());
        if (appearances.empty())
            return refuse(QStringLiteral("比賽庫中沒有對手「%1」的打席").arg(opponent));
        write_csv_file(out.toStdString(), scouting_csv(appearances));
        return 0;
    } catch (const LibraryError& e) {
        return refuse(e.text());
    } catch (const CannotCreateFile& e) {
        return refuse(output_failure(e, out));
    } catch (const std::bad_alloc&) {
        return refuse(QStringLiteral("記憶體不足：") + opponent);
    }
}

} // namespace pitch
