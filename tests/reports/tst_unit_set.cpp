// SPDX-License-Identifier: GPL-3.0-or-later
// The count-situation report window: its controls, the display step and the save, on real widgets.
#include "reports/Unit_set.h"

#include "support/child.h"
#include "support/game.h"
#include "support/modal.h"
#include "text/cp950.h"
#include "text/text_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace pitch;
using namespace pitch::testing;
using pitch::testing::child;
using Lines = std::vector<std::string>;

namespace {

PitchInput in_play(int ball, int pos) {
    return P(ball, pos, gb_code::strike, status::outfield_hit, 2, 2);
}
PitchInput wide(int ball, int pos) {
    return P(ball, pos, gb_code::ball, status::no_swing);
}

// A game of pitchers with the given names; an empty name stands for a pitcher replaced before his
// first pitch. Each pitcher with a name throws a ball and a pitch put in play.
PitchLog game(const Lines& names) {
    PitchLog log;
    for (std::size_t p = 0; p < names.size(); ++p) {
        if (p > 0)
            change_pitcher(log);
        if (names[p].empty())
            continue;
        const int type = static_cast<int>(p) + 1;
        play(log, named(wide(type, 1), "", 1));
        // Set directly: entry refuses a name like "a/b", which the file check must still stop on its own.
        log.pitcher_name[log.pitcher_no] = names[p];
        play_and_next(log, in_play(type, 5));
    }
    return log;
}

Lines report_lines(const PitchLog& log, int p) {
    CountSituationReport report;
    report.set_pitcher_no = p;
    return report.display_step(log);
}

// The report of pitcher p as the text box shows it.
QString shown_text(const PitchLog& log, int p) {
    QStringList shown;
    for (const std::string& line : report_lines(log, p))
        shown << QString::fromStdString(line);
    return shown.join(u'\n');
}

// The report of pitcher p as a file holds it: Big5, CR LF after every line.
QByteArray report_file(const PitchLog& log, int p) {
    QByteArray bytes;
    for (const std::string& line : report_lines(log, p))
        bytes += QByteArray::fromStdString(to_cp950(line)) + "\r\n";
    return bytes;
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

QPushButton* display_button(const TForm_set& form) {
    return child<QPushButton>(form, "Button_set");
}
QPlainTextEdit* memo(const TForm_set& form) {
    return child<QPlainTextEdit>(form, "Memo_set");
}

// The save through its button; the text of the error box it showed, or an empty text.
QString save_to(TForm_set& form, const QString& base, bool fails = false) {
    auto seen = std::make_shared<SeenBox>();
    if (fails)
        answer_message_box(QMessageBox::Ok, seen);
    answer_save_dialog(base);
    child<QPushButton>(form, "set_save")->click();
    return seen->text;
}

QString file_of(const QTemporaryDir& dir, int p, const char* name) {
    return dir.filePath(QStringLiteral("g配球表之%1之%2.txt").arg(p).arg(QString::fromUtf8(name)));
}

} // namespace

class tst_UnitSet : public QObject {
    Q_OBJECT
  private slots:
    void designerSettings();
    void displayClick();
    void save_data();
    void save();
    void onePitcherSave();
    void typedText_data();
    void typedText();
    void cancelWritesNothing();
    void uncreatableFile_data();
    void uncreatableFile();
};

void tst_UnitSet::designerSettings() {
    const PitchLog log;
    TForm_set form(log);
    QCOMPARE(form.objectName(), "Form_set");
    QCOMPARE(form.windowTitle(), "配球表");
    form.show();
    QCOMPARE(form.minimumSize(), QSize(632, 453)); // where the controls stand at their designed places
    form.resize(form.minimumSize());

    const struct {
        const char* name;
        const char* caption;
        QRect place;
    } buttons[] = {{"Button_set", "顯示", {488, 208, 116, 50}},
                   {"set_close", "結束", {488, 336, 116, 50}},
                   {"set_save", "存檔", {488, 272, 116, 50}}};
    for (const auto& b : buttons) {
        auto* button = form.findChild<QPushButton*>(b.name);
        QVERIFY2(button, b.name);
        QCOMPARE(button->text(), QString::fromUtf8(b.caption));
        QCOMPARE(button->geometry(), b.place);
        QCOMPARE(button->font().pixelSize(), 19);
    }
    auto* memo = form.findChild<QPlainTextEdit*>("Memo_set");
    QVERIFY(memo);
    QCOMPARE(memo->geometry(), QRect(48, 16, 417, 401));
    QCOMPARE(memo->font().pixelSize(), 16);
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!memo->isReadOnly());
    QVERIFY(memo->toPlainText().isEmpty());
    QVERIFY(form.findChild<SaveDialog*>("SaveDialog_set"));
}

