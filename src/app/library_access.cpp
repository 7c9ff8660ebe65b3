// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/library_access.h"

#include "app/Unit_library.h"
#include "entry/game_files.h"
#include "entry/game_session.h"
#include "library/import.h"
#include "ui/ui_kit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <cstdio>

namespace pitch {
namespace {

// Qt's own dialog for picking files or a folder of game files.
QStringList ask_games(QWidget* parent, const QString& title, QFileDialog::FileMode mode) {
    return ask_files(parent, {.name = QStringLiteral("LibraryFileDialog"),
                              .title = title,
                              .mode = mode,
                              .filter = QStringLiteral("比賽檔 (*.pitchgame)")});
}

// What an import did: how many games went in, each refused file with why, and why the library was lost
// if it was.
struct Tally {
    int stored = 0;
    QStringList refused;
    QString lost;

    // For the user; the list of refusals is cut short after a screenful.
    QString summary() const {
        QString text = QStringLiteral("已存入比賽庫 %1 場比賽。").arg(stored);
        if (!lost.isEmpty())
            text += QStringLiteral("\n匯入中止：") + lost;
        if (refused.isEmpty())
            return text;
        text += QStringLiteral("\n%1 個檔案無法匯入：").arg(refused.size());
        constexpr qsizetype kShown = 15;
        for (qsizetype i = 0; i < std::min(refused.size(), kShown); ++i)
            text += u'\n' + refused[i];
        if (refused.size() > kShown)
            text += QStringLiteral("\n……另有 %1 個").arg(refused.size() - kShown);
        return text;
    }
};

// Imports the files one by one under a progress dialog, which shows only when the import takes more
// than a moment. False when the user cancelled it.
bool import_with_progress(Library& l, const QStringList& paths, QWidget* parent, const QString& what,
                          Tally& tally) {
    QProgressDialog progress(what, QStringLiteral("取消"), 0, static_cast<int>(paths.size()), parent);
    progress.setObjectName(QStringLiteral("ImportProgress"));
    progress.setWindowTitle(kAppTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    return import_files(
               l, paths,
               [&](const ImportOutcome& o) {
                   if (o.ok())
                       ++tally.stored;
                   else
                       tally.refused << o.path + QStringLiteral("：") + o.refused;
                   progress.setValue(progress.value() + 1);
               },
               [&] { return !progress.wasCanceled(); }) ||
           !progress.wasCanceled();
}

// Stops a rebuild that the user cancelled: its transaction is rolled back.
struct Cancelled {};

} // namespace

bool LibraryAccess::with(const std::function<void(Library&)>& use, bool quiet) {
    try {
        if (!library_) {
            // A library in a folder or file that cannot be written still answers the windows' questions,
            // leaving nothing beside it; a save then says why it cannot go in.
            const LibraryPlace place = configured_place();
            const QFileInfo file(place.path);
            const bool read_only = place.kind == LibraryPlace::Kind::sqlite && file.isFile() &&
                                   (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable());
            library_ = read_only ? std::make_unique<Library>(place, Library::ReadOnly{})
                                 : std::make_unique<Library>(place);
        }
        use(*library_);
        return true;
    } catch (const LibraryError& e) {
        library_.reset(); // opened again next time, perhaps once the server is back
        if (quiet)
            return false;
        if (e.corrupt() && configured_place().kind == LibraryPlace::Kind::sqlite)
            kept_aside(e);
        else
            show_message(window_, e.text());
        return false;
    }
}

void LibraryAccess::store(const GameSession& session) {
    if (!session.game().can_undo())
        return; // nothing was entered
    with([&](Library& l) {
        l.store(session.id(), session.log(), QString::fromStdString(session.game_file()));
    });
}

void LibraryAccess::kept_aside(const LibraryError& e) {
    const std::string path = configured_place().path.toStdString();
    const std::string aside = aside_path(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        show_message(window_, e.text());
        return;
    }
    // What SQLite kept beside the damaged file belongs to it, not to the new library.
    for (const char* extra : {"-wal", "-shm"}) {
        const std::string old = path + extra;
        std::rename(old.c_str(), (aside + extra).c_str());
    }
    QMessageBox question(QMessageBox::Warning, kAppTitle,
                         QStringLiteral("比賽庫檔案已損壞或不是資料庫（%1）。\n已另存為 %2。\n"
                                        "是否從比賽檔所在的資料夾重建比賽庫？")
                             .arg(e.text(), QString::fromStdString(aside)),
                         QMessageBox::Yes | QMessageBox::No, window_);
    question.setObjectName(QStringLiteral("RebuildQuestion"));
    if (question.exec() == QMessageBox::Yes)
        rebuild();
}

void LibraryAccess::import_games() {
    QMessageBox which(QMessageBox::Question, kAppTitle, QStringLiteral("匯入比賽檔，或整個資料夾的比賽檔？"),
                      QMessageBox::Cancel, window_);
    which.setObjectName(QStringLiteral("ImportQuestion"));
    QPushButton* files = which.addButton(QStringLiteral("比賽檔…"), QMessageBox::AcceptRole);
    files->setObjectName(QStringLiteral("Button_files"));
    QPushButton* folder = which.addButton(QStringLiteral("資料夾…"), QMessageBox::AcceptRole);
    folder->setObjectName(QStringLiteral("Button_folder"));
    which.exec();
    if (which.clickedButton() != files && which.clickedButton() != folder)
        return;
    const QStringList chosen =
        which.clickedButton() == files
            ? ask_games(window_, QStringLiteral("匯入比賽檔"), QFileDialog::ExistingFiles)
            : ask_games(window_, QStringLiteral("匯入資料夾的比賽檔"), QFileDialog::Directory);
    if (chosen.isEmpty())
        return;
    Tally tally;
    if (with([&](Library& l) {
            try {
                import_with_progress(l, game_files_in(chosen), window_, QStringLiteral("匯入比賽…"), tally);
            } catch (const LibraryError& e) {
                tally.lost = e.text(); // the summary names every file that did not go in
                library_.reset();
            }
        }))
        show_message(window_, tally.summary());
}

void LibraryAccess::rebuild() {
    const QStringList folder =
        ask_games(window_, QStringLiteral("重建比賽庫：比賽檔所在的資料夾"), QFileDialog::Directory);
    if (!folder.isEmpty())
        rebuild_from(folder.constFirst());
}

void LibraryAccess::rebuild_from(const QString& folder) {
    Tally tally;
    bool cancelled = false;
    const bool usable = with([&](Library& l) {
        try {
            l.replace_all([&] {
                if (!import_with_progress(l, game_files_in({folder}), window_, QStringLiteral("重建比賽庫…"),
                                          tally))
                    throw Cancelled{};
            });
        } catch (const Cancelled&) {
            cancelled = true;
        }
    });
    if (!usable)
        return;
    show_message(window_, cancelled ? QStringLiteral("重建比賽庫已取消，比賽庫保持原狀。")
                                    : QStringLiteral("比賽庫已從 ") + folder + QStringLiteral(" 重建。\n") +
                                          tally.summary());
}

void LibraryAccess::settings() {
    TForm_library dialog(configured_place(), window_);
    if (dialog.exec() != QDialog::Accepted)
        return;
    store_configured_place(dialog.place());
    library_.reset(); // the next use opens the library chosen
}

} // namespace pitch
