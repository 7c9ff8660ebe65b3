// SPDX-License-Identifier: GPL-3.0-or-later
// A whole game entered through the real main window, then "結束" and the batch save of every report.
#include "app/forms.h"
#include "app/resume.h"
#include "entry/game_files.h"
#include "reports/Unit_set.h"
#include "support/app_session.h"
#include "support/child.h"
#include "support/entry_window.h"
#include "support/modal.h"
#include "support/odd_files.h"
#include "tables/Unit_bad_ball.h"
#include "text/cp950.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

using namespace pitch;
using namespace pitch::testing;
using pitch::testing::child;

namespace {

const Choice strike{0, 0, 0, 0, 0, 0};        // 快速直球 內角低球 好球 未揮棒
const Choice ball{1, 6, 1, 0, 0, 0};          // 曲球 外角低球 壞球
const Choice miss{2, 4, 0, 1, 0, 0};          // 滑球 中間中等高度球 揮棒落空
const Choice intentional{0, 4, 2, 0, 0, 0};   // 快速直球 中間中等高度球 故意壞球
const Choice double_play{3, 3, 0, 5, 2, 3};   // 變速球 中間低球 雙殺打 中間 滾地
const Choice outfield_hit{0, 1, 0, 13, 1, 1}; // 外野安打 左 高飛
const Choice fly_out{5, 5, 0, 3, 3, 1};       // 切球 中間高球 高飛球被接殺 右 高飛
const Choice failed_bunt{0, 0, 0, 7, 1, 4};   // 兩好球後觸擊失敗 左 短打
const Choice hit_by_pitch{0, 0, 1, 11, 0, 0}; // 觸身球上壘 on a ball

void name_pitcher(TForm_M& m, const QString& name, int hand) {
    child<QLineEdit>(m, "Edit1_name")->insert(name);
    child<RadioGroup>(m, "RadioGroup_st")->item(hand)->click();
}

// Three innings, four pitcher numbers (the second replaced before his first pitch), seventeen pitches.
void play_game(TForm_M& m) {
    name_pitcher(m, "甲", 1);
    for (Choice c : {strike, ball, miss, miss}) // batter 1 strikes out
        pitch_it(m, c);
    click(child<QPushButton>(m, "Button_next"));
    for (int i = 0; i < 4; ++i) // batter 2 walks on four intentional balls
        pitch_it(m, intentional);
    click(child<QPushButton>(m, "Button_next"));
    pitch_it(m, double_play); // batter 3, one out: the inning ends
    click(child<QPushButton>(m, "Button_next"));
    QCOMPARE(child<QLineEdit>(m, "Edit_game")->text(), QString("2"));

    click(child<QPushButton>(m, "Button_change"));
    click(child<QPushButton>(m, "Button_change"));
    name_pitcher(m, "丙", 0);
    pitch_it(m, outfield_hit);
    click(child<QPushButton>(m, "Button_next"));
    click(child<QPushButton>(m, "Button_run_out"));
    click(child<QPushButton>(m, "Button_run_out"));
    pitch_it(m, strike);
    pitch_it(m, ball);
    click(child<QPushButton>(m, "Button_run_out")); // third out in the middle of batter 5's at-bat
    QCOMPARE(child<QLineEdit>(m, "Edit_game")->text(), QString("3"));
    QCOMPARE(child<QLineEdit>(m, "Edit_g")->text(), QString("0"));

    pitch_it(m, fly_out); // batter 5 again, from 0-0
    click(child<QPushButton>(m, "Button_next"));
    click(child<QPushButton>(m, "Button_change"));
    name_pitcher(m, "丁", 1);
    for (Choice c : {strike, strike, failed_bunt})
        pitch_it(m, c);
    click(child<QPushButton>(m, "Button_next"));
    pitch_it(m, hit_by_pitch);
    click(child<QPushButton>(m, "Button_next"));
    QCOMPARE(m.log().pitch_n, 17);
    QCOMPARE(m.log().pitcher_no, 4);
    QCOMPARE(child<QLineEdit>(m, "Edit_out")->text(), QString("2"));
}

// What a save dialog showed when it opened.
struct SeenDialog {
    QString name, title, proposed;
    QStringList filters;
    bool operator==(const SeenDialog&) const = default;
};
using SeenDialogs = std::shared_ptr<std::vector<SeenDialog>>;

char* toString(const SeenDialog& d) {
    return QTest::toString(d.name + " | " + d.title + " | " + d.proposed + " | " + d.filters.join(';'));
}

// Answers the next `count` save dialogs with the same path, one after another, noting what each showed.
void answer_save_dialogs(int count, const QString& path, SeenDialogs seen) {
    when_modal<QFileDialog>([=](QFileDialog* d) {
        auto* name_box = d->findChild<QLineEdit*>("fileNameEdit");
        seen->push_back({d->objectName(), d->windowTitle(), name_box->text(), d->nameFilters()});
        QFileInfo info(path);
        d->setDirectory(info.absolutePath());
        name_box->setText(info.fileName());
        QMetaObject::invokeMethod(d, "accept");
        if (count > 1)
            answer_save_dialogs(count - 1, path, seen);
    });
}

void cancel_save_dialogs(int count, std::shared_ptr<int> answered) {
    when_modal<QFileDialog>([=](QFileDialog* d) {
        ++*answered;
        d->reject();
        if (count > 1)
            cancel_save_dialogs(count - 1, answered);
    });
}

// A saved file's lines, decoded from Big5; fails the test if the bytes are not all CP950 or a line
// lacks its CR LF.
QStringList read_lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<missing " + path + ">"};
    const QByteArray bytes = f.readAll();
    const std::string raw(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    const std::string utf8 = from_cp950(raw);
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos || to_cp950(utf8) != raw)
        return {"<not Big5 " + path + ">"};
    if (!bytes.endsWith("\r\n"))
        return {"<no final CR LF " + path + ">"};
    QStringList lines = QString::fromStdString(utf8).split("\r\n");
    lines.removeLast();
    return lines;
}

} // namespace

