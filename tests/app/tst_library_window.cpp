// SPDX-License-Identifier: GPL-3.0-or-later
// The season library as the scorer reaches it in the real main window: 匯入比賽… (files, or a folder),
// Ctrl+S putting the game in the library and replacing it at the next save, a damaged local library
// kept aside with the rebuild offered, 重建比賽庫 and 比賽庫設定…. Each case has data and settings
// folders of its own.
#include "app/Unit_library.h"
#include "entry/actions.h"
#include "entry/game_files.h"
#include "entry/game_format.h"
#include "entry/pitch_limit.h"
#include "library/library.h"
#include "season/rest_settings.h"
#include "support/app_session.h"
#include "support/child.h"
#include "support/modal.h"

#include <QDateEdit>
#include <QListWidget>
#include <QTableWidget>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace pitch;
using namespace pitch::testing;
using pitch::testing::child;

namespace {

const Action kStrikeByWang = pitch_of(P(1, 5, 1, 1), "王");

Actions game_on(const std::string& date, int batters) {
    return Actions{game_info_action({date, "我隊", "虎隊", "", "U12", ""})} +
           times(batters, Actions{kStrikeByWang, kStrikeByWang, kStrikeByWang, kNext});
}

QString write_game(const QString& path, const Actions& actions, const std::string& id = {}) {
    Played p(actions);
    QDir().mkpath(QFileInfo(path).absolutePath());
    save_game_file(path.toStdString(), p.game.actions(), p.log.get(), id);
    return path;
}

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file dialog gets `path` (a file, or a folder) and is accepted.
void answer_file_dialog(const QString& path, std::function<void()> then = {}) {
    when_modal<QFileDialog>([path, then](QFileDialog* d) {
        const QFileInfo info(path);
        d->setDirectory(info.absolutePath());
        child<QLineEdit>(*d, "fileNameEdit")->setText(info.fileName());
        if (then)
            then();
        QMetaObject::invokeMethod(d, "accept");
    });
}

// The next message box named `name` is answered with `button`; its text goes to `seen`.
void answer_box(const QString& name, QMessageBox::StandardButton button, std::shared_ptr<QString> seen) {
    when_modal<QMessageBox>([=](QMessageBox* box) {
        *seen = name.isEmpty() || box->objectName() == name
                    ? box->text()
                    : "unexpected box " + box->objectName() + ": " + box->text();
        box->button(button)->click();
    });
}

} // namespace

class tst_LibraryWindow : public QObject {
    Q_OBJECT
    QTemporaryDir data_home_, config_home_;

  private slots:
    void init();
    void importFromTheMenu_data();
    void importFromTheMenu();
    void saveStoresAndReplaces();
    void damagedLibraryKeptAside();
    void rebuildFromAFolder();
    void settingsChooseTheServer();
    void figuresAcrossGames();
    void dayLimitAfterAnEarlierGame_data();
    void dayLimitAfterAnEarlierGame();
};

void tst_LibraryWindow::init() {
    QVERIFY(data_home_.isValid() && config_home_.isValid());
    qputenv("XDG_DATA_HOME", data_home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", config_home_.path().toUtf8());
    QDir(data_home_.path()).removeRecursively();
    QDir().mkpath(data_home_.path());
    QFile::remove(config_home_.filePath("pitchchart/pitchchart.conf"));
}

void tst_LibraryWindow::importFromTheMenu_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("games");
    QTest::addColumn<QString>("said");
    QTest::newRow("a file") << false << 1 << "已存入比賽庫 1 場比賽。";
    QTest::newRow("a folder with a torn file") << true << 2 << "1 個檔案無法匯入";
}

void tst_LibraryWindow::importFromTheMenu() {
    QFETCH(bool, folder);
    QFETCH(int, games);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString first = write_game(dir.filePath("games/第一場.pitchgame"), game_on("2026-04-01", 2));
    write_game(dir.filePath("games/sub/second.pitchgame"), game_on("2026-04-02", 1));
    const QString torn = dir.filePath("games/torn.pitchgame");
    write_game(torn, game_on("2026-04-03", 1));
    QFile::resize(torn, QFileInfo(torn).size() - 4);

    Session g;
    auto summary = std::make_shared<QString>();
    const QString chosen = folder ? dir.filePath("games") : first;
    when_modal<QMessageBox>([=](QMessageBox* which) {
        answer_file_dialog(chosen, [=] { answer_box("", QMessageBox::Ok, summary); });
        child<QPushButton>(*which, folder ? "Button_folder" : "Button_files")->click();
    });
    child<QAction>(g.m(), "N_import")->trigger();
    QVERIFY2(summary->contains(said), qPrintable(*summary));
    if (folder)
        QVERIFY2(summary->contains(torn + "：第 6 行：最後一行不完整"), qPrintable(*summary));

    Library library(configured_place());
    QCOMPARE(library.game_count(), games);
    QCOMPARE(library.pitchers(), std::vector<std::string>{"王"});
}

