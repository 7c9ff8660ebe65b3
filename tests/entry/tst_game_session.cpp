// SPDX-License-Identifier: GPL-3.0-or-later
// The session: every operation that changes the game is in the journal before it returns, and the
// journal read back gives the same game.
#include "actions.h"
#include "entry/game_files.h"
#include "entry/game_format.h"
#include "entry/game_session.h"
#include "support/small_disk.h"
#include "text/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace pitch;
using namespace pitch::testing;

namespace {

const Action kRefused = pitch_of(P(1, 1, 1, 2, 2, 1)); // a swinging miss with a direction

// Runs one operation named by a letter: S strike, B ball, N next batter, O runner out, C change of
// pitcher, X a refused pitch, U undo, R redo, L load a walk.
void run(GameSession& s, char op) {
    switch (op) {
    case 'S':
        s.apply(kStrike);
        break;
    case 'B':
        s.apply(kBall);
        break;
    case 'N':
        s.apply(kNext);
        break;
    case 'O':
        s.apply(kRunnerOut);
        break;
    case 'C':
        s.apply(kChange);
        break;
    case 'X':
        QVERIFY(!s.apply(kRefused).applied);
        break;
    case 'U':
        s.undo();
        break;
    case 'R':
        s.redo();
        break;
    case 'L':
        s.load(Actions{kBall, kBall, kBall, kBall, kNext});
        break;
    default:
        QFAIL("unknown operation");
    }
}

QStringList journal_lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<unreadable>"};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class tst_GameSession : public QObject {
    Q_OBJECT
  private slots:
    void journalsEveryOperation_data();
    void journalsEveryOperation();
    void protectStartsWithTheGameAsItStands();
    void finishLetsGoOnlyOfItsOwnJournal();
    void diskFillsMidGame();
    void writeFailsMidLine();
    void opensAGameFile_data();
    void opensAGameFile();
    void toldOfEachSaveAndTheEnd();
    void enteredFirstActionDatesTheGame_data();
    void enteredFirstActionDatesTheGame();
};

void tst_GameSession::journalsEveryOperation_data() {
    QTest::addColumn<QString>("ops");
    QTest::addColumn<QStringList>("lines"); // after the header
    // Each pitch's line names its batter's slot: the first batter's here, the second's after a walk.
    const Batter nobody;
    const auto line = [&nobody](const Action& a, int slot) {
        return QString::fromStdString(action_line(a, PitchBatterRef{slot, &nobody}));
    };
    const QString strike = line(kStrike, 1), ball = line(kBall, 1), second_strike = line(kStrike, 2);
    const QString next = R"({"do":"next_batter"})", out = R"({"do":"runner_out"})",
                  change = R"({"do":"change_pitcher"})", undo = R"({"do":"undo"})", redo = R"({"do":"redo"})";
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("each kind of action")
        << "SSSNOC" << QStringList{strike, strike, strike, next, out, change};
    QTest::newRow("refused and ignored are not written") << "SXNS" << QStringList{strike, strike};
    QTest::newRow("undo and redo") << "SBUUR" << QStringList{strike, ball, undo, undo, redo};
    QTest::newRow("undo or redo of nothing") << "URSRU" << QStringList{strike, undo};
    QTest::newRow("load replaces the journal") << "SSUL" << QStringList{ball, ball, ball, ball, next};
    QTest::newRow("load then on") << "LSU" << QStringList{ball, ball, ball, ball, next, second_strike, undo};
}

void tst_GameSession::journalsEveryOperation() {
    QFETCH(QString, ops);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.pitchgame");
    GameSession session;
    QVERIFY(session.protect(path.toStdString()));
    for (const QChar op : ops)
        run(session, op.toLatin1());

    lines.prepend(QString::fromStdString(format_header(session.id())));
    QCOMPARE(journal_lines(path), lines);
    QVERIFY(session.is_protected());
    QCOMPARE(session.unprotected_reason(), std::string());

    // The journal gives back the same game: actions, redo list and log.
    std::string text;
    QVERIFY(read_whole_file(path.toStdString(), text));
    const ReadGame read = read_game(text);
    QVERIFY2(read.ok(), read.error.c_str());
    GameSession again;
    again.load(read.actions, read.redo);
    QCOMPARE(again.game().actions(), session.game().actions());
    QCOMPARE(again.game().redo_list(), session.game().redo_list());
    QVERIFY(again.log() == session.log());
}

