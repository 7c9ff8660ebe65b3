// SPDX-License-Identifier: GPL-3.0-or-later
// The window "統計表": display steps paging through pitchers per condition, and the save of every
// pitcher's two files, driven through its controls on windows that are mostly never shown, as the exit
// batch finds them; the save dialog is answered from a timer.
#include "reports/Unit_res.h"
#include "support/child.h"
#include "support/game.h"
#include "support/modal.h"
#include "text/cp950.h"
#include "text/text_file.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace pitch;
using namespace pitch::testing;
using pitch::testing::child;

namespace {

// Three pitchers: 王一 (three pitches), a second with the given name (one curve), 陳三 (three pitches).
void three_pitchers(PitchLog& log, const std::string& second_name = "") {
    play_and_next(log, named(P(1, 5, 1, 1), "王一", 2));
    play_and_next(log, P(1, 7, 2, 1));
    play_and_next(log, P(3, 2, 1, 14, 2, 3));
    change_pitcher(log);
    play_and_next(log, named(P(2, 1, 1, 1), "", 1));
    // Set directly: entry refuses a name like "A/B", which the file check must still stop on its own.
    log.pitcher_name[2] = second_name;
    change_pitcher(log);
    play_and_next(log, named(P(4, 9, 2, 1), "陳三", 2));
    play_and_next(log, P(4, 8, 1, 3));
    play_and_next(log, P(1, 5, 3, 1));
}

QString joined(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines)
        out << QString::fromStdString(line);
    return out.join(u'\n');
}

// Pitcher p's block under condition c, freshly built.
ResBlock block_of(const PitchLog& log, int c, int p) {
    Distribution d(log);
    return d.build_res(c, p);
}

QPlainTextEdit* memo_ball(const TForm_res& w) {
    return child<QPlainTextEdit>(w, "Memo_ball");
}
QPlainTextEdit* memo_pos(const TForm_res& w) {
    return child<QPlainTextEdit>(w, "Memo_pos");
}
RadioGroup* conditions(const TForm_res& w) {
    return child<RadioGroup>(w, "RadioGroup_res");
}
QPushButton* display_button(const TForm_res& w) {
    return child<QPushButton>(w, "Button_ok");
}

// Whether the window shows pitcher p's block under condition c in both text areas.
bool shows(const TForm_res& w, const PitchLog& log, int c, int p) {
    const ResBlock b = block_of(log, c, p);
    return memo_ball(w)->toPlainText() == joined(b.ball) && memo_pos(w)->toPlainText() == joined(b.pos);
}

void select_condition(TForm_res& w, int c) {
    conditions(w)->setItemIndex(c - 1);
}

// The display step under condition c.
void display(TForm_res& w, int c) {
    select_condition(w, c);
    display_button(w)->click();
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray file_bytes(const std::vector<std::string>& lines) {
    return QByteArray::fromStdString(cp950_lines(lines));
}

QString file_name(const QString& base, const QString& cond, int k, const QString& name, const QString& kind) {
    return base + cond + "之" + QString::number(k) + "之" + name + "之" + kind + ".txt";
}

// Shows the window at its smallest size, where every control stands at its designed place.
void show_smallest(QWidget& w) {
    w.show();
    w.resize(w.minimumSize());
}

// The widget that Tab moves to from w (its own parts, such as a text area's viewport, passed over).
QWidget* next_tab_stop(QWidget* w) {
    QWidget* n = w->nextInFocusChain();
    while (n != w && (w->isAncestorOf(n) || !(n->focusPolicy() & Qt::TabFocus)))
        n = n->nextInFocusChain();
    return n;
}

// Runs the save from the menu with the dialog answered by `path`.
void save_to(TForm_res& w, const QString& path) {
    answer_save_dialog(path);
    child<QAction>(w, "N2")->trigger();
}

// The same for a save that fails: the text of the error box it shows.
QString failed_save_to(TForm_res& w, const QString& path) {
    auto seen = std::make_shared<SeenBox>();
    answer_message_box(QMessageBox::Ok, seen);
    save_to(w, path);
    return seen->text;
}

} // namespace

