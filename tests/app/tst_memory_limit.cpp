// SPDX-License-Identifier: GPL-3.0-or-later
// Memory that runs out: the program reads a large valid game file (near the 64 MB limit) under an
// address-space limit (prlimit), for --export csv and --import. Each run either finishes whole or ends
// with "記憶體不足：PATH" and status 1, leaving no output; never a signal or an abort. The limits are
// taken above what the program needs for a small file on this build, so that the table means the same
// on every build and machine. A game under way, short of memory while such a file is opened, stays. The
// command line's module and the windows', short of room to load, are refused with their reason.
#include "entry/game.h"
#include "entry/game_format.h"
#include "entry/game_session.h"
#include "library/library.h"
#include "support/game.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <malloc.h>
#include <sys/resource.h>

using namespace pitch;
using namespace pitch::testing;

namespace {

constexpr qint64 kMiB = qint64{1} << 20;

// A game of nearly every action a game may hold and nearly the bytes a file may: runner outs, then pitch
// lines with the longest name, each taken back, then three pitches that stay.
QByteArray large_game() {
    std::string longest;
    for (int i = 0; i < 37; ++i) // 111 bytes, as long as a name may be
        longest += "王";
    const Action pitch = pitch_action(named(P(1, 5, 1, 1), longest, 2));
    const std::string out = action_line(plain_action(ActionKind::runner_out)) + "\n";
    const std::string taken_back = action_line(pitch) + "\n" + std::string(undo_line()) + "\n";
    std::string text = format_header("3f0c9a4e-5b1d-4c2a-9e8f-0a1b2c3d4e5f") + "\n";
    text.reserve(std::size_t{63} << 20);
    for (int i = 0; i < 99'990; ++i)
        text += out;
    while (text.size() + taken_back.size() < (std::size_t{62} << 20))
        text += taken_back;
    for (int i = 0; i < 3; ++i)
        text += action_line(pitch) + "\n";
    return QByteArray::fromStdString(text);
}

QByteArray small_game() {
    const Action pitch = pitch_action(named(P(1, 5, 1, 1), "王", 2));
    return QByteArray::fromStdString(game_text(std::vector<Action>(3, pitch)));
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the fixture file");
}

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Run {
    bool signalled = false;
    int status = -1;
    QString out, err;
};

// The program with `arguments` under an address-space limit of `limit` bytes (none for 0).
Run run_program(qint64 limit, const QStringList& arguments) {
    const QString program = QString::fromLocal8Bit(qgetenv("PITCH_PROGRAM"));
    QProcess p;
    if (limit > 0)
        p.start(QStandardPaths::findExecutable("prlimit"),
                QStringList{QString("--as=%1").arg(limit), program} + arguments);
    else
        p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(120000))
        qFatal("the program did not end");
    r.signalled = p.exitStatus() == QProcess::CrashExit;
    r.status = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The program's whole address space: what this process has mapped, in bytes.
qint64 address_space_in_use() {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

} // namespace

class tst_MemoryLimit : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void commandUnderLimits_data();
    void commandUnderLimits();
    void openKeepsTheGame_data();
    void openKeepsTheGame();
    void modulesUnderLimit();

  private:
    QTemporaryDir dir_;
    QString large_, small_;
};

void tst_MemoryLimit::initTestCase() {
    // Large blocks always mapped and freed memory given back, so that the address space in use is what
    // the program holds, not room kept for later.
    QVERIFY(::mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1);
    QVERIFY(::mallopt(M_TRIM_THRESHOLD, 128 * 1024) == 1);
    QVERIFY2(!QStandardPaths::findExecutable("prlimit").isEmpty(), "prlimit (util-linux) is not installed");
    QVERIFY(!qEnvironmentVariableIsEmpty("PITCH_PROGRAM"));
    large_ = dir_.filePath("large.pitchgame");
    small_ = dir_.filePath("small.pitchgame");
    write(large_, large_game());
    write(small_, small_game());
}

void tst_MemoryLimit::commandUnderLimits_data() {
    QTest::addColumn<bool>("import");
    QTest::newRow("--export csv") << false;
    QTest::newRow("--import into SQLite") << true;
}

void tst_MemoryLimit::commandUnderLimits() {
    QFETCH(bool, import);
    const QString out = dir_.filePath("out.csv"), db = dir_.filePath("library.sqlite");
    const auto clear = [&] {
        for (const QString& f : {out, db, db + "-wal", db + "-shm"})
            QFile::remove(f);
    };
    const auto arguments = [&](const QString& game) {
        return import ? QStringList{"--db", db, "--import", game} : QStringList{"--export", "csv", game, out};
    };
    const auto games_stored = [&] {
        Library library(LibraryPlace{LibraryPlace::Kind::sqlite, db, {}, {}, {}, 5432});
        return library.game_count();
    };

    // Unlimited, the large file goes through; its output is what every run that succeeds must give.
    clear();
    const Run whole = run_program(0, arguments(large_));
    QVERIFY2(whole.status == 0 && !whole.signalled, qPrintable(whole.err));
    const QByteArray expected = import ? QByteArray() : bytes_of(out);
    QVERIFY(import || expected.count("\r\n") == 4); // a header and the three pitches that stay

    // What this build needs for the small file: the least limit, to a MiB, under which it succeeds. Below
    // it the program may not start at all: the loader, or Qt's own initialisers before main(), which
    // abort when they cannot allocate.
    qint64 low = 16, high = 4096;
    while (low < high) {
        const qint64 mid = (low + high) / 2;
        clear();
        const bool through = run_program(mid * kMiB, arguments(small_)).status == 0;
        (through ? high : low) = through ? mid : mid + 1;
    }
    QVERIFY2(high < 4096, "the small file does not go through under any limit");
    const qint64 needed = high * kMiB;

    // From generous to tight above that; the large file's text alone needs 62 MiB more.
    int short_of_memory = 0;
    for (const int more : {256, 128, 112, 96, 64, 32, 0}) {
        clear();
        const Run r = run_program(needed + more * kMiB, arguments(large_));
        const QString at = QString("%1 MiB above the %2 MiB the small file needs: status %3, %4")
                               .arg(more)
                               .arg(high)
                               .arg(r.status)
                               .arg(r.err);
        QVERIFY2(!r.signalled && (r.status == 0 || r.status == 1), qPrintable(at));
        if (r.status == 0) {
            if (import) {
                QCOMPARE(r.out, "imported " + large_ + "\n");
                QCOMPARE(games_stored(), 1);
            } else {
                QVERIFY2(bytes_of(out) == expected, qPrintable(at));
            }
            QVERIFY2(r.err.isEmpty(), qPrintable(at));
            continue;
        }
        ++short_of_memory;
        if (import) {
            QCOMPARE(r.err, "記憶體不足：" + large_ + "\n");
            QCOMPARE(r.out, "refused " + large_ + ": 記憶體不足\n");
            QCOMPARE(games_stored(), 0);
        } else {
            QCOMPARE(r.err, "pitchchart: 記憶體不足：" + large_ + "\n");
            QVERIFY2(!QFileInfo::exists(out), qPrintable(at));
        }
    }
    QVERIFY(short_of_memory > 0);
    clear();
}

void tst_MemoryLimit::openKeepsTheGame_data() {
    QTest::addColumn<int>("more"); // MiB left above what the program has mapped when it opens the file
    QTest::newRow("8 MiB left") << 8;
    QTest::newRow("40 MiB left") << 40;
}

// The window's 開啟比賽… opens through its session: the large file, opened while less memory is left than
// its text takes, is refused for 記憶體不足 (what the window shows) and the game under way and its journal
// stay as they were. (Through the menu the file dialog's own threads may be refused their stacks under
// such a limit, and Qt then waits for them for ever.)
void tst_MemoryLimit::openKeepsTheGame() {
    QFETCH(int, more);
    QTemporaryDir dir;
    const std::string journal = dir.filePath("journal.pitchgame").toStdString();
    GameSession session;
    QVERIFY(session.protect(journal));
    QVERIFY(session.apply(pitch_action(named(P(2, 7, 2, 1), "王", 2))).applied);
    const PitchLog kept = session.log();
    const std::vector<Action> actions = session.game().actions();
    const QByteArray journaled = bytes_of(QString::fromStdString(journal));

    rlimit before{};
    QVERIFY(::getrlimit(RLIMIT_AS, &before) == 0);
    OpenedGame opened;
    bool threw = false;
    {
        const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_AS, &before); });
        ::malloc_trim(0);
        rlimit tight = before;
        tight.rlim_cur = static_cast<rlim_t>(address_space_in_use() + more * kMiB);
        QVERIFY(::setrlimit(RLIMIT_AS, &tight) == 0);
        try {
            opened = session.open(large_.toStdString(), [] { return true; });
        } catch (const std::bad_alloc&) {
            threw = true; // what the window's guard shows as 記憶體不足
        }
    }
    QVERIFY(!opened.loaded);
    if (!threw)
        QCOMPARE(QString::fromStdString(opened.refused), "無法讀取比賽檔 " + large_ + "：記憶體不足");
    QVERIFY(session.log() == kept);
    QVERIFY(session.game().actions() == actions);
    QCOMPARE(bytes_of(QString::fromStdString(journal)), journaled);
}