class tst_GameEndToEnd : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void batchSaveWritesEveryReport();
    void cancelEverySaveWritesNothing();
    void cancelAtTheQuestionEndsAtOnce();
    void failedSaveKeepsTheGameOpen();
    void killedGameIsResumed();
    void correctedPitcherSavesAsIfEnteredSo();
    void declinedJournalIsKeptAside();
    void unwritableJournalFolderWarns();
    void savedGameOpensAgain();
    void saveKeysAskOnceThenSaveInPlace();
    void damagedGameFileLoadsItsValidPart();
    void fifoPickedInOpenIsRefused();
    void eachReportProposesItsOwnLastChoice();

  private:
    QTemporaryDir data_home_;
};

// The journal goes to a folder of the test's own, never the user's.
void tst_GameEndToEnd::initTestCase() {
    qputenv("XDG_DATA_HOME", data_home_.path().toUtf8());
}

void tst_GameEndToEnd::batchSaveWritesEveryReport() {
    Session g;
    play_game(g.m());
    QTemporaryDir dir;
    const QString base = dir.filePath("g");
    auto seen = std::make_shared<SeenBox>();
    auto dialogs = std::make_shared<std::vector<SeenDialog>>();
    answer_message_box(QMessageBox::Ok, seen);
    answer_save_dialogs(12, base, dialogs);
    child<QAction>(g.m(), "N_close")->trigger();

    QCOMPARE(seen->title, QString("確認視窗"));
    QCOMPARE(seen->text, QString("未存檔！是否存檔？"));
    QVERIFY(!g.m().isVisible());

    // Each dialog names its report (and the distribution's its condition), keeps its own filter, and
    // proposes the name chosen in the first, so that Enter answers all but the first.
    const QStringList txt{"*.txt"}, all = dialogs->back().filters;
    QVERIFY(!all.contains("*.txt"));
    const std::vector<SeenDialog> expected_dialogs{
        {"SaveDialog_play", "儲存 統計表（打擊者狀態）", "data", txt},
        {"SaveDialog_play", "儲存 統計表（擊出之球飛行方向）", "g", txt},
        {"SaveDialog_play", "儲存 統計表（擊出之球飛行方式）", "g", txt},
        {"SaveDialog_play", "儲存 統計表（好壞球）", "g", txt},
        {"SaveDialog_bad", "儲存 壞球統計表", "g", all},
        {"SaveDialog_fly", "儲存 高飛接殺統計表", "g", all},
        {"SaveDialog_23", "儲存 雙、三殺打統計表", "g", all},
        {"SaveDialog_short", "儲存 短打統計表", "g", all},
        {"SaveDialog_no", "儲存 揮棒落空統計表", "g", all},
        {"SaveDialog_tol", "儲存 球數記錄表", "g", all},
        {"SaveDialog_play", "儲存 安打統計表", "g", all},
        {"SaveDialog_set", "儲存 配球表", "g", all},
    };
    QCOMPARE(dialogs->size(), expected_dialogs.size());
    for (std::size_t i = 0; i < expected_dialogs.size(); ++i)
        QCOMPARE((*dialogs)[i], expected_dialogs[i]);

    // The expected names: two files per pitcher and condition, seven tables, one report per pitcher.
    const QStringList names{"甲", "", "丙", "丁"};
    QStringList expected;
    for (QString cond : {"打擊者狀態", "擊出之球飛行方向", "擊出之球飛行方式", "好壞球"})
        for (int k = 1; k <= 4; ++k)
            for (QString kind : {"ball", "pos"})
                expected << QString("g%1之%2之%3之%4.txt").arg(cond).arg(k).arg(names[k - 1], kind);
    for (QString table : {"球數統計表", "安打統計表", "壞球統計表", "揮棒落空統計表", "高飛接殺統計表",
                          "雙、三殺打統計表", "短打統計表"})
        expected << "g" + table + ".xls";
    for (int k = 1; k <= 4; ++k)
        expected << QString("g配球表之%1之%2.txt").arg(k).arg(names[k - 1]);
    QStringList written = QDir(dir.path()).entryList(QDir::Files);
    written.sort();
    expected.sort();
    QCOMPARE(written, expected);

    // Line counts: header + listed pitches for the tables.
    const std::pair<const char*, int> table_lines[] = {
        {"球數統計表", 18},    {"安打統計表", 2},       {"壞球統計表", 4}, {"揮棒落空統計表", 3},
        {"高飛接殺統計表", 2}, {"雙、三殺打統計表", 2}, {"短打統計表", 2}};
    for (auto [table, lines] : table_lines)
        QCOMPARE(read_lines(base + table + ".xls").size(), lines);

    const QStringList record = read_lines(base + "球數統計表.xls");
    QCOMPARE(record[0],
             QString("球數\t局數\t棒次\t球種\t球進壘位置\t好壞球\t打擊者狀態\t球擊出方向\t球擊出方式\t"
                     "好球數\t壞球數\t出局狀態\t 投手"));
    QCOMPARE(record[1], QString("1\t1\t1\t快速直球\t內角低球\t好球\t未揮棒\t無\t無\t0\t0\t0\t甲"));
    QCOMPARE(record[6], QString("6\t1\t2\t快速直球\t中間中等高度球\t故意壞球\t未揮棒\t無\t無\t0\t1\t1\t甲"));
    QCOMPARE(record[13], QString("13\t3\t5\t切球\t中間高球\t好球\t高飛球被接殺\t右\t高飛\t0\t0\t0\t丙"));
    QCOMPARE(read_lines(base + "雙、三殺打統計表.xls")[1],
             QString("9\t1\t3\t變速球\t中間低球\t好球\t雙殺打\t中間\t滾地\t0\t0\t1\t甲"));
    QCOMPARE(read_lines(base + "壞球統計表.xls")[3],
             QString("17\t3\t7\t快速直球\t內角低球\t壞球\t觸身球上壘\t0\t0\t2\t丁"));

    // Distribution: pitcher 1 under batter status; the pitcher who never threw.
    const QStringList res1 = read_lines(base + "打擊者狀態之1之甲之ball.txt");
    QCOMPARE(res1.size(), 4 + 15 * 3 + 4);
    QCOMPARE(res1.mid(0, 6), (QStringList{"投手名字：甲", "---------------------", "投球方式：右投",
                                          "---------------------", "未揮棒", "---------------------"}));
    QCOMPARE(res1[6], QString("              快速直球(5)  ( 100.00%)"));
    QCOMPARE(res1[7], QString("              曲球(1)  ( 100.00%)"));
    const QStringList res2 = read_lines(base + "好壞球之2之之pos.txt");
    QCOMPARE(res2.size(), 4 + 2 * 3);
    QCOMPARE(res2[2], QString("投球方式："));

    // Count situations of pitcher 1: the intentional balls are listed nowhere.
    const QStringList set1 = read_lines(base + "配球表之1之甲.txt");
    QCOMPARE(set1.mid(0, 9), (QStringList{"投手名字:甲", "投球方式:右投", "---------------------", "第一球",
                                          "---------------------", "              快速直球(1) ( 50.00%)",
                                          "              變速球(1) ( 50.00%)", "########",
                                          "              內角低球(1) ( 50.00%)"}));
    QCOMPARE(set1.last(), QString("########")); // nothing at full count
    QCOMPARE(read_lines(base + "配球表之2之.txt").size(), 22);
}