// Ctrl+S writes the game file and puts the game in the library under the game's identity; saving
// again after another pitch replaces it. The library is not made before it is needed.
void tst_LibraryWindow::saveStoresAndReplaces() {
    QTemporaryDir dir;
    Session g;
    g.m().activateWindow(); // the keys of the menu reach the active window
    QVERIFY(QTest::qWaitForWindowActive(&g.m()));
    g.m().load_game(game_on("2026-05-01", 1));
    QVERIFY(!QFile::exists(local_library_path()));
    answer_save_dialog(dir.filePath("game.pitchgame"));
    QTest::keyClick(&g.m(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(dir.filePath("game.pitchgame")));
    {
        Library library(configured_place());
        QCOMPARE(library.game_count(), 1);
        QCOMPARE(library.source_of(g.forms.session.id()), dir.filePath("game.pitchgame"));
        QCOMPARE(library.season_pitches("王", {}).size(), std::size_t{3});
    }
    g.m().load_game(game_on("2026-05-01", 2), {}, g.forms.session.id()); // more entered, same game
    g.forms.session.opened(dir.filePath("game.pitchgame").toStdString());
    g.m().activateWindow(); // given back after the save dialog
    QVERIFY(QTest::qWaitForWindowActive(&g.m()));
    QTest::keyClick(&g.m(), Qt::Key_S, Qt::ControlModifier); // no dialog: the file is known
    Library library(configured_place());
    QCOMPARE(library.game_count(), 1);
    QCOMPARE(library.season_pitches("王", {}).size(), std::size_t{6});
    // The file holds the identity the library knows it by.
    QCOMPARE(read_game_file(dir.filePath("game.pitchgame").toStdString()).game.id, g.forms.session.id());
}

// A local library that is not a database any more is kept aside under a dated name, the rebuild is
// offered, and the next save starts a new library.
void tst_LibraryWindow::damagedLibraryKeptAside() {
    QTemporaryDir dir;
    const QByteArray garbage = QByteArray("not a database\n").repeated(300);
    QDir().mkpath(QFileInfo(local_library_path()).absolutePath());
    {
        QFile f(local_library_path());
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(garbage) == garbage.size());
    }
    Session g;
    g.m().load_game(game_on("2026-05-01", 1));
    auto question = std::make_shared<QString>();
    answer_save_dialog(dir.filePath("game.pitchgame"));
    answer_box("RebuildQuestion", QMessageBox::No, question);
    child<QAction>(g.m(), "N_save_game")->trigger();
    QVERIFY2(question->contains("已另存為"), qPrintable(*question));
    const QStringList aside =
        QDir(QFileInfo(local_library_path()).absolutePath()).entryList({"library-*.sqlite"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(bytes_of(QFileInfo(local_library_path()).absolutePath() + "/" + aside.first()), garbage);

    child<QAction>(g.m(), "N_save_game")->trigger();
    QCOMPARE(Library(configured_place()).game_count(), 1);
}

// 重建比賽庫: the library becomes what the folder's game files hold, whatever it held before.
void tst_LibraryWindow::rebuildFromAFolder() {
    QTemporaryDir dir;
    write_game(dir.filePath("season/a.pitchgame"), game_on("2026-04-01", 1));
    write_game(dir.filePath("season/b.pitchgame"), game_on("2026-04-02", 1));
    {
        Library library(configured_place());
        Played stale(game_on("2026-03-01", 4));
        library.store(new_game_id(), *stale.log, "/gone.pitchgame");
    }
    Session g;
    auto summary = std::make_shared<QString>();
    answer_file_dialog(dir.filePath("season"), [=] { answer_box("", QMessageBox::Ok, summary); });
    child<QAction>(g.m(), "N_rebuild")->trigger();
    QVERIFY2(summary->contains("已存入比賽庫 2 場比賽。"), qPrintable(*summary));
    Library library(configured_place());
    QCOMPARE(library.game_count(), 2);
    QCOMPARE(library.pitcher_days("2026-03-31"), std::vector<PitcherDay>{});
}

// 比賽庫設定…: the server's host, port, database and user are kept in the settings (no password); the
// local library is chosen again the same way.
void tst_LibraryWindow::settingsChooseTheServer() {
    Session g;
    when_modal<TForm_library>([](TForm_library* d) {
        child<QRadioButton>(*d, "RadioButton_server")->setChecked(true);
        child<QLineEdit>(*d, "Edit_host")->setText("db.local");
        child<QSpinBox>(*d, "SpinEdit_port")->setValue(6543);
        child<QLineEdit>(*d, "Edit_database")->setText("club");
        child<QLineEdit>(*d, "Edit_user")->setText("coach");
        child<QPushButton>(*d, "Button_ok")->click();
    });
    child<QAction>(g.m(), "N_library_settings")->trigger();
    QCOMPARE(configured_place().describe(), QString("postgresql://coach@db.local:6543/club"));
    QVERIFY(!bytes_of(config_home_.filePath("pitchchart/pitchchart.conf")).contains("password"));

    when_modal<TForm_library>([](TForm_library* d) {
        child<QRadioButton>(*d, "RadioButton_local")->setChecked(true);
        child<QPushButton>(*d, "Button_ok")->click();
    });
    child<QAction>(g.m(), "N_library_settings")->trigger();
    QCOMPARE(configured_place().describe(), local_library_path());
}

// A game saved with Ctrl+S is in the figures across games at once: 投手工作量 gives its pitcher's day and
// rest, 球季統計 lists him.
void tst_LibraryWindow::figuresAcrossGames() {
    QTemporaryDir dir;
    Session g;
    g.m().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g.m()));
    g.m().load_game(game_on("2026-05-01", 12)); // 王: 36 pitches
    answer_save_dialog(dir.filePath("game.pitchgame"));
    QTest::keyClick(&g.m(), Qt::Key_S, Qt::ControlModifier);

    child<QAction>(g.m(), "N_workload")->trigger();
    auto* workload = child<QWidget>(g.m(), "Form_workload");
    child<QDateEdit>(*workload, "DateEdit_day")->setDate(QDate(2026, 5, 2));
    auto* table = child<QTableWidget>(*workload, "TableWidget_workload");
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QString("王"));
    QCOMPARE(table->item(0, 1)->text(), QString("2026-05-01"));
    QCOMPARE(table->item(0, 2)->text(), QString("36"));
    workload->close();

    child<QAction>(g.m(), "N_season")->trigger();
    auto* season = child<QWidget>(g.m(), "Form_season");
    auto* pitchers = child<QListWidget>(*season, "ListBox_pitchers");
    QCOMPARE(pitchers->count(), 1);
    QCOMPARE(pitchers->item(0)->text(), QString("王"));
    season->close();
}

