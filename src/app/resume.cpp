// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/resume.h"

#include "app/forms.h"
#include "entry/Unit_main.h"
#include "entry/game_files.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <memory>

namespace pitch {
namespace {

// "3 局、45 球、2 位投手" of a game, from its replayed log.
QString describe(const ReadGame& read) {
    auto log = std::make_unique<PitchLog>();
    Game game(*log);
    game.load(read.actions);
    QString which;
    if (!log->info.date.empty())
        which += qs(log->info.date) + QStringLiteral("、");
    if (!log->info.opponent.empty())
        which += QStringLiteral("對 ") + qs(log->info.opponent) + QStringLiteral("、");
    return which + QStringLiteral("第 %1 局、%2 球、%3 位投手")
                       .arg(log->inning_no)
                       .arg(log->pitch_n)
                       .arg(log->pitcher_no);
}

bool ask_resume(QWidget* parent, const ReadGame& read) {
    QMessageBox question(
        QMessageBox::Question, kAppTitle,
        QStringLiteral("找到上次未結束的比賽（%1）。\n是否繼續這場比賽？").arg(describe(read)),
        QMessageBox::Yes | QMessageBox::No, parent);
    question.setObjectName(QStringLiteral("ResumeQuestion"));
    return question.exec() == QMessageBox::Yes;
}

// Takes the data folder's lock, or says why this window records nothing: another window holds it. A
// lock whose window is gone (a crash, a kill) is taken over. Where no lock can be made at all (a folder
// that cannot be written) the window goes on without one: nothing there can be moved or replaced either.
bool lock_journal(Forms& f, const QString& folder) {
    QDir().mkpath(folder);
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/journal.lock"));
    lock->setStaleLockTime(0); // held for a whole game: only a lock whose process is gone is stale
    if (lock->tryLock(0)) {
        f.journal_lock = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return true;
    TForm_M& m = *f.Form_M;
    m.warn_unprotected(QStringLiteral("另一個視窗正在記錄比賽，這個視窗不寫比賽記錄"));
    m.show_log();
    show_message(&m, QStringLiteral("另一個視窗正在記錄比賽。\n這個視窗不寫比賽記錄，可用來查看比賽"
                                    "（開啟比賽…）；在這裡輸入的比賽，當機時將會遺失。"));
    return false;
}

// What the scorer is told about a journal found at start that was not resumed whole, and where it is
// kept (`aside`, empty when it could not be moved); empty for one resumed whole.
QString found_message(const GameFile& file, bool resumed, const QString& aside) {
    QString text;
    if (!file.read())
        text = QStringLiteral("上次的比賽記錄無法讀取：") + qs(file.unreadable) + u'。';
    else if (resumed && !file.game.ok())
        text = QStringLiteral("比賽記錄只讀回了前段。") + qs(file.game.error);
    else if (!file.game.ok())
        text = QStringLiteral("上次的比賽記錄無法繼續，讀取停在") + qs(file.game.error) + u'。';
    else if (file.game.actions.empty())
        text = QStringLiteral("上次的比賽記錄沒有可繼續的動作。");
    else if (!resumed)
        text = QStringLiteral("上次的比賽沒有繼續。");
    if (!aside.isEmpty() && file.read())
        text += QStringLiteral("\n完整的記錄已另存為 ") + aside + QStringLiteral("，可用「開啟比賽…」開啟。");
    else if (!aside.isEmpty())
        text += QStringLiteral("\n原來的檔案已另存為 ") + aside + u'。';
    return text;
}

} // namespace

QString journal_path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/journal.pitchgame");
}

void protect_game(Forms& f) {
    const QString path = journal_path();
    const std::string journal = path.toStdString();
    TForm_M& m = *f.Form_M;
    if (!lock_journal(f, QFileInfo(path).absolutePath()))
        return;

    const QFileInfo there(path);
    const bool found = there.exists() || there.isSymLink();
    const GameFile file = found ? read_game_file(journal) : GameFile{};
    const ReadGame& read = file.game;
    const bool resume = found && file.read() && !read.actions.empty() && ask_resume(&m, read);

    // The session keeps aside or deletes the journal found, brings the game back and starts its own.
    const QString aside = qs(f.session.take_journal(journal, found ? &file : nullptr, resume));
    if (resume)
        m.show_loaded_game();
    m.show_log();
    if (const QString message =
            found && !empty_journal(file) ? found_message(file, resume, aside) : QString();
        !message.isEmpty())
        show_message(&m, message);
}

} // namespace pitch