void tst_GameEndToEnd::cancelEverySaveWritesNothing() {
    Session g;
    play_game(g.m());
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    auto answered = std::make_shared<int>(0);
    answer_message_box(QMessageBox::Ok);
    cancel_save_dialogs(12, answered);
    child<QAction>(g.m(), "N_close")->trigger();
    QCOMPARE(*answered, 12);
    QVERIFY(QDir(dir.path()).isEmpty());
    QVERIFY(!g.m().isVisible());
}

void tst_GameEndToEnd::cancelAtTheQuestionEndsAtOnce() {
    Session g;
    play_game(g.m());
    auto seen = std::make_shared<SeenBox>();
    answer_message_box(QMessageBox::Cancel, seen);
    child<QAction>(g.m(), "N_close")->trigger();
    QVERIFY(seen->shown);
    QVERIFY(!g.m().isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// A base name the dialog takes but too long once the report's words are added: the first file fails, the
// error is shown, the later steps are skipped and the game stays on screen.
void tst_GameEndToEnd::failedSaveKeepsTheGameOpen() {
    Session g;
    play_game(g.m());
    QTemporaryDir dir;
    const QString base = dir.filePath(QString(240, 'x'));
    auto error = std::make_shared<SeenBox>();
    auto dialogs = std::make_shared<std::vector<SeenDialog>>();
    answer_message_box(QMessageBox::Ok);
    answer_save_dialogs(1, base, dialogs);
    // The error box comes after the question and the dialog; arm it once the first two are answered.
    when_modal([&](QWidget* w) { return dialogs->size() == 1 && qobject_cast<QMessageBox*>(w) != nullptr; },
               [error](QWidget* w) {
                   auto* box = qobject_cast<QMessageBox*>(w);
                   error->text = box->text();
                   error->shown = true;
                   box->button(QMessageBox::Ok)->click();
               });
    child<QAction>(g.m(), "N_close")->trigger();
    QCOMPARE(dialogs->size(), std::size_t(1));
    QVERIFY(error->shown);
    QCOMPARE(error->text, "Cannot create file " + base + "打擊者狀態之1之甲之ball.txt");
    QVERIFY(g.m().isVisible());
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(g.m().log().pitch_n, 17);
}

namespace {

// Every file of a folder, by name, with its bytes.
std::map<QString, QByteArray> folder_files(const QString& dir) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files)) {
        QFile f(dir + "/" + name);
        if (f.open(QIODevice::ReadOnly))
            files[name] = f.readAll();
    }
    return files;
}

} // namespace