// A game played or loaded before the journal starts is in it from its first byte.
void tst_GameSession::protectStartsWithTheGameAsItStands() {
    QTemporaryDir dir;
    GameSession session;
    session.load(Actions{kStrike, kBall, kStrike});
    QVERIFY(session.undo());
    const QString path = dir.filePath("data/journal.pitchgame"); // the folder is made
    QVERIFY(session.protect(path.toStdString()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().toStdString(),
             game_text(session.game().actions(), session.game().redo_list(), &session.log(), session.id()));
}

// The game goes on without a journal it cannot write, and never deletes what it did not write.
void tst_GameSession::finishLetsGoOnlyOfItsOwnJournal() {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    GameSession unprotected;
    QVERIFY(!unprotected.protect(dir.filePath("file/journal.pitchgame").toStdString()));
    QVERIFY(!unprotected.is_protected());
    QVERIFY(!unprotected.unprotected_reason().empty());
    QVERIFY(unprotected.apply(kStrike).applied); // the game goes on
    QVERIFY(unprotected.finish());
    QVERIFY(QFileInfo(dir.filePath("file")).isFile());

    const QString path = dir.filePath("journal.pitchgame");
    GameSession session;
    QVERIFY(session.protect(path.toStdString()));
    QVERIFY(session.apply(kStrike).applied);
    QVERIFY(session.finish());
    QVERIFY(!QFileInfo::exists(path));
}

// The disk fills in the middle of a game: the game goes on, the reason is said in words, and the end of
// the game leaves the journal, which reads back to the game as it stood when the disk filled.
void tst_GameSession::diskFillsMidGame() {
    QTemporaryDir dir;
    SmallDisk disk(dir.path(), 256);
    NEEDS_SMALL_DISK(disk);
    const QString path = dir.filePath("journal.pitchgame");
    GameSession session;
    QVERIFY(session.protect(path.toStdString()));
    QVERIFY(session.apply(kStrike).applied);
    disk.fill();
    // The journal's last block still has room for a few lines.
    for (int i = 0; i < 500 && session.is_protected(); ++i)
        QVERIFY(session.apply(i % 5 == 4 ? kNext : kBall).applied);
    QVERIFY(!session.is_protected());
    QVERIFY2(QString::fromStdString(session.unprotected_reason()).contains("磁碟已滿"),
             session.unprotected_reason().c_str());
    const std::vector<Action> when_full = session.game().actions();
    QVERIFY(session.apply(kBall).applied);

    QVERIFY(session.finish());
    std::string text;
    QVERIFY(read_whole_file(path.toStdString(), text));
    const ReadGame read = read_game(text);
    const std::vector<Action> before_full(when_full.begin(), when_full.end() - 1);
    QCOMPARE(read.actions, before_full);
}

// A write that stops partway through a line (here the file size limit, at a chosen byte): the journal is
// cut back to its last whole line and says so, so the next resume reads every action before it.
void tst_GameSession::writeFailsMidLine() {
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.pitchgame");
    GameSession session;
    QVERIFY(session.protect(path.toStdString()));
    QVERIFY(session.apply(kStrike).applied);
    const qint64 whole = QFileInfo(path).size();

    ::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG instead of ending the program
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(whole + 10); // 10 bytes of the next line fit
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool applied = session.apply(kBall).applied;
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, SIG_DFL);

    QVERIFY(applied);
    QVERIFY(!session.is_protected());
    const QString why = QString::fromStdString(session.unprotected_reason());
    QVERIFY2(why.contains("檔案太大") && why.contains("停在前一個動作"), qPrintable(why));
    QCOMPARE(QFileInfo(path).size(), whole);
    std::string text;
    QVERIFY(read_whole_file(path.toStdString(), text));
    const ReadGame read = read_game(text);
    QVERIFY2(read.ok(), read.error.c_str());
    QCOMPARE(read.actions, Actions{kStrike});
}

QTEST_GUILESS_MAIN(tst_GameSession)
// Opening a game file in place of a game under way: what is loaded, which file the game then has, and
// where the journal of the game under way goes.
void tst_GameSession::opensAGameFile_data() {
    QTest::addColumn<QByteArray>("file"); // "-" for no file there
    QTest::addColumn<bool>("replace");    // the scorer's answer
    QTest::addColumn<int>("loaded");      // actions of the opened game; -1 when the game under way stays
    QTest::addColumn<bool>("whole");      // the file becomes the game's file
    QTest::addColumn<bool>("refused");    // a reason is given
    const QByteArray good =
        QByteArray::fromStdString(game_text(Actions{kBall, kBall, kStrike}, {}, nullptr, new_game_id()));
    QTest::newRow("a good file") << good << true << 3 << true << false;
    QTest::newRow("damaged after its start") << good + "{\"do\":\"nonsense\"}\n"
                                             << true << 3 << false << false;
    QTest::newRow("nothing readable") << QByteArray("not a game\n") << true << -1 << false << true;
    QTest::newRow("no file") << QByteArray("-") << true << -1 << false << true;
    QTest::newRow("the scorer keeps his game") << good << false << -1 << false << false;
}

