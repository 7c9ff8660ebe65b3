// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/game_commands.h"

#include "app/forms.h"
#include "entry/Unit_lineup.h"
#include "entry/Unit_rename.h"
#include "season/rest_settings.h"
#include "ui/ui_kit.h"

#include "text/dates.h"
#include <QMessageBox>

namespace pitch {

// 更正投手…: a correction is one more action, journaled and undoable; every report takes the corrected
// name and hand.
void correct_pitcher(Forms& f) {
    TForm_rename dialog(f.session.log(), f.Form_M.get());
    if (!dialog.has_pitchers()) {
        show_message(f.Form_M.get(), QStringLiteral("還沒有投手投球，投手的名字在名字欄輸入。"));
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Action a = dialog.correction();
    if (f.Form_M->enter(a)) // not refused, nor the same name and hand
        f.Form_M->show_status(qs(describe_action(a, f.session.log().pitch_n)));
}

// 比賽資料…, with the levels the rest rules name to choose from.
void game_info(Forms& f) {
    QStringList levels;
    for (const auto& [level, rules] : stored_rest_settings().levels)
        levels << qs(level);
    TForm_game_info dialog(f.session.log(), QString::fromStdString(date_text(today())), levels,
                           f.Form_M.get());
    if (dialog.exec() == QDialog::Accepted)
        f.Form_M->enter(game_info_action(dialog.info()));
}

// The dialog's changes are one action: one undo takes them all back.
void lineup(Forms& f) {
    TForm_lineup dialog(f.session.log(), f.Form_M.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::optional<Action> a = dialog.change())
        f.Form_M->enter(*a);
}

namespace {

QString ask_game_path(Forms& f, QFileDialog::FileMode mode) {
    return ask_file(f.Form_M.get(), {.name = QStringLiteral("GameFileDialog"),
                                     .title = mode == QFileDialog::AnyFile ? QStringLiteral("儲存比賽")
                                                                           : QStringLiteral("開啟比賽"),
                                     .mode = mode,
                                     .filter = QStringLiteral("比賽檔 (*.pitchgame)"),
                                     .suffix = QStringLiteral("pitchgame")});
}

// The session writes the file and tells its observers (the library, the window's title).
void save_to(Forms& f, const QString& path) {
    if (path.isEmpty())
        return;
    f.session.save(path.toStdString());
    f.Form_M->show_status(QStringLiteral("已儲存比賽：") + path);
}

} // namespace

void save_game(Forms& f) {
    save_to(f, f.session.game_file().empty() ? ask_game_path(f, QFileDialog::AnyFile)
                                             : qs(f.session.game_file()));
}

void save_game_as(Forms& f) {
    save_to(f, ask_game_path(f, QFileDialog::AnyFile));
}

void open_game(Forms& f) {
    const QString path = ask_game_path(f, QFileDialog::ExistingFile);
    if (path.isEmpty())
        return;
    const OpenedGame opened = f.session.open(path.toStdString(), [&f] {
        QMessageBox question(QMessageBox::Question, kAppTitle,
                             QStringLiteral("開啟的比賽將取代目前的比賽，是否繼續？"),
                             QMessageBox::Yes | QMessageBox::No, f.Form_M.get());
        question.setObjectName(QStringLiteral("ReplaceQuestion"));
        return question.exec() == QMessageBox::Yes;
    });
    if (!opened.refused.empty())
        show_message(f.Form_M.get(), qs(opened.refused));
    if (!opened.loaded)
        return;
    f.Form_M->show_loaded_game();
    if (!opened.file.game.ok())
        show_message(f.Form_M.get(), QStringLiteral("只讀入了比賽檔的前段。") + qs(opened.file.game.error));
}

} // namespace pitch