// A game whose program dies mid-game (no "結束": the journal stays, as after kill -9 or a power cut) is
// offered at the next start; resumed, it shows and saves exactly what the uninterrupted game would have.
void tst_GameEndToEnd::killedGameIsResumed() {
    QFile::remove(journal_path());
    QTemporaryDir straight;
    QTemporaryDir resumed;
    auto played = std::make_unique<PitchLog>();
    QStringList boxes;
    {
        Session g;
        protect_game(g.forms); // no journal yet: no question
        play_game(g.m());
        *played = g.forms.session.log();
        boxes = {child<QLineEdit>(g.m(), "Edit_g")->text(),   child<QLineEdit>(g.m(), "Edit_b")->text(),
                 child<QLineEdit>(g.m(), "Edit_tg")->text(),  child<QLineEdit>(g.m(), "Edit_tb")->text(),
                 child<QLineEdit>(g.m(), "Edit_out")->text(), child<QLineEdit>(g.m(), "Edit_game")->text()};
        auto answered = std::make_shared<std::vector<SeenDialog>>();
        answer_save_dialogs(12, straight.filePath("g"), answered);
        batch_save(g.forms);
        QCOMPARE(answered->size(), std::size_t(12));
    }
    QVERIFY(QFile::exists(journal_path()));

    Session g;
    auto seen = std::make_shared<SeenBox>();
    answer_message_box(QMessageBox::Yes, seen);
    protect_game(g.forms);
    QVERIFY(seen->shown);
    QVERIFY2(seen->text.contains("第 3 局、17 球、4 位投手"), qPrintable(seen->text));
    QVERIFY(g.forms.session.log() == *played);
    QCOMPARE((QStringList{
                 child<QLineEdit>(g.m(), "Edit_g")->text(), child<QLineEdit>(g.m(), "Edit_b")->text(),
                 child<QLineEdit>(g.m(), "Edit_tg")->text(), child<QLineEdit>(g.m(), "Edit_tb")->text(),
                 child<QLineEdit>(g.m(), "Edit_out")->text(), child<QLineEdit>(g.m(), "Edit_game")->text()}),
             boxes);
    QCOMPARE(child<QLineEdit>(g.m(), "Edit1_name")->text(), QString("丁"));
    QVERIFY(child<QAction>(g.m(), "N_undo")->isEnabled());

    auto answered = std::make_shared<std::vector<SeenDialog>>();
    answer_message_box(QMessageBox::Ok);
    answer_save_dialogs(12, resumed.filePath("g"), answered);
    child<QAction>(g.m(), "N_close")->trigger();
    QCOMPARE(answered->size(), std::size_t(12));
    const auto expected = folder_files(straight.path());
    QCOMPARE(expected.size(), std::size_t(43));
    QVERIFY(folder_files(resumed.path()) == expected);
    QVERIFY(!QFile::exists(journal_path())); // the batch ran to its end: the game is let go
}