// The PDF draws with the windows' libraries, which the program loads with its windows' module only then:
// just above what the program needs to start and answer --version, the module and the libraries it
// needs find no room, and the program says so (status 1) instead of starting half a module.
void tst_MemoryLimit::modulesUnderLimit() {
    // The lowest limit in MiB under which `--version` ends as `through` says.
    const auto lowest_limit = [](const std::function<bool(const Run&)>& through) {
        qint64 low = 1, high = 4096;
        while (low < high) {
            const qint64 mid = (low + high) / 2;
            if (through(run_program(mid * kMiB, {"--version"})))
                high = mid;
            else
                low = mid + 1;
        }
        return high;
    };
    const qint64 high = lowest_limit([](const Run& r) { return r.status == 0; });
    QVERIFY2(high < 4096, "--version does not answer under any limit");
    // The launcher starts with room for itself, libc and the loader; the command line's module needs far
    // more (Qt Core and its Unicode data), and short of it is refused with its reason.
    const qint64 start = lowest_limit([](const Run& r) { return r.signalled || r.status != 127; });
    QVERIFY2(start + 8 < high,
             qPrintable(QString("the launcher starts at %1 MiB, --version at %2").arg(start).arg(high)));
    for (const int more : {0, 8}) {
        const Run r = run_program((start + more) * kMiB, {"--version"});
        const QString at = QString("%1 MiB above the %2 MiB the launcher needs: status %3, %4")
                               .arg(more)
                               .arg(start)
                               .arg(r.status)
                               .arg(r.err);
        QVERIFY2(!r.signalled && r.status == 1 && r.out.isEmpty(), qPrintable(at));
        QVERIFY2(r.err.startsWith("pitchchart: 無法載入命令列模組 "), qPrintable(at));
    }
    const QString out = dir_.filePath("small.pdf");
    for (const int more : {0, 8}) {
        const Run r = run_program((high + more) * kMiB, {"--export", "pdf", small_, out});
        const QString at = QString("%1 MiB above the %2 MiB --version needs: status %3, %4")
                               .arg(more)
                               .arg(high)
                               .arg(r.status)
                               .arg(r.err);
        QVERIFY2(!r.signalled && r.status == 1, qPrintable(at));
        QVERIFY2(r.err.startsWith("pitchchart: 無法載入視窗模組 "), qPrintable(at));
        QVERIFY(!QFileInfo::exists(out));
    }
    // Unlimited, the same export goes through.
    const Run whole = run_program(0, {"--export", "pdf", small_, out});
    QVERIFY2(whole.status == 0 && bytes_of(out).startsWith("%PDF-"), qPrintable(whole.err));
}

QTEST_GUILESS_MAIN(tst_MemoryLimit)
#include "tst_memory_limit.moc"
