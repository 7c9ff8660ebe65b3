#include "app/export_command.h"

#include "entry/game.h"
#include "entry/game_files.h"
#include "export/game_summary.h"
#include "export/pitch_csv.h"
#include "export/workbook.h"
#include "text/text_file.h"

#include <cstdio>
#include <string_view>

namespace pitch {
namespace {

int fail(const QString& why) {
    std::fputs(("pitchchart: " + why + u'\n').toUtf8().constData(), stderr);
    return 1;
}

struct Format {
    const char* name;
    void (*write)(const std::string& path, const PitchLog& log);
};
constexpr Format kFormats[] = {
    {"xlsx", write_workbook}, {"csv", write_pitch_csv}, {"pdf", write_summary_pdf}};

} // namespace

int export_from_command_line(const QString& format, const QStringList& files) {
    if (files.size() != 2)
        return fail(QStringLiteral("用法：pitchchart --export xlsx|csv|pdf 比賽檔.pitchgame 輸出檔"));
    const Format* chosen = nullptr;
    for (const Format& f : kFormats)
        if (format == QLatin1String(f.name))
            chosen = &f;
    if (!chosen)
        return fail(QStringLiteral("不認得匯出格式「%1」：只能是 xlsx、csv 或 pdf。").arg(format));

    const QString& game_path = files[0];
    const GameFile file = read_game_file(game_path.toStdString());
    if (!file.read())
        return fail(
            QStringLiteral("無法讀取比賽檔 %1：%2").arg(game_path, QString::fromStdString(file.unreadable)));
    // Only a whole game is exported: an export of part of a game would pass for the game.
    if (!file.game.ok())
        return fail(game_path + QStringLiteral("：") + QString::fromStdString(file.game.error));

    PitchLog log;
    Game game(log);
    game.load(file.game.actions, file.game.redo);
    try {
        chosen->write(files[1].toStdString(), log);
    } catch (const CannotCreateFile& e) {
        return fail(QString::fromStdString(e.what()));
    }
    return 0;
}

} // namespace pitch