class tst_UnitRes : public QObject {
    Q_OBJECT
  private slots:
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Label2") << "Label2" << QRect(8, 16, 51, 24) << "球種" << 24;
        QTest::newRow("Label3") << "Label3" << QRect(280, 16, 126, 24) << "球進壘位置" << 24;
        QTest::newRow("Memo_ball") << "Memo_ball" << QRect(8, 48, 250, 350) << "" << 16;
        QTest::newRow("Memo_pos") << "Memo_pos" << QRect(280, 48, 250, 350) << "" << 16;
        QTest::newRow("RadioGroup_res") << "RadioGroup_res" << QRect(552, 24, 185, 153) << "條件選擇" << 19;
        QTest::newRow("Button_ok") << "Button_ok" << QRect(560, 192, 100, 50) << "確定" << 19;
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, caption);
        QFETCH(int, pixels);
        PitchLog log;
        TForm_res w(log);
        show_smallest(w);
        auto* c = w.findChild<QWidget*>(name);
        QVERIFY(c);
        QCOMPARE(c->geometry(), place);
        QCOMPARE(c->font().pixelSize(), pixels);
        QString text;
        if (auto* l = qobject_cast<QLabel*>(c))
            text = l->text();
        else if (auto* b = qobject_cast<QPushButton*>(c))
            text = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            text = g->title();
        else
            text = qobject_cast<QPlainTextEdit*>(c)->toPlainText();
        QCOMPARE(text, caption);
    }

    void window() {
        PitchLog log;
        TForm_res w(log);
        QCOMPARE(w.objectName(), "Form_res");
        QCOMPARE(w.windowTitle(), "統計表");
        show_smallest(w);
        QCOMPARE(memo_ball(w)->parentWidget()->size(), QSize(767, 434));
        // The menu bar is no client area.
        QCOMPARE(memo_ball(w)->parentWidget()->y(), child<QMenuBar>(w, "MainMenu1")->height());

        QStringList items;
        for (int i = 0; i < conditions(w)->count(); ++i)
            items << conditions(w)->itemText(i);
        QCOMPARE(items, QStringList({"打擊者狀態", "擊出之球飛行方向", "擊出之球飛行方式", "好壞球"}));
        QCOMPARE(conditions(w)->itemIndex(), 0);

        auto* menu = child<QMenu>(w, "N1");
        QCOMPARE(menu->title(), "功能表");
        QCOMPARE(menu->actions(), QList<QAction*>({child<QAction>(w, "N2"), child<QAction>(w, "N3")}));
        QCOMPARE(child<QAction>(w, "N2")->text(), "存檔");
        QCOMPARE(child<QAction>(w, "N3")->text(), "離開");

        for (QPlainTextEdit* memo : {memo_ball(w), memo_pos(w)}) {
            QVERIFY(!memo->isReadOnly());
            QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
            QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        }
        auto* dialog = child<SaveDialog>(w, "SaveDialog_play");
        QCOMPARE(dialog->filter(), "*.txt");
        QCOMPARE(dialog->fileName(), "data");

        QCOMPARE(next_tab_stop(memo_ball(w)), display_button(w));
        QCOMPARE(next_tab_stop(display_button(w)), memo_pos(w));
        QCOMPARE(next_tab_stop(memo_pos(w)), conditions(w)->item(0));
    }

    // At its default size the window shows every line of a block whole, shares like "( 100.00%)"
    // included: a pitcher with over a hundred pitches of the longest type and location labels.
    void default_size_shows_whole_lines() {
        PitchLog log;
        play_and_next(log, named(P(10, 2, 1, 1), "王一"));
        while (log.pitch_n < 120)
            play_and_next(log, P(10, 2, 1, 1));
        TForm_res w(log);
        w.show();
        display_button(w)->click();
        for (QPlainTextEdit* memo : {memo_ball(w), memo_pos(w)}) {
            QVERIFY(memo->toPlainText().contains("(120)  ( 100.00%)"));
            const QFontMetrics metrics(memo->font());
            const int room =
                memo->viewport()->width() - 2 * static_cast<int>(memo->document()->documentMargin());
            for (const QString& line : memo->toPlainText().split(u'\n'))
                QVERIFY2(metrics.horizontalAdvance(line) <= room, qPrintable(line));
        }
    }

    // Each row presses the display button under the listed conditions in turn; the window must show the
    // listed pitchers.
    void paging_data() {
        QTest::addColumn<QList<int>>("conditions");
        QTest::addColumn<QList<int>>("pitchers");
        QTest::newRow("one condition cycles") << QList<int>{1, 1, 1, 1, 1} << QList<int>{1, 2, 3, 1, 2};
        QTest::newRow("each condition keeps its place")
            << QList<int>{1, 1, 2, 1, 2} << QList<int>{1, 2, 1, 3, 2};
        QTest::newRow("condition 4 after 3") << QList<int>{3, 4, 4, 3} << QList<int>{1, 1, 2, 2};
    }
    void paging() {
        QFETCH(QList<int>, conditions);
        QFETCH(QList<int>, pitchers);
        PitchLog log;
        three_pitchers(log);
        TForm_res w(log);
        for (int i = 0; i < conditions.size(); ++i) {
            select_condition(w, conditions[i]);
            QTest::mouseClick(display_button(w), Qt::LeftButton);
            QVERIFY2(shows(w, log, conditions[i], pitchers[i]), qPrintable(QString("step %1").arg(i + 1)));
            QCOMPARE(display_button(w)->text(), "顯示下一位");
        }
    }

    void one_pitcher_always_shows_pitcher_1() {
        PitchLog log;
        TForm_res w(log); // before the first pitch: pitcher 1 owns nothing yet
        for (int i = 0; i < 2; ++i) {
            display_button(w)->click();
            QVERIFY(shows(w, log, 1, 1));
        }
        QVERIFY(memo_ball(w)->toPlainText().startsWith("投手名字：\n---------------------\n投球方式：\n"));
    }

    // Whatever is on display, a save writes pitcher k's block into pitcher k's files under the selected
    // condition, and leaves pitcher 1's block on display with the counter at pitcher 2.
    void save_data() {
        QTest::addColumn<QList<int>>("steps_before");
        QTest::addColumn<int>("condition");
        QTest::newRow("nothing displayed yet") << QList<int>{} << 4;
        QTest::newRow("pitcher 1 on display") << QList<int>{4} << 4;
        QTest::newRow("pitcher 2 on display") << QList<int>{4, 4} << 4;
        QTest::newRow("pitcher 3 on display") << QList<int>{1, 1, 1} << 1;
        QTest::newRow("another condition selected since") << QList<int>{1} << 2;
        QTest::newRow("pitcher 1 shown under another condition") << QList<int>{4, 1} << 4;
    }
    void save() {
        QFETCH(QList<int>, steps_before);
        QFETCH(int, condition);
        PitchLog log;
        three_pitchers(log);
        TForm_res w(log);
        for (int c : steps_before)
            display(w, c);
        select_condition(w, condition);

        QTemporaryDir dir;
        const QString base = dir.filePath("data");
        save_to(w, base);

        const QString cond = qs(res_conditions[condition - 1].name);
        const QStringList names{"王一", "", "陳三"};
        QStringList expected_files;
        for (int k = 1; k <= 3; ++k) {
            const ResBlock b = block_of(log, condition, k);
            const QString ball = file_name(base, cond, k, names[k - 1], "ball");
            const QString pos = file_name(base, cond, k, names[k - 1], "pos");
            QCOMPARE(read_file(ball), file_bytes(b.ball));
            QCOMPARE(read_file(pos), file_bytes(b.pos));
            expected_files << QFileInfo(ball).fileName() << QFileInfo(pos).fileName();
        }
        expected_files.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected_files);

        QVERIFY(shows(w, log, condition, 1));
        display_button(w)->click();
        QVERIFY(shows(w, log, condition, 2));
    }

    // The exit batch saves every condition in turn, on a window on screen or hidden, paged or not: each
    // condition's files hold its blocks, and the window ends on pitcher 1 of the last condition, as after
    // a save from the menu. Cancelled, it writes nothing and shows what the display steps showed.
    void save_every_condition_data() {
        QTest::addColumn<bool>("on_screen");
        QTest::addColumn<QList<int>>("steps_before");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("hidden") << false << QList<int>{} << false;
        QTest::newRow("hidden, paged on before") << false << QList<int>{2, 2, 4} << false;
        QTest::newRow("on screen, paged on before") << true << QList<int>{2, 2, 4} << false;
        QTest::newRow("hidden, cancelled") << false << QList<int>{2, 2} << true;
        QTest::newRow("on screen, cancelled") << true << QList<int>{2, 2} << true;
    }
    void save_every_condition() {
        QFETCH(bool, on_screen);
        QFETCH(QList<int>, steps_before);
        QFETCH(bool, cancelled);
        PitchLog log;
        three_pitchers(log);
        TForm_res w(log);
        if (on_screen)
            w.show();
        for (int c : steps_before)
            display(w, c);
        QTemporaryDir dir;
        const QString base = dir.filePath("data");
        for (int c = 1; c <= 4; ++c) {
            if (cancelled)
                cancel_save_dialog();
            else
                answer_save_dialog(base);
        }
        w.save_every_condition();

        const QStringList names{"王一", "", "陳三"};
        int files = 0;
        for (int c = 1; c <= 4 && !cancelled; ++c) {
            const QString cond = qs(res_conditions[c - 1].name);
            for (int k = 1; k <= 3; ++k, files += 2) {
                QCOMPARE(read_file(file_name(base, cond, k, names[k - 1], "ball")),
                         file_bytes(block_of(log, c, k).ball));
                QCOMPARE(read_file(file_name(base, cond, k, names[k - 1], "pos")),
                         file_bytes(block_of(log, c, k).pos));
            }
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), files);
        QCOMPARE(conditions(w)->itemIndex(), 3);
        // Condition 4 was paged on once before: its display step showed pitcher 2, and a save starts over.
        QVERIFY(shows(w, log, 4, cancelled && steps_before.contains(4) ? 2 : 1));
        QCOMPARE(display_button(w)->text(), "顯示下一位");
    }

    // Pitcher 2 has an empty name: two "之" meet in his file names. His ball file, byte for byte.
    void save_files_are_big5_with_crlf() {
        PitchLog log;
        three_pitchers(log);
        TForm_res w(log);
        select_condition(w, 4);
        QTemporaryDir dir;
        save_to(w, dir.filePath("data"));

        const QByteArray bytes = read_file(dir.filePath("data好壞球之2之之ball.txt"));
        const QByteArray expected = QByteArray::fromStdString(
            to_cp950("投手名字：\r\n---------------------\r\n投球方式：左投\r\n"
                     "---------------------\r\n好球\r\n---------------------\r\n"
                     "              曲球(1)  ( 100.00%)\r\n---------------------\r\n"
                     "壞球\r\n---------------------\r\n---------------------\r\n"));
        QCOMPARE(bytes, expected);
        QVERIFY(
            bytes.startsWith("\xa7\xeb\xa4\xe2\xa6\x57\xa6\x72\xa1\x47\r\n")); // 投手名字： in Big5, no BOM
        QVERIFY(QFile::exists(dir.filePath("data好壞球之2之之pos.txt")));
    }

    // With pitcher 1's block on display the save does not rebuild it: what the user typed goes into
    // pitcher 1's file (a character Big5 lacks as '?'); the other files are built afresh.
    void save_keeps_typed_changes_of_pitcher_1() {
        PitchLog log;
        three_pitchers(log);
        TForm_res w(log);
        display(w, 4);
        memo_ball(w)->moveCursor(QTextCursor::End);
        QTest::keyClick(memo_ball(w), Qt::Key_Return);
        QTest::keyClicks(memo_ball(w), "note ");
        memo_ball(w)->insertPlainText(
            QString::fromUtf8("加註\xF0\x9F\x98\x80")); // as an input method commits it
        QTemporaryDir dir;
        const QString base = dir.filePath("data");
        save_to(w, base);

        std::vector<std::string> typed = block_of(log, 4, 1).ball;
        typed.push_back("note 加註?");
        QCOMPARE(read_file(file_name(base, "好壞球", 1, "王一", "ball")), file_bytes(typed));
        QCOMPARE(read_file(file_name(base, "好壞球", 1, "王一", "pos")), file_bytes(block_of(log, 4, 1).pos));
        QCOMPARE(read_file(file_name(base, "好壞球", 2, "", "ball")), file_bytes(block_of(log, 4, 2).ball));
        QVERIFY(shows(w, log, 4, 1)); // the typed change is gone from the display afterwards
    }

    void save_cancelled_writes_nothing() {
        PitchLog log;
        three_pitchers(log);
        TForm_res w(log);
        display(w, 1);
        display(w, 1);
        memo_pos(w)->setPlainText("typed");
        QTemporaryDir dir;
        child<SaveDialog>(w, "SaveDialog_play")->setDirectory(dir.path());
        cancel_save_dialog();
        child<QAction>(w, "N2")->trigger();
        QVERIFY(QDir(dir.path()).isEmpty());
        QCOMPARE(memo_pos(w)->toPlainText(), "typed");
        display(w, 1); // the counter stayed where the display steps left it
        QVERIFY(shows(w, log, 1, 3));
    }

    // A file that cannot be created stops the save there; what was written stays, and the window shows
    // the block of the pitcher whose file failed, his counter already moved on.
    void save_stops_at_uncreatable_file_data() {
        QTest::addColumn<QString>("second_name");
        QTest::addColumn<QString>("blocked"); // a folder standing where a file should go
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<int>("shown");
        QTest::newRow("name with a slash")
            << "A/B"
            << ""
            << "data好壞球之2之A/B之ball.txt"
            << QStringList{"data好壞球之1之王一之ball.txt", "data好壞球之1之王一之pos.txt"} << 2;
        QTest::newRow("name dot-dot")
            << ".."
            << ""
            << "data好壞球之2之..之ball.txt"
            << QStringList{"data好壞球之1之王一之ball.txt", "data好壞球之1之王一之pos.txt"} << 2;
        QTest::newRow("location file blocked, ball file written")
            << ""
            << "data好壞球之3之陳三之pos.txt"
            << "data好壞球之3之陳三之pos.txt"
            << QStringList{"data好壞球之1之王一之ball.txt", "data好壞球之1之王一之pos.txt",
                           "data好壞球之2之之ball.txt", "data好壞球之2之之pos.txt",
                           "data好壞球之3之陳三之ball.txt"}
            << 3;
        QTest::newRow("first file blocked") << ""
                                            << "data好壞球之1之王一之ball.txt"
                                            << "data好壞球之1之王一之ball.txt" << QStringList{} << 1;
    }
    void save_stops_at_uncreatable_file() {
        QFETCH(QString, second_name);
        QFETCH(QString, blocked);
        QFETCH(QString, failing);
        QFETCH(QStringList, written);
        QFETCH(int, shown);
        PitchLog log;
        three_pitchers(log, second_name.toStdString());
        TForm_res w(log);
        select_condition(w, 4);
        QTemporaryDir dir;
        if (!blocked.isEmpty())
            QVERIFY(QDir(dir.path()).mkdir(blocked));

        QCOMPARE(failed_save_to(w, dir.filePath("data")), "Cannot create file " + dir.filePath(failing));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), written);
        QVERIFY(shows(w, log, 4, shown));
        display_button(w)->click();
        QVERIFY(shows(w, log, 4, shown % 3 + 1));
    }

    // The name box of the dialog takes a path below its folder; that folder does not exist.
    void save_into_missing_folder() {
        PitchLog log;
        three_pitchers(log);
        TForm_res w(log);
        QTemporaryDir dir;
        when_modal<QFileDialog>([&](QFileDialog* d) {
            d->setDirectory(dir.path());
            d->findChild<QLineEdit*>("fileNameEdit")->setText("missing/data");
            QMetaObject::invokeMethod(d, &QDialog::accept);
        });
        auto seen = std::make_shared<SeenBox>();
        answer_message_box(QMessageBox::Ok, seen);
        child<QAction>(w, "N2")->trigger();
        QCOMPARE(seen->text, "Cannot create file " +
                                 file_name(dir.filePath("missing/data"), "打擊者狀態", 1, "王一", "ball"));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // Through the menu the error becomes a message box, and the window goes on.
    void menu_save_shows_the_error() {
        PitchLog log;
        three_pitchers(log, "A/B");
        TForm_res w(log);
        QTemporaryDir dir;
        auto seen = std::make_shared<SeenBox>();
        answer_save_dialog(dir.filePath("data"));
        answer_message_box(QMessageBox::Ok, seen);
        child<QAction>(w, "N2")->trigger();
        QVERIFY(seen->shown);
        QCOMPARE(seen->title, "投手狀態表");
        QCOMPARE(seen->text, "Cannot create file " + dir.filePath("data打擊者狀態之2之A/B之ball.txt"));
    }

    void exit_item_closes_the_window() {
        PitchLog log;
        TForm_res w(log);
        display_button(w)->click();
        QTimer::singleShot(0, &w, [&] { child<QAction>(w, "N3")->trigger(); });
        w.exec();
        QVERIFY(!w.isVisible());
        QCOMPARE(display_button(w)->text(), "顯示下一位");
        QVERIFY(shows(w, log, 1, 1));
    }
};

QTEST_MAIN(tst_UnitRes)
#include "tst_unit_res.moc"