void tst_UnitSet::displayClick() {
    const PitchLog log = game({"甲", "乙"});
    TForm_set form(log);
    display_button(form)->click();
    QCOMPARE(display_button(form)->text(), "顯示下一位");
    QCOMPARE(memo(form)->toPlainText(), shown_text(log, 1));
    display_button(form)->click();
    const QString second = memo(form)->toPlainText();
    QVERIFY(second.startsWith("投手名字:乙\n投球方式:左投\n"));

    // "結束" ends the modal showing; the window keeps its text, caption and counter for the next one.
    when_modal<TForm_set>([](TForm_set* shown) { child<QPushButton>(*shown, "set_close")->click(); });
    form.exec();
    QVERIFY(!form.isVisible());
    QCOMPARE(memo(form)->toPlainText(), second);
    QCOMPARE(display_button(form)->text(), "顯示下一位");
    display_button(form)->click();
    QCOMPARE(memo(form)->toPlainText(), shown_text(log, 1)); // after the last pitcher, the first again
}

// Display steps before the save: whichever pitcher is on show, every file gets its own pitcher.
void tst_UnitSet::save_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<bool>("batch"); // the exit batch's display step and save, on the hidden window
    for (bool batch : {false, true})
        for (int steps : {0, 1, 2, 3, 4, 5})
            QTest::addRow("%d steps before%s", steps, batch ? ", exit batch" : "") << steps << batch;
}

void tst_UnitSet::save() {
    QFETCH(int, steps);
    QFETCH(bool, batch);
    const PitchLog log = game({"甲", "乙", "", "丙"});
    TForm_set form(log);
    for (int k = 0; k < steps; ++k)
        display_button(form)->click();
    QTemporaryDir dir;
    if (batch) {
        answer_save_dialog(dir.filePath("g"));
        form.show_and_save();
    } else {
        save_to(form, dir.filePath("g"));
    }

    const char* names[] = {"甲", "乙", "", "丙"};
    QStringList expected_files;
    for (int p = 1; p <= 4; ++p) {
        expected_files << QFileInfo(file_of(dir, p, names[p - 1])).fileName();
        QCOMPARE(read_file(file_of(dir, p, names[p - 1])), report_file(log, p));
    }
    expected_files.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected_files);

    // Big5 bytes and CR LF as they stand in the file.
    QVERIFY(read_file(file_of(dir, 1, "甲")).startsWith("\xa7\xeb\xa4\xe2\xa6\x57\xa6\x72:\xa5\xd2\r\n"));
    QVERIFY(read_file(file_of(dir, 4, "丙")).startsWith("\xa7\xeb\xa4\xe2\xa6\x57\xa6\x72:\xa4\xfe\r\n"));
    const QByteArray nobody = read_file(file_of(dir, 3, ""));
    QVERIFY(nobody.startsWith("\xa7\xeb\xa4\xe2\xa6\x57\xa6\x72:\r\n\xa7\xeb\xb2\x79\xa4\xe8\xa6\xa1:\r\n"));
    QVERIFY(nobody.endsWith("########\r\n"));
    QCOMPARE(nobody.count("\r\n"), 22);
    QCOMPARE(nobody.count('\n'), 22);

    QVERIFY(memo(form)->toPlainText().startsWith("投手名字:甲\n"));
    display_button(form)->click(); // the save leaves pitcher 2 next
    QVERIFY(memo(form)->toPlainText().startsWith("投手名字:乙\n"));
}

void tst_UnitSet::onePitcherSave() {
    const PitchLog log = game({"甲"});
    TForm_set form(log);
    QTemporaryDir dir;
    save_to(form, dir.filePath("g"));
    QCOMPARE(read_file(file_of(dir, 1, "甲")), report_file(log, 1));
    QCOMPARE(memo(form)->toPlainText(), shown_text(log, 1));
    QCOMPARE(display_button(form)->text(), "顯示下一位");
}

