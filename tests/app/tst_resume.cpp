// SPDX-License-Identifier: GPL-3.0-or-later
// The journal at start-up, as the scorer meets it: whatever stands at its path is resumed, or kept aside
// under a dated name with a message that says where and why, or (a journal of nothing) deleted; a second
// window records nothing of its own; a full or read-only disk never costs the game.
//
// The cases of a file its user may not read or write skip as root; CTest runs this program again as an
// unprivileged user (tst_resume_unprivileged). The cases of a full or read-only disk mount a small tmpfs
// and skip where that is not allowed.
#include "app/resume.h"
#include "entry/game_files.h"
#include "entry/game_format.h"
#include "support/app_session.h"
#include "support/child.h"
#include "support/entry_window.h"
#include "support/odd_files.h"
#include "support/small_disk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pitch;
using namespace pitch::testing;

namespace {

const Choice strike{0, 0, 0, 0, 0, 0};
const Choice ball{1, 6, 1, 0, 0, 0};

// Answers every message box shown while `run` runs: the resume question with `answer`, any other with
// OK. Returns each box's designer name (or "message") and text, in order.
QStringList answering(QMessageBox::StandardButton answer, const std::function<void()>& run) {
    QStringList seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const bool question = box->objectName() == "ResumeQuestion";
        seen << (question ? "ResumeQuestion: " : "message: ") + box->text();
        box->button(question ? answer : QMessageBox::Ok)->click();
    });
    timer.start();
    run();
    return seen;
}

QString data_folder() {
    return QFileInfo(journal_path()).absolutePath();
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The file itself, whatever it is: a renamed file keeps its device, inode and mode.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    mode_t mode = 0;
    bool operator==(const Identity&) const = default;
};
Identity identity(const QString& path) {
    struct stat st {};
    if (::lstat(path.toStdString().c_str(), &st) != 0)
        return {};
    return {st.st_dev, st.st_ino, st.st_mode};
}

QStringList dated_journals() {
    return QDir(data_folder()).entryList({"journal-*.pitchgame"}, QDir::AllEntries | QDir::System);
}

QString warning_of(TForm_M& m) {
    auto* label = m.findChild<QLabel*>("unprotected_warning");
    return label ? label->text() : QString();
}

std::string text(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines)
        (t += l) += '\n';
    return t;
}

// Two pitches of a pitcher named 甲, as a journal holds them.
const std::vector<std::string> kTwoPitches = {
    format_header(),
    R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":2,"name":"甲"})",
    R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":2,"name":"甲"})",
};

bool unprivileged() {
    return ::geteuid() != 0;
}

// Start-up offers the two pitches in the journal and, answered Yes, resumes and journals them.
void expect_resumed(Session& s) {
    const QStringList boxes = answering(QMessageBox::Yes, [&] { protect_game(s.forms); });
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].startsWith("ResumeQuestion"));
    QCOMPARE(s.forms.session.log().pitch_n, 2);
    QVERIFY(s.forms.session.is_protected());
}

} // namespace

Q_DECLARE_METATYPE(std::optional<OddFile>)

class tst_Resume : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void whatStandsAtTheJournal_data();
    void whatStandsAtTheJournal();
    void resumeKeepsEveryActionOnADiskThatCannotBeWritten_data();
    void resumeKeepsEveryActionOnADiskThatCannotBeWritten();
    void secondWindowRecordsNothing();
    void lockOfACrashedWindowIsTakenOver();

  private:
    std::optional<QTemporaryDir> data_home_;
};

// Each case a data folder of its own, never the user's.
void tst_Resume::init() {
    data_home_.emplace();
    qputenv("XDG_DATA_HOME", data_home_->path().toUtf8());
    QVERIFY(QDir().mkpath(data_folder()));
}

