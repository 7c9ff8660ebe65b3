#include "app/resume.h"

#include "app/forms.h"
#include "entry/Unit_main.h"
#include "entry/game_format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

} // namespace

QString journal_path() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/journal.pitchgame");
}

void protect_game(Forms& f) {
    const QString path = journal_path();
    TForm_M& m = *f.Form_M;

    ReadGame read;
    std::string text;
    const bool found = QFileInfo::exists(path) && read_whole_file(path.toStdString(), text);
    if (found)
        read = read_game(text);
    const bool resume = found && !read.actions.empty() && ask_resume(&m, read);
    // A journal that is not resumed, or that was read only in part, is kept beside the new one.
    if (found && !text.empty() && (!resume || !read.ok()) &&
        !QFile::rename(path, QString::fromStdString(aside_path(path.toStdString())))) {
        m.warn_unprotected(QStringLiteral("無法保留舊的比賽記錄 ") + path);
        return;
    }

    // The game comes back whatever happens to its journal; the journal then starts in one piece with
    // it, so that no moment leaves the file without the game.
    if (resume)
        m.load_game(read.actions, read.redo);
    f.session.protect(path.toStdString());
    m.show_log();
    if (resume && !read.ok())
        show_message(&m, QStringLiteral("比賽記錄只讀回了前段。") + qs(read.error));
}

} // namespace pitch