void tst_GameSession::opensAGameFile() {
    QFETCH(QByteArray, file);
    QFETCH(bool, replace);
    QFETCH(int, loaded);
    QFETCH(bool, whole);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    const QString game_path = dir.filePath("opened.pitchgame");
    if (file != "-") {
        QFile f(game_path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const QString journal = dir.filePath("journal.pitchgame");
    GameSession session;
    QVERIFY(session.protect(journal.toStdString()));
    QVERIFY(session.apply(kStrike).applied);
    const QStringList before = journal_lines(journal);

    int asked = 0;
    const OpenedGame o = session.open(game_path.toStdString(), [&] {
        ++asked;
        return replace;
    });
    QVERIFY2(!o.refused.empty() == refused, o.refused.c_str());
    QCOMPARE(o.loaded, loaded >= 0);
    QCOMPARE(asked, refused ? 0 : 1); // asked only about a file that holds a game
    QCOMPARE(session.game_file(), whole ? game_path.toStdString() : std::string());
    const QStringList asides = QDir(dir.path()).entryList({"journal-*"}, QDir::Files);
    if (loaded < 0) {
        QCOMPARE(session.game().actions(), Actions{kStrike});
        QCOMPARE(journal_lines(journal), before);
        QCOMPARE(asides, QStringList{});
        return;
    }
    QCOMPARE(int(session.game().actions().size()), loaded);
    QCOMPARE(session.modified(), !whole);
    // The game under way is kept beside the journal, which now holds the opened game.
    QCOMPARE(asides.size(), 1);
    QCOMPARE(journal_lines(dir.filePath(asides.front())), before);
    QCOMPARE(journal_lines(journal).size(), loaded + 1);
    QVERIFY(session.is_protected());
}

// The observers hear of every save into a game file and of the game's end, once each, and of nothing
// that failed or only changed the game.
void tst_GameSession::toldOfEachSaveAndTheEnd() {
    QTemporaryDir dir;
    GameSession session;
    std::vector<GameEvent> told;
    session.observe([&](GameEvent e) { told.push_back(e); });
    QVERIFY(session.protect(dir.filePath("journal.pitchgame").toStdString()));
    QVERIFY(session.apply(kStrike).applied);
    QVERIFY(session.undo());
    QCOMPARE(told, std::vector<GameEvent>{});

    session.save(dir.filePath("game.pitchgame").toStdString());
    QCOMPARE(told, std::vector<GameEvent>{GameEvent::saved});
    QVERIFY_THROWS_EXCEPTION(CannotCreateFile,
                             session.save(dir.filePath("no/such/folder/game.pitchgame").toStdString()));
    session.open(dir.filePath("game.pitchgame").toStdString());
    QCOMPARE(told, std::vector<GameEvent>{GameEvent::saved});

    QVERIFY(session.finish());
    QCOMPARE(told, (std::vector<GameEvent>{GameEvent::saved, GameEvent::finished}));
}

// The scorer's first action of a game without a date dates it, by an action of its own before it; an
// action refused or ignored dates nothing and leaves the journal and the game unchanged.
void tst_GameSession::enteredFirstActionDatesTheGame_data() {
    QTest::addColumn<Actions>("before"); // entered first
    QTest::addColumn<Action>("action");
    QTest::addColumn<Actions>("actions"); // the game's actions afterwards
    const std::string today = "2026-06-01";
    GameInfo dated;
    dated.date = today;
    const Action dating = game_info_action(dated);
    GameInfo opponent;
    opponent.opponent = "台南";
    GameInfo opponent_dated = opponent;
    opponent_dated.date = "2026-05-30";
    QTest::newRow("a first pitch") << Actions{} << kStrike << Actions{dating, kStrike};
    QTest::newRow("a first pitch refused") << Actions{} << kRefused << Actions{};
    QTest::newRow("a first press that changes nothing") << Actions{} << kNext << Actions{};
    QTest::newRow("a first change of pitcher") << Actions{} << kChange << Actions{dating, kChange};
    QTest::newRow("game details without a date")
        << Actions{} << game_info_action(opponent) << Actions{game_info_action(opponent)};
    QTest::newRow("after a dated game's details") << Actions{game_info_action(opponent_dated)} << kBall
                                                  << Actions{game_info_action(opponent_dated), kBall};
    QTest::newRow("a second pitch") << Actions{kStrike} << kBall << Actions{dating, kStrike, kBall};
    QTest::newRow("a refused second pitch") << Actions{kStrike} << kRefused << Actions{dating, kStrike};
}

void tst_GameSession::enteredFirstActionDatesTheGame() {
    QFETCH(Actions, before);
    QFETCH(Action, action);
    QFETCH(Actions, actions);
    QTemporaryDir dir;
    const QString path = dir.filePath("journal.pitchgame");
    GameSession session;
    QVERIFY(session.protect(path.toStdString()));
    for (const Action& a : before)
        QVERIFY(session.enter(a, "2026-06-01").applied);
    const QStringList journal_before = journal_lines(path);
    const bool modified_before = session.modified();

    const ActionResult r = session.enter(action, "2026-06-01");
    QCOMPARE(session.game().actions(), actions);
    QCOMPARE(journal_lines(path).size(), int(actions.size()) + 1);
    if (!r.applied) {
        QCOMPARE(journal_lines(path), journal_before);
        QCOMPARE(session.modified(), modified_before);
    }
    GameSession replayed;
    replayed.load(actions);
    QVERIFY(session.log() == replayed.log());
}

#include "tst_game_session.moc"