void tst_Resume::whatStandsAtTheJournal_data() {
    QTest::addColumn<std::optional<OddFile>>("odd"); // what stands there instead of a file
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");         // of a file; 0644 for the usual
    QTest::addColumn<QString>("answer");   // to the resume question; empty: no question is asked
    QTest::addColumn<int>("pitches");      // of the game afterwards
    QTest::addColumn<QStringList>("said"); // pieces of the message after; empty: no message
    QTest::addColumn<bool>("aside");       // kept under a dated name (else deleted or resumed in place)

    const auto bytes = [](const std::vector<std::string>& lines) {
        return QByteArray::fromStdString(text(lines));
    };
    const QByteArray game = bytes(kTwoPitches);
    const QStringList kept{"已另存為"};
    const QStringList unreadable = QStringList{"無法讀取", "不是一般檔案"} + kept;

    QTest::newRow("nothing but the header: deleted")
        << std::optional<OddFile>() << bytes({format_header()}) << 0644 << "" << 0 << QStringList{} << false;
    QTest::newRow("a game, resumed") << std::optional<OddFile>() << game << 0644 << "yes" << 2
                                     << QStringList{} << false;
    QTest::newRow("a game, declined") << std::optional<OddFile>() << game << 0644 << "no" << 0
                                      << QStringList{"沒有繼續", "可用「開啟比賽…」開啟"} + kept << true;
    QTest::newRow("a game cut short, resumed in part")
        << std::optional<OddFile>() << game + R"({"do":"pitch","co)" << 0644 << "yes" << 2
        << QStringList{"只讀回了前段", "第 4 行"} + kept << true;
    QByteArray flipped = game;
    flipped[3] = 'F';
    QTest::newRow("a flipped byte in the header") << std::optional<OddFile>() << flipped << 0644 << "" << 0
                                                  << QStringList{"第 1 行", "不是比賽檔"} + kept << true;
    QTest::newRow("a byte-order mark") << std::optional<OddFile>() << "\xEF\xBB\xBF" + game << 0644 << "" << 0
                                       << QStringList{"第 1 行"} + kept << true;
    QTest::newRow("a newer version") << std::optional<OddFile>()
                                     << bytes({R"({"format":"pitchgame","version":4})", kTwoPitches[1]})
                                     << 0644 << "" << 0 << QStringList{"第 1 行", "版本 4"} + kept << true;
    QTest::newRow("a first action the rules refuse")
        << std::optional<OddFile>()
        << bytes({format_header(), R"({"do":"pitch","codes":[1,1,1,2,2,1],"hand":2,"name":""})"}) << 0644
        << "" << 0 << QStringList{"第 2 行", "輸入錯誤"} + kept << true;
    QTest::newRow("undo lines only") << std::optional<OddFile>()
                                     << bytes({format_header(), R"({"do":"undo"})"}) << 0644 << "" << 0
                                     << QStringList{"第 2 行", "沒有可復原"} + kept << true;
    QTest::newRow("every action undone")
        << std::optional<OddFile>() << game + bytes({R"({"do":"undo"})", R"({"do":"undo"})"}) << 0644 << ""
        << 0 << QStringList{"沒有可繼續的動作"} + kept << true;
    QTest::newRow("a FIFO") << std::optional(OddFile::fifo) << QByteArray() << 0644 << "" << 0 << unreadable
                            << true;
    QTest::newRow("a link to /dev/zero")
        << std::optional(OddFile::link_to_dev_zero) << QByteArray() << 0644 << "" << 0 << unreadable << true;
    QTest::newRow("a folder") << std::optional(OddFile::folder) << QByteArray() << 0644 << "" << 0
                              << unreadable << true;
    QTest::newRow("mode 0000") << std::optional<OddFile>() << game << 0000 << "" << 0
                               << QStringList{"無法讀取", "沒有權限"} + kept << true;
    QTest::newRow("mode 0200") << std::optional<OddFile>() << game << 0200 << "" << 0
                               << QStringList{"無法讀取", "沒有權限"} + kept << true;
}

// What was there is never deleted or changed (the one exception: a journal of nothing), and whatever
// was not resumed whole is kept under a dated name that the message names. The new game is journaled.
void tst_Resume::whatStandsAtTheJournal() {
    QFETCH(std::optional<OddFile>, odd);
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    QFETCH(QString, answer);
    QFETCH(int, pitches);
    QFETCH(QStringList, said);
    QFETCH(bool, aside);
    if ((mode & 0444) == 0 && !unprivileged())
        QSKIP("root may read any file: this case needs an unprivileged user (tst_resume_unprivileged)");

    const QString path = journal_path();
    if (odd) {
        QVERIFY(put_odd_file(*odd, path));
    } else {
        write_file(path, content);
        QCOMPARE(::chmod(path.toStdString().c_str(), static_cast<mode_t>(mode)), 0);
    }
    const Identity before = identity(path);

    Session g;
    const QStringList boxes =
        answering(answer == "yes" ? QMessageBox::Yes : QMessageBox::No, [&] { protect_game(g.forms); });

    QStringList expected_boxes;
    if (!answer.isEmpty())
        expected_boxes << "ResumeQuestion";
    if (!said.isEmpty())
        expected_boxes << "message";
    QStringList kinds;
    for (const QString& b : boxes)
        kinds << b.section(':', 0, 0);
    QCOMPARE(kinds, expected_boxes);
    for (const QString& piece : said)
        QVERIFY2(boxes.constLast().contains(piece), qPrintable(boxes.constLast()));

    QCOMPARE(g.forms.session.log().pitch_n, pitches);
    const QStringList dated = dated_journals();
    QCOMPARE(dated.size(), aside ? 1 : 0);
    if (aside) {
        QCOMPARE(identity(data_folder() + "/" + dated[0]), before);
        QVERIFY2(boxes.constLast().contains(dated[0]), qPrintable(boxes.constLast()));
    }

    // The game as it now stands is journaled.
    QVERIFY(g.forms.session.is_protected());
    pitch_it(g.m(), ball);
    QCOMPARE(bytes_of(path).toStdString(),
             game_text(g.forms.session.game().actions(), {}, &g.forms.session.log(), g.forms.session.id()));
}

