// SPDX-License-Identifier: GPL-3.0-or-later
// The widget kit's text areas: which lines a save may write without filling a text area, and the save of
// a paged report, whose files must hold what the text areas hold; and what the handler guard says.
#include "support/modal.h"
#include "text/text_file.h"
#include "ui/ui_kit.h"

#include <QPlainTextEdit>
#include <QTest>
#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>

using namespace pitch;

namespace {

using Lines = std::vector<std::string>;

// What a text area holds after `lines` are shown in it.
Lines held(const Lines& lines) {
    QPlainTextEdit memo;
    show_lines(&memo, lines);
    return memo_lines(&memo);
}

// A paged report over fixed pages: the display step hands out the next one, the write notes each page.
struct Pages {
    explicit Pages(std::vector<Page> all, int failing_page = 0)
        : pages(std::move(all)), failing(failing_page) {}

    std::vector<Page> pages;
    int failing;  // the page whose write fails; 0: none
    int next = 1; // page 0 is on display at the start
    std::vector<Page> written;

    void save(QPlainTextEdit* memo) {
        save_pages(
            {memo}, static_cast<int>(pages.size()),
            [this](int p, const Page& page) {
                if (p == failing)
                    throw std::runtime_error("Cannot create file");
                written.push_back(page);
            },
            [this] { return pages[static_cast<std::size_t>(next++ % static_cast<int>(pages.size()))]; });
    }
};

} // namespace

Q_DECLARE_METATYPE(Lines)

class tst_UiKit : public QObject {
    Q_OBJECT
  private slots:
    void shownUnchanged_data();
    void shownUnchanged();
    void savePagesWritesWhatTheTextAreaHolds();
    void savePagesShowsThePageThatFailed();
    void guardSaysWhy_data();
    void guardSaysWhy();
};

void tst_UiKit::shownUnchanged_data() {
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("report lines") << Lines{"投手名字：甲", "---------------------",
                                           "              快速直球(5)  ( 100.00%)", "########"}
                                  << true;
    QTest::newRow("empty line inside") << Lines{"a", "", "b"} << true;
    QTest::newRow("no line") << Lines{} << true;
    QTest::newRow("empty last line") << Lines{"a", ""} << false;
    QTest::newRow("only an empty line") << Lines{""} << false;
    QTest::newRow("carriage return") << Lines{"a\rb"} << false;
    QTest::newRow("line feed") << Lines{"a\nb"} << false;
    QTest::newRow("tab") << Lines{"a\tb"} << false;
    QTest::newRow("no-break space") << Lines{"a\u00a0b"} << false;
    QTest::newRow("line separator") << Lines{"a\u2028b"} << false;
    QTest::newRow("paragraph separator") << Lines{"a\u2029b"} << false;
    QTest::newRow("frame mark") << Lines{"a\ufdd0b"} << false;
    QTest::newRow("byte-order mark") << Lines{"\ufeffa"} << false;
    QTest::newRow("not UTF-8") << Lines{"a\xff"} << false;
    QTest::newRow("cut-off character") << Lines{"a\xe7\x90"} << false;
    QTest::newRow("overlong form") << Lines{"a\xe0\x81\x81"} << false;
    QTest::newRow("encoded surrogate") << Lines{"a\xed\xa0\x80"} << false;
    QTest::newRow("C1 control") << Lines{"a\u0085b"} << false;
    QTest::newRow("two-byte letter") << Lines{"caf\u00e9 \u00b7"} << true;
    QTest::newRow("outside the basic plane") << Lines{"a\U0001F600"} << false;
}

// A save may skip the text area only for lines that it would give back exactly.
void tst_UiKit::shownUnchanged() {
    QFETCH(Lines, lines);
    QFETCH(bool, unchanged);
    QCOMPARE(shown_unchanged(lines), unchanged);
    if (unchanged)
        QCOMPARE(held(lines), lines);
}

// Page 1 as the text area holds it (typed text included); the pages after it as the text area would hold
// them, whether they could skip it or not; the last display step's page on show at the end.
void tst_UiKit::savePagesWritesWhatTheTextAreaHolds() {
    Pages report({{{"first"}}, {{"plain", "", "page"}}, {{"broken\rline"}}, {{"trailing", ""}}});
    QPlainTextEdit memo;
    memo.setPlainText("typed over page 1");
    report.save(&memo);
    const std::vector<Page> expected{
        {{"typed over page 1"}}, {{"plain", "", "page"}}, {{"broken", "line"}}, {{"trailing"}}};
    QCOMPARE(report.written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        QCOMPARE(report.written[i], expected[i]);
    QCOMPARE(memo.toPlainText(), "first");
}

// A write that fails leaves the failing page on show, even one the save had not shown.
void tst_UiKit::savePagesShowsThePageThatFailed() {
    Pages report({{{"first"}}, {{"second"}}, {{"third"}}}, 2);
    QPlainTextEdit memo;
    show_lines(&memo, {"first"});
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, report.save(&memo));
    QCOMPARE(report.written.size(), std::size_t(1));
    QCOMPARE(memo.toPlainText(), "second");
}

using Throw = std::function<void()>;
Q_DECLARE_METATYPE(Throw)

void tst_UiKit::guardSaysWhy_data() {
    QTest::addColumn<Throw>("fail");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("below"); // the line under it
    QTest::newRow("memory exhausted")
        << Throw([] { throw std::bad_alloc(); }) << "記憶體不足，這項操作沒有完成。"
        << "";
    QTest::newRow("a full disk") << Throw([] { throw CannotCreateFile("/r/a.txt", ENOSPC); })
                                 << "Cannot create file /r/a.txt（磁碟已滿）"
                                 << "";
    QTest::newRow("a read-only disk") << Throw([] { throw CannotCreateFile("/r/a.txt", EROFS); })
                                      << "Cannot create file /r/a.txt（磁碟是唯讀的）"
                                      << "";
    // The text stays the platform's; the reason goes below it.
    QTest::newRow("a missing folder")
        << Throw([] { throw CannotCreateFile("/r/a/b.txt", ENOENT); }) << "Cannot create file /r/a/b.txt"
        << "找不到檔案或資料夾";
    QTest::newRow("a folder at the path")
        << Throw([] { throw CannotCreateFile("/r/a", EISDIR); }) << "Cannot create file /r/a"
        << "這是一個資料夾";
    QTest::newRow("a name the program refuses")
        << Throw([] { throw CannotCreateFile("/r/a/b.txt"); }) << "Cannot create file /r/a/b.txt"
        << "無法建立這個檔案";
}

// A handler's error reaches the scorer in a message box that says why, in words.
void tst_UiKit::guardSaysWhy() {
    QFETCH(Throw, fail);
    QFETCH(QString, shown);
    QFETCH(QString, below);
    auto seen = std::make_shared<testing::SeenBox>();
    testing::answer_message_box(QMessageBox::Ok, seen);
    guarded(nullptr, fail);
    QVERIFY(seen->shown);
    QCOMPARE(seen->text, shown);
    QCOMPARE(seen->below, below);
}

QTEST_MAIN(tst_UiKit)
#include "tst_ui_kit.moc"