// A game whose first pitcher was entered under a wrong name and hand, then corrected: the exit batch
// writes the same files, names and bytes, as the game entered right from the start.
void tst_GameEndToEnd::correctedPitcherSavesAsIfEnteredSo() {
    QTemporaryDir right, corrected;
    std::vector<Action> actions;
    {
        Session g;
        play_game(g.m());
        actions = g.forms.session.game().actions();
        answer_save_dialogs(12, right.filePath("g"), std::make_shared<std::vector<SeenDialog>>());
        batch_save(g.forms);
    }
    for (Action& a : actions)
        if (a.kind == ActionKind::pitch && a.pitch.name == "甲") {
            a.pitch.name = "錯";
            a.pitch.hand = 1;
        }
    Session g;
    g.m().load_game(actions);
    QCOMPARE(QString::fromStdString(g.forms.session.log().pitcher_name[1]), QString("錯"));
    QVERIFY(g.forms.session.apply(rename_action(1, "甲", 2)).applied);
    QVERIFY(!g.forms.session.apply(rename_action(1, "甲", 2)).applied); // the same again is no action
    answer_save_dialogs(12, corrected.filePath("g"), std::make_shared<std::vector<SeenDialog>>());
    batch_save(g.forms);
    const auto expected = folder_files(right.path());
    QCOMPARE(expected.size(), std::size_t(43));
    QVERIFY(folder_files(corrected.path()) == expected);

    // Taken back, the wrong name is back in the log.
    QVERIFY(g.forms.session.undo());
    QCOMPARE(QString::fromStdString(g.forms.session.log().pitcher_name[1]), QString("錯"));
}

