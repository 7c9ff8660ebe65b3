// SPDX-License-Identifier: GPL-3.0-or-later
// What a pitcher's name may hold, and that the longest name still gives file names a file system takes.
#include "entry/pitcher_name.h"
#include "reports/count_situation.h"
#include "reports/distribution.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pitch;

namespace {

// Checks the rule for pitchers' names in two ways. A table pairs names with the exact message
// name_problem must give, an empty text meaning the name is accepted; then the longest accepted
// name is built into report file names, which are created on disk in a temporary folder. The
// second test guards the byte limit: raising it, or lengthening the file name patterns, can make
// the file system refuse a name that the rule lets through.
std::string repeat(std::string_view piece, std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += piece;
    return s;
}

const std::string longest = repeat("投", kMaxNameBytes / 3); // 37 characters, 111 bytes

const char* const control = "名字不可含控制字元（換行、Tab 等）";

} // namespace

class tst_PitcherName : public QObject {
    Q_OBJECT
  private slots:
    void rule_data();
    void rule();
    void longestNameGivesFileNamesThatCanBeCreated();
};

void tst_PitcherName::rule_data() {
    QTest::addColumn<std::string>("name");
    QTest::addColumn<QString>("problem"); // empty: the name can be taken

    QTest::newRow("chinese") << std::string("王建民") << "";
    QTest::newRow("latin and digits") << std::string("Wang 18") << "";
    QTest::newRow("empty") << std::string() << "";
    QTest::newRow("leading dot") << std::string(".A") << "";
    QTest::newRow("three dots") << std::string("...") << "";
    QTest::newRow("longest") << longest << "";

    QTest::newRow("CR LF") << std::string("王建民\r\n") << control;
    QTest::newRow("tab") << std::string("王\t建民") << control;
    // The length is given because a plain literal would stop at the NUL: 3 bytes, 1 for the NUL
    // and 6 more make 10.
    QTest::newRow("NUL") << std::string("王\0建民", 10) << control;
    QTest::newRow("DEL") << std::string("王\x7f") << control;
    // Two bytes in UTF-8, so looking for single bytes below 0x20 would miss it.
    QTest::newRow("C1 next line") << std::string("王\u0085") << control;
    QTest::newRow("line separator") << std::string("王\u2028") << control;
    QTest::newRow("paragraph separator") << std::string("\u2029王") << control;
    QTest::newRow("slash") << std::string("王/建民") << "名字不可含「/」";
    QTest::newRow("outside Big5") << std::string("陳喆安") << "「喆」無法以 Big5 儲存";
    // None of the three characters fits Big5; the message names just the first.
    QTest::newRow("hangul") << std::string("류현진") << "「류」無法以 Big5 儲存";
    QTest::newRow("emoji") << std::string("王😀") << "「😀」無法以 Big5 儲存";
    QTest::newRow("malformed UTF-8") << std::string("王\xff") << "「\uFFFD」無法以 Big5 儲存";
    QTest::newRow("dot") << std::string(".") << "名字不可只是「.」或「..」";
    QTest::newRow("dot dot") << std::string("..") << "名字不可只是「.」或「..」";
    // 111 + 1 = 112 bytes: the limit counts bytes, not characters.
    QTest::newRow("a byte too long") << longest + "a"
                                     << "名字太長：最多 111 位元組（37 個中文字）";
    QTest::newRow("ascii too long") << repeat("a", 112) << "名字太長：最多 111 位元組（37 個中文字）";
}

void tst_PitcherName::rule() {
    QFETCH(std::string, name);
    QFETCH(QString, problem);
    const std::optional<std::string> why = name_problem(name);
    QCOMPARE(why ? QString::fromStdString(*why) : QString(), problem);
}

// Every per-pitcher file of pitcher 19 named with the longest name, under a 100-byte base, is created.
void tst_PitcherName::longestNameGivesFileNamesThatCanBeCreated() {
    QTemporaryDir dir;
    // 100 / 6 is 16 copies of 6 bytes, 96 in all, and four digits fill it to 100.
    const std::string base = dir.path().toStdString() + "/" + repeat("比賽", 100 / 6) + "1234";
    QCOMPARE(base.size() - dir.path().toStdString().size() - 1, std::size_t(100));
    std::vector<std::string> paths{count_situation_file_name(base, kMaxPitcherNo, longest)};
    for (std::int32_t c = 1; c <= std::int32_t(res_conditions.size()); ++c)
        for (const char* part : {"ball", "pos"})
            paths.push_back(res_file_name(base, c, kMaxPitcherNo, longest, part));
    // Opening for writing creates the file, so the file system itself judges the length.
    for (const std::string& path : paths) {
        QFile file(QString::fromStdString(path));
        QVERIFY2(file.open(QIODevice::WriteOnly), path.c_str());
    }
}

QTEST_GUILESS_MAIN(tst_PitcherName)
#include "tst_pitcher_name.moc"