// Text typed after a step that showed pitcher 1 goes into his file; after any other step the save
// shows pitcher 1 afresh.
void tst_UnitSet::typedText_data() {
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("typed");    // at the end of the box
    QTest::addColumn<QByteArray>("added"); // to pitcher 1's file
    const QByteArray note = QByteArray::fromStdString(to_cp950("好球帶偏低")) + "\r\n";
    QTest::newRow("pitcher 1 on show") << 1 << "\n好球帶偏低" << note;
    QTest::newRow("pitcher 2 on show") << 2 << "\n好球帶偏低" << QByteArray();
    // A final line break ends the last line; it starts no empty one.
    QTest::newRow("line break at the end") << 1 << "\n" << QByteArray();
    QTest::newRow("two line breaks") << 1 << "\n\n" << QByteArray("\r\n");
}

void tst_UnitSet::typedText() {
    QFETCH(int, steps);
    QFETCH(QString, typed);
    QFETCH(QByteArray, added);
    const PitchLog log = game({"甲", "乙"});
    TForm_set form(log);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int k = 0; k < steps; ++k)
        display_button(form)->click();
    memo(form)->setFocus();
    memo(form)->moveCursor(QTextCursor::End);
    const QStringList pieces = typed.split(u'\n');
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (k > 0)
            QTest::keyClick(memo(form), Qt::Key_Return);
        if (!pieces[k].isEmpty()) {
            QInputMethodEvent chinese; // Chinese comes in through the input method
            chinese.setCommitString(pieces[k]);
            QApplication::sendEvent(memo(form), &chinese);
        }
    }

    QTemporaryDir dir;
    save_to(form, dir.filePath("g"));
    QCOMPARE(read_file(file_of(dir, 1, "甲")), report_file(log, 1) + added);
    QCOMPARE(read_file(file_of(dir, 2, "乙")), report_file(log, 2));
}

void tst_UnitSet::cancelWritesNothing() {
    const PitchLog log = game({"甲", "乙"});
    TForm_set form(log);
    display_button(form)->click();
    display_button(form)->click();
    const QString shown = memo(form)->toPlainText();
    QTemporaryDir dir;
    cancel_save_dialog();
    child<QPushButton>(form, "set_save")->click();
    QVERIFY(QDir(dir.path()).isEmpty());
    QCOMPARE(memo(form)->toPlainText(), shown);
    display_button(form)->click();
    QCOMPARE(memo(form)->toPlainText(), shown_text(log, 1));
}

// The file that cannot be created stops the save there; the files before it stay, none after it is
// written. In the exit batch the save throws; clicked, the error is shown in a message box.
void tst_UnitSet::uncreatableFile_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("middle_name");
    QTest::addColumn<int>("failing");
    QTest::newRow("file name too long") << QString(240, u'g') << "乙" << 1;
    QTest::newRow("slash in a name") << "g"
                                     << "a/b" << 2;
    QTest::newRow("name dot dot") << "g"
                                  << ".." << 2;
}

void tst_UnitSet::uncreatableFile() {
    QFETCH(QString, base);
    QFETCH(QString, middle_name);
    QFETCH(int, failing);
    const std::string middle = middle_name.toStdString();
    const PitchLog log = game({"甲", middle, "丙"});
    QTemporaryDir dir;
    const std::string path = dir.filePath(base).toStdString() + "配球表之" + std::to_string(failing) + "之" +
                             (failing == 1 ? "甲" : middle) + ".txt";

    TForm_set form(log);
    answer_save_dialog(dir.filePath(base));
    try {
        form.show_and_save();
        QFAIL("the save went through");
    } catch (const CannotCreateFile& e) {
        QCOMPARE(e.path(), path);
    }

    QCOMPARE(save_to(form, dir.filePath(base), true), QString::fromStdString("Cannot create file " + path));

    const QStringList written = QDir(dir.path()).entryList(QDir::Files);
    if (failing == 1) {
        QVERIFY(written.isEmpty());
    } else {
        QCOMPARE(written, QStringList{"g配球表之1之甲.txt"});
        QCOMPARE(read_file(file_of(dir, 1, "甲")), report_file(log, 1));
    }
}

QTEST_MAIN(tst_UnitSet)
#include "tst_unit_set.moc"