void tst_LibraryWindow::dayLimitAfterAnEarlierGame_data() {
    QTest::addColumn<QString>("earlier"); // the date of the stored game where 王 threw 36
    QTest::addColumn<int>("batters");     // three pitches each by 王 in the game under way
    QTest::addColumn<int>("own_limit");   // set in 投球數上限… first; 0: never set
    QTest::addColumn<QString>("said");
    // U12 follows a table of 85 a day: 49 are left after the earlier game of that day.
    QTest::newRow("same day, below what is left") << "2026-05-01" << 16 << 0 << "";
    QTest::newRow("same day, what is left reached")
        << "2026-05-01" << 17 << 0 << "投球數已達當日上限（49 球）";
    QTest::newRow("the day before counts nothing") << "2026-04-30" << 17 << 0 << "";
    QTest::newRow("the scorer's own limit stands") << "2026-05-01" << 17 << 60 << "";
    QTest::newRow("the scorer's own limit reached") << "2026-05-01" << 17 << 50 << "投球數已達上限（50 球）";
}

// The limit of the pitcher on the mound, where the scorer set none, is what the day's table leaves him
// after his other games of that day in the library; reaching it is said in red.
void tst_LibraryWindow::dayLimitAfterAnEarlierGame() {
    QFETCH(QString, earlier);
    QFETCH(int, batters);
    QFETCH(int, own_limit);
    QFETCH(QString, said);
    RestSettings rules;
    rules.levels = {{"U12", "pitchsmart-11-12"}};
    store_rest_settings(rules);
    {
        Library library(configured_place());
        const Played p(game_on(earlier.toStdString(), 12));
        library.store(new_game_id(), *p.log, "/earlier.pitchgame");
    }
    Session g;
    if (own_limit > 0) {
        when_modal<TForm_limit>([own_limit](TForm_limit* d) {
            child<QSpinBox>(*d, "SpinEdit_limit")->setValue(own_limit);
            child<QPushButton>(*d, "Button_ok")->click();
        });
        child<QAction>(g.m(), "N_limit")->trigger();
    }
    g.m().load_game(game_on("2026-05-01", batters));
    auto* limit = child<QLabel>(g.m(), "Label_limit");
    QCOMPARE(limit->text(), said);
    if (QTest::currentDataTag() == QByteArray("same day, what is left reached") &&
        !qEnvironmentVariableIsEmpty("PITCH_SHOTS_DIR"))
        g.m().grab().save(qEnvironmentVariable("PITCH_SHOTS_DIR") + "/main-day-limit.png");
}

QTEST_MAIN(tst_LibraryWindow)
#include "tst_library_window.moc"