void tst_Resume::resumeKeepsEveryActionOnADiskThatCannotBeWritten_data() {
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a full disk") << "full"
                                 << "磁碟已滿";
    QTest::newRow("a read-only disk") << "read-only disk"
                                      << "磁碟是唯讀的";
    QTest::newRow("a read-only journal") << "read-only journal"
                                         << "沒有權限";
}

// Yes to the question brings the game back though its journal cannot be started again; the window says
// why in red, the game goes on, and the end of the game (its exit batch done) leaves the journal as it was.
void tst_Resume::resumeKeepsEveryActionOnADiskThatCannotBeWritten() {
    QFETCH(QString, block);
    QFETCH(QString, reason);
    std::optional<SmallDisk> disk;
    if (block == "read-only journal") {
        if (!unprivileged())
            QSKIP("root may write any file: this case needs an unprivileged user (tst_resume_unprivileged)");
    } else {
        disk.emplace(data_home_->path(), 512);
        NEEDS_SMALL_DISK(*disk);
        QVERIFY(QDir().mkpath(data_folder()));
    }
    const QString path = journal_path();
    const QByteArray journal = QByteArray::fromStdString(text(kTwoPitches));
    write_file(path, journal);
    if (block == "full")
        disk->fill();
    else if (block == "read-only disk")
        QVERIFY(disk->make_read_only());
    else
        QCOMPARE(::chmod(path.toStdString().c_str(), 0444), 0);

    Session g;
    const QStringList boxes = answering(QMessageBox::Yes, [&] { protect_game(g.forms); });
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(g.forms.session.log().pitch_n, 2);
    QVERIFY(!g.forms.session.is_protected());
    QVERIFY2(warning_of(g.m()).contains(reason), qPrintable(warning_of(g.m())));
    QVERIFY2(!warning_of(g.m()).contains("Cannot"), qPrintable(warning_of(g.m())));
    pitch_it(g.m(), strike);
    QCOMPARE(g.forms.session.log().pitch_n, 3);

    // The game's end stores it into the library, which cannot be written there either: a message.
    bool finished = false;
    answering(QMessageBox::Ok, [&] { finished = g.forms.session.finish(); });
    QVERIFY(finished);
    QCOMPARE(bytes_of(path), journal);
    QVERIFY(dated_journals().isEmpty());
}

// A second window on the same data folder says that the game is recorded in another window, runs without
// a journal of its own and never touches the first window's; once the first has ended, the next window
// finds its game.
void tst_Resume::secondWindowRecordsNothing() {
    const QString path = journal_path();
    auto first = std::make_unique<Session>();
    QCOMPARE(answering(QMessageBox::No, [&] { protect_game(first->forms); }), QStringList{});
    pitch_it(first->m(), strike);
    const QByteArray recorded = bytes_of(path);

    {
        Session second;
        const QStringList boxes = answering(QMessageBox::Yes, [&] { protect_game(second.forms); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains("另一個視窗正在記錄比賽"), qPrintable(boxes[0]));
        QVERIFY(!second.forms.session.is_protected());
        QVERIFY(warning_of(second.m()).contains("另一個視窗"));
        QCOMPARE(second.forms.session.log().pitch_n, 0);
        pitch_it(second.m(), ball);
        QVERIFY(second.forms.session.finish()); // its exit batch ran
    }
    QCOMPARE(bytes_of(path), recorded);
    QVERIFY(dated_journals().isEmpty());

    pitch_it(first->m(), ball); // the first window still records into the journal
    QCOMPARE(bytes_of(path).toStdString(), game_text(first->forms.session.game().actions(), {},
                                                     &first->forms.session.log(), first->forms.session.id()));
    first.reset(); // closed without "結束": its journal stays, its lock goes

    Session third;
    expect_resumed(third);
}

// A window that crashed left its lock behind: the next window takes it over and offers the game.
void tst_Resume::lockOfACrashedWindowIsTakenOver() {
    write_file(journal_path(), QByteArray::fromStdString(text(kTwoPitches)));
    const QString lock_path = data_folder() + "/journal.lock";
    const pid_t crashed = ::fork();
    QVERIFY(crashed >= 0);
    if (crashed == 0) {
        QLockFile lock(lock_path);
        ::_exit(lock.tryLock(0) ? 0 : 1); // no unlock: the process is gone as after a crash
    }
    int status = 0;
    QCOMPARE(::waitpid(crashed, &status, 0), crashed);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFile::exists(lock_path));

    Session g;
    expect_resumed(g);
}

QTEST_MAIN(tst_Resume)
#include "tst_resume.moc"