// No at the question starts a new game; the old journal is kept beside the new one, never deleted, and
// a message names it.
void tst_GameEndToEnd::declinedJournalIsKeptAside() {
    const QString folder = QFileInfo(journal_path()).absolutePath();
    QDir(folder).removeRecursively();
    QByteArray old_journal;
    {
        Session g;
        protect_game(g.forms);
        play_game(g.m());
        QFile f(journal_path());
        QVERIFY(f.open(QIODevice::ReadOnly));
        old_journal = f.readAll();
    }
    Session g;
    answer_message_box(QMessageBox::No);
    auto told = std::make_shared<SeenBox>();
    when_modal(
        [](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            return box && box->objectName() != "ResumeQuestion";
        },
        [told](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            told->text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
    protect_game(g.forms);
    QCOMPARE(g.forms.session.log().pitch_n, 0);
    QVERIFY(!child<QAction>(g.m(), "N_undo")->isEnabled());
    const QStringList aside = QDir(folder).entryList({"journal-*.pitchgame"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(told->text.contains(aside[0]), qPrintable(told->text));
    QFile kept(folder + "/" + aside[0]);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), old_journal);

    // The new game is journaled from its first action: the header, the game's date taken then, the pitch.
    pitch_it(g.m(), strike);
    QFile now(journal_path());
    QVERIFY(now.open(QIODevice::ReadOnly));
    QCOMPARE(now.readAll().count('\n'), 3);
}

// A data folder that cannot be made (a file stands where it should be): the game goes on, unprotected,
// and the window says so.
void tst_GameEndToEnd::unwritableJournalFolderWarns() {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("data"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
    Session g;
    protect_game(g.forms);
    qputenv("XDG_DATA_HOME", data_home_.path().toUtf8());
    auto* warning = g.m().findChild<QLabel*>("unprotected_warning");
    QVERIFY(warning);
    QVERIFY(warning->text().startsWith("比賽未受保護"));
    pitch_it(g.m(), strike);
    QCOMPARE(g.forms.session.log().pitch_n, 1);
}

// Saved from the menu, opened days later in another run from the menu (over a game under way, after
// the question), the game is whole again: log, boxes, name box, and undo reaches back to its start.
void tst_GameEndToEnd::savedGameOpensAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath("第一場.pitchgame");
    auto played = std::make_unique<PitchLog>();
    {
        Session g;
        play_game(g.m());
        *played = g.forms.session.log();
        answer_save_dialog(path); // the open dialog is answered alike
        child<QAction>(g.m(), "N_save_game")->trigger();
    }
    QVERIFY(QFile::exists(path));

    Session g;
    pitch_it(g.m(), ball);
    auto seen = std::make_shared<SeenBox>();
    answer_save_dialog(path); // the open dialog is answered alike
    when_modal<QMessageBox>([seen](QMessageBox* box) {
        seen->shown = box->objectName() == "ReplaceQuestion";
        box->button(QMessageBox::Yes)->click();
    });
    child<QAction>(g.m(), "N_open_game")->trigger();
    QVERIFY(seen->shown);
    QVERIFY(g.forms.session.log() == *played);
    QCOMPARE(child<QLineEdit>(g.m(), "Edit_game")->text(), QString("3"));
    QCOMPARE(child<QLineEdit>(g.m(), "Edit1_name")->text(), QString("丁"));
    while (child<QAction>(g.m(), "N_undo")->isEnabled())
        child<QAction>(g.m(), "N_undo")->trigger();
    QCOMPARE(g.forms.session.log().pitch_n, 0);
}

// Ctrl+S asks for a game file the first time, then writes the same file without asking; Ctrl+Shift+S
// always asks. The title names the file and is marked while the game has changes not in it; the status
// bar says where it was saved.
void tst_GameEndToEnd::saveKeysAskOnceThenSaveInPlace() {
    QTemporaryDir dir;
    const QString first = dir.filePath("第一場.pitchgame"), second = dir.filePath("copy.pitchgame");
    Session g;
    QVERIFY(QTest::qWaitForWindowActive(&g.m()));
    const auto saved_pitches = [](const QString& path) {
        const GameFile file = read_game_file(path.toStdString());
        return file.game.ok()
                   ? int(std::count_if(file.game.actions.begin(), file.game.actions.end(),
                                       [](const Action& a) { return a.kind == ActionKind::pitch; }))
                   : -1;
    };
    const auto press = [&g](QKeyCombination key) {
        g.m().activateWindow(); // a closed dialog may leave no window active, and the keys with it
        QVERIFY(QTest::qWaitForWindowActive(&g.m()));
        QTest::keyClick(&g.m(), key.key(), key.keyboardModifiers());
    };
    const auto shows = [&g](const QString& file, bool modified) {
        return g.m().windowTitle() == file + "[*] - 投手狀態表" && g.m().isWindowModified() == modified;
    };
    auto dialogs = std::make_shared<std::vector<SeenDialog>>();
    pitch_it(g.m(), strike);
    answer_save_dialogs(1, first, dialogs);
    press(Qt::CTRL | Qt::Key_S);
    QCOMPARE(dialogs->size(), 1u);
    QCOMPARE(dialogs->back().title, QString("儲存比賽"));
    QCOMPARE(saved_pitches(first), 1);
    QVERIFY(shows("第一場.pitchgame", false));
    QCOMPARE(child<QLabel>(g.m(), "Label_status")->text(), "已儲存比賽：" + first);

    pitch_it(g.m(), ball);
    QVERIFY(shows("第一場.pitchgame", true));
    int asked = 0; // any file dialog that opens now is counted and closed
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&asked] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++asked;
            d->reject();
        }
    });
    watch.start(10);
    press(Qt::CTRL | Qt::Key_S);
    watch.stop();
    QCOMPARE(asked, 0);
    QCOMPARE(saved_pitches(first), 2);
    QVERIFY(shows("第一場.pitchgame", false));

    answer_save_dialogs(1, second, dialogs);
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QCOMPARE(dialogs->size(), 2u);
    QCOMPARE(saved_pitches(second), 2);
    QVERIFY(shows("copy.pitchgame", false));
}

