// SPDX-License-Identifier: GPL-3.0-or-later
// The seven grid windows, driven as the observer and the exit batch drive them.
#include "support/child.h"
#include "support/game.h"
#include "support/modal.h"
#include "tables/Unit_23_out.h"
#include "tables/Unit_bad_ball.h"
#include "tables/Unit_fly_out.h"
#include "tables/Unit_no.h"
#include "tables/Unit_play.h"
#include "tables/Unit_short.h"
#include "tables/Unit_tol_ball.h"
#include "tables/fixture_game.h"
#include "text/cp950.h"
#include "text/text_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace pitch;
using pitch::testing::child;

namespace {

// One window class: how to make it, its table and designer names.
struct WindowCase {
    std::function<std::unique_ptr<TableWindow>(const PitchLog&)> make;
    const pitch_table* table;
    const char *window, *show_button, *close_button, *save_button, *grid;
    QList<int> numbers; // column 0 of the fixture game's rows
    int width_7;        // column 7 differs between the pitch record and the outcome tables
};

template <typename W> std::function<std::unique_ptr<TableWindow>(const PitchLog&)> maker() {
    return [](const PitchLog& log) { return std::make_unique<W>(log); };
}

QList<int> one_to(int n) {
    QList<int> all;
    for (int i = 1; i <= n; ++i)
        all << i;
    return all;
}

const std::vector<WindowCase>& cases() {
    // clang-format off
    static const std::vector<WindowCase> all{
        {maker<TForm_tol_ball>(), &tables::tol_ball, "Form_tol_ball", "Button_tol_ball", "Button1", "Button2",
         "StringGrid_ball", one_to(21), 98},
        {maker<TForm_play_safe>(), &tables::play_safe, "Form_play_safe", "Button_play", "play_close", "play_save",
         "StringGrid_play", {5, 20, 21}, 110},
        {maker<TForm_bad_ball>(), &tables::bad_ball, "Form_bad_ball", "Button_bad", "bad_close", "bad_save",
         "StringGrid_bad", {2, 7, 14, 17}, 110},
        {maker<TForm_no>(), &tables::no, "Form_no", "Button_no", "no_close", "no_save", "StringGrid_no", {6, 9},
         110},
        {maker<TForm_fly_out>(), &tables::fly_out, "Form_fly_out", "Button_fly", "fly_close", "fly_save",
         "StringGrid_fly", {16}, 110},
        {maker<TForm_23_out>(), &tables::out_23, "Form_23_out", "Button_23", "close_23", "save_23", "StringGrid_23",
         {13, 19}, 110},
        {maker<TForm_short>(), &tables::short_, "Form_short", "Button_short", "short_close", "short_save",
         "StringGrid_short", {11, 12, 21}, 110},
    };
    // clang-format on
    return all;
}

void add_window_rows() {
    QTest::addColumn<int>("which");
    for (int i = 0; i < static_cast<int>(cases().size()); ++i)
        QTest::newRow(cases()[i].window) << i;
}

QString cell(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString file_name(const WindowCase& c) {
    return QString::fromUtf8(c.table->file_name.data(), static_cast<qsizetype>(c.table->file_name.size()));
}

// Checks a saved table: the header line and, in column 0 of the data lines, the listed pitches.
void check_file(const QByteArray& bytes, const WindowCase& c) {
    QVERIFY(bytes.endsWith("\r\n"));
    const QList<QByteArray> lines = bytes.chopped(2).split('\n');
    QCOMPARE(lines.size(), c.numbers.size() + 1);
    QCOMPARE(lines[0], QByteArray::fromStdString(to_cp950(c.table->header)) + '\r');
    for (int r = 0; r < c.numbers.size(); ++r)
        QCOMPARE(lines[r + 1].split('\t').value(0), QByteArray::number(c.numbers[r]));
}

// Counts the message boxes that appear (and closes them) until stopped.
class MessageBoxWatch {
  public:
    MessageBoxWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++seen_;
                box->reject();
            }
        });
        timer_.start(10);
    }
    int seen() const { return seen_; }

  private:
    QTimer timer_;
    int seen_ = 0;
};

} // namespace