// A FIFO picked in "開啟比賽…" is refused at once with the reason, and the game under way stays.
void tst_GameEndToEnd::fifoPickedInOpenIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath("pipe.pitchgame");
    QVERIFY(put_odd_file(OddFile::fifo, path));
    Session g;
    pitch_it(g.m(), ball);
    auto seen = std::make_shared<SeenBox>();
    answer_save_dialog(path); // the open dialog is answered alike
    answer_message_box(QMessageBox::Ok, seen);
    child<QAction>(g.m(), "N_open_game")->trigger();
    QVERIFY2(seen->text.contains("不是一般檔案"), qPrintable(seen->text));
    QCOMPARE(g.forms.session.log().pitch_n, 1);
}

// A file cut short by a power cut: what it holds up to the torn line is loaded, the message names the line.
void tst_GameEndToEnd::damagedGameFileLoadsItsValidPart() {
    QTemporaryDir dir;
    const QString path = dir.filePath("torn.pitchgame");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"format\":\"pitchgame\",\"version\":1}\n"
                "{\"do\":\"pitch\",\"codes\":[1,1,1,1,1,1],\"hand\":2,\"name\":\"甲\"}\n"
                "{\"do\":\"pitch\",\"codes\":[1,1,");
    }
    const QByteArray bytes = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Session g;
    auto seen = std::make_shared<SeenBox>();
    answer_save_dialog(path); // the open dialog is answered alike
    answer_message_box(QMessageBox::Ok, seen);
    child<QAction>(g.m(), "N_open_game")->trigger();
    QCOMPARE(g.forms.session.log().pitch_n, 1);
    QVERIFY2(seen->text.contains("第 3 行"), qPrintable(seen->text));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes); // reading never changes the file
}

// The reports' save dialogs share one Qt dialog; each still proposes the folder and name it was given
// last.
void tst_GameEndToEnd::eachReportProposesItsOwnLastChoice() {
    Session g;
    play_game(g.m());
    QTemporaryDir a, b;
    auto dialogs = std::make_shared<std::vector<SeenDialog>>();
    QStringList folders;
    const auto save = [&](const QString& path, QWidget& window, const char* button) {
        when_modal<QFileDialog>([&folders](QFileDialog* d) { folders << d->directory().absolutePath(); });
        answer_save_dialogs(1, path, dialogs);
        child<QPushButton>(window, button)->click();
    };
    save(a.filePath("first"), *g.forms.Form_bad_ball, "bad_save");
    save(b.filePath("second"), *g.forms.Form_set, "set_save");
    save(a.filePath("again"), *g.forms.Form_bad_ball, "bad_save");
    save(b.filePath("again"), *g.forms.Form_set, "set_save");
    QCOMPARE(dialogs->size(), std::size_t(4));
    QCOMPARE((*dialogs)[2].proposed, "first");
    QCOMPARE(folders[2], QDir(a.path()).absolutePath());
    QCOMPARE((*dialogs)[3].proposed, "second");
    QCOMPARE(folders[3], QDir(b.path()).absolutePath());
    QVERIFY(QFile::exists(a.filePath("again壞球統計表.xls")));
    QVERIFY(QFile::exists(b.filePath("again配球表之1之甲.txt")));
}

QTEST_MAIN(tst_GameEndToEnd)
#include "tst_game_end_to_end.moc"