class tst_TableWindows : public QObject {
    Q_OBJECT

  private slots:
    void show_fill_save_close_data() { add_window_rows(); }
    void show_fill_save_close() {
        QFETCH(int, which);
        const WindowCase& c = cases()[which];
        PitchLog log;
        testing::play_fixture_game(log);
        auto w = c.make(log);
        QCOMPARE(w->objectName(), c.window);
        w->show(); // the activation sizes the grid and writes the headings
        auto* grid = child<QTableWidget>(*w, c.grid);
        QVERIFY(w->isMaximized());
        const int columns = column_count(c.table->layout);
        QCOMPARE(grid->rowCount(), c.numbers.size() + 1);
        QCOMPARE(grid->columnCount(), columns);
        QCOMPARE(cell(grid, 0, 0), "球數");
        QCOMPARE(cell(grid, 0, columns - 1), "投手");
        QCOMPARE(cell(grid, 1, 0), QString());
        QCOMPARE(grid->rowHeight(1), 24);
        QCOMPARE(grid->columnWidth(7), c.width_7);
        QCOMPARE(grid->columnWidth(columns - 1), 64);
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, 0)) & Qt::ItemIsEditable));

        child<QPushButton>(*w, c.show_button)->click();
        for (int r = 0; r < c.numbers.size(); ++r)
            QCOMPARE(cell(grid, r + 1, 0), QString::number(c.numbers[r]));
        QVERIFY(!(grid->item(1, 0)->flags() & Qt::ItemIsEditable));

        // The save builds the rows afresh from the log: what the grid shows does not matter.
        grid->item(1, 0)->setText("x");
        QTemporaryDir dir;
        testing::answer_save_dialog(dir.filePath("game"));
        child<QPushButton>(*w, c.save_button)->click();
        check_file(read_all(dir.filePath("game") + file_name(c)), c);

        child<QPushButton>(*w, c.close_button)->click();
        QVERIFY(!w->isVisible());
    }

    // The exit batch's step writes the file, and the grid shows the rows: at once on a window on screen,
    // at its next showing on a hidden one.
    void exit_step_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("on_screen");
        for (int i = 0; i < static_cast<int>(cases().size()); ++i)
            for (bool on_screen : {false, true})
                QTest::addRow("%s %s", cases()[i].window, on_screen ? "on screen" : "hidden")
                    << i << on_screen;
    }
    void exit_step() {
        QFETCH(int, which);
        QFETCH(bool, on_screen);
        const WindowCase& c = cases()[which];
        PitchLog log;
        testing::play_fixture_game(log);
        auto w = c.make(log);
        if (on_screen)
            w->show();
        QTemporaryDir dir;
        testing::answer_save_dialog(dir.filePath("batch"));
        w->show_and_save();
        QCOMPARE(w->isVisible(), on_screen);
        check_file(read_all(dir.filePath("batch") + file_name(c)), c);

        w->show();
        auto* grid = child<QTableWidget>(*w, c.grid);
        QCOMPARE(grid->rowCount(), c.numbers.size() + 1);
        QCOMPARE(cell(grid, c.numbers.size(), 0), QString::number(c.numbers.back()));
        const std::string& pitcher = log.pitcher_name[log.pitch_pitcher[c.numbers[0] - 1]];
        QCOMPARE(cell(grid, 1, column_count(c.table->layout) - 1), QString::fromStdString(pitcher));
    }

    // A hidden window's grid shows what the batch built, also after the game went on (a batch that
    // failed at a later report leaves the program running): the new pitches get empty rows, as they do
    // after a display step.
    void exit_step_then_more_pitches() {
        PitchLog log;
        testing::play(log, testing::named(testing::P(1, 1, 1, 1), "甲"));
        TForm_tol_ball w(log);
        QTemporaryDir dir;
        testing::answer_save_dialog(dir.filePath("batch"));
        w.show_and_save();
        testing::play(log, testing::P(2, 1, 2, 1));
        w.show();
        auto* grid = child<QTableWidget>(w, "StringGrid_ball");
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(cell(grid, 1, 12), "甲");
        QCOMPARE(cell(grid, 2, 0), QString());
    }

    void whole_file_of_the_balls_window() {
        PitchLog log;
        testing::play_fixture_game(log);
        TForm_bad_ball w(log);
        QTemporaryDir dir;
        testing::answer_save_dialog(dir.filePath("g"));
        child<QPushButton>(w, "bad_save")->click();
        QCOMPARE(read_all(dir.filePath("g壞球統計表.xls")),
                 read_all(TABLES_TEST_DATA "/tables_bad_ball.ref"));
    }

    void cancel_writes_nothing_and_shows_nothing() {
        PitchLog log;
        testing::play_fixture_game(log);
        TForm_tol_ball w(log);
        w.show();
        QTemporaryDir dir;
        const QString path = dir.filePath("game球數統計表.xls");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        MessageBoxWatch watch;
        testing::cancel_save_dialog();
        child<QPushButton>(w, "Button2")->click();
        QCOMPARE(read_all(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        QCOMPARE(watch.seen(), 0);
        QVERIFY(w.isVisible());
    }

    void uncreatable_file_shows_the_error() {
        PitchLog log;
        testing::play_fixture_game(log);
        TForm_no w(log);
        w.show();
        QTemporaryDir dir;
        // A folder stands where the file would go.
        const QString path = dir.filePath("game揮棒落空統計表.xls");
        QVERIFY(QDir(dir.path()).mkdir("game揮棒落空統計表.xls"));

        auto seen = std::make_shared<testing::SeenBox>();
        testing::answer_save_dialog(dir.filePath("game"));
        testing::answer_message_box(QMessageBox::Ok, seen);
        child<QPushButton>(w, "no_save")->click();
        QVERIFY(seen->shown);
        QCOMPARE(seen->text, "Cannot create file " + path);
        QCOMPARE(seen->below, "這是一個資料夾"); // why, in Chinese, on the line below

        // In the exit batch the error reaches the caller, which stops the batch.
        testing::answer_save_dialog(dir.filePath("game"));
        QVERIFY_THROWS_EXCEPTION(pitch::CannotCreateFile, w.show_and_save());
    }

    // Between showings the grid keeps its text; new pitches add empty rows until the next fill.
    void showing_again_keeps_the_cells() {
        PitchLog log;
        testing::play(log, testing::named(testing::P(1, 1, 1, 1), "甲"));
        TForm_tol_ball w(log);
        auto* show = child<QPushButton>(w, "Button_tol_ball");
        w.show();
        auto* grid = child<QTableWidget>(w, "StringGrid_ball");
        show->click();
        child<QPushButton>(w, "Button1")->click();
        testing::play(log, testing::P(2, 1, 2, 1));
        testing::play(log, testing::P(2, 1, 1, 2));
        w.show();
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(cell(grid, 1, 12), "甲");
        QCOMPARE(cell(grid, 2, 0), QString());
        show->click();
        QCOMPARE(cell(grid, 3, 0), "3");
        QCOMPARE(cell(grid, 3, 9), "1"); // at 0-1
        QCOMPARE(cell(grid, 3, 10), "1");
    }

    void empty_log_shows_the_headings_alone() {
        PitchLog log;
        TForm_fly_out w(log);
        w.show();
        child<QPushButton>(w, "Button_fly")->click();
        auto* grid = child<QTableWidget>(w, "StringGrid_fly");
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(cell(grid, 0, 7), "球擊出方向");
    }
};

QTEST_MAIN(tst_TableWindows)
#include "tst_table_windows.moc"
