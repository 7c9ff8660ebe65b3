// SPDX-License-Identifier: GPL-3.0-or-later
// The table rows and files, checked through the bytes written.
#include "support/game.h"
#include "tables/fixture_game.h"
#include "tables/pitch_table.h"
#include "text/cp950.h"
#include "text/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace pitch;

namespace {

const auto& kTables = tables::all;
// Runs parallel to kTables: the "table" number of a data row is an index into both, so the two
// orders must agree.
const char* const kTableNames[] = {"tol_ball", "play_safe", "bad_ball", "no", "fly_out", "out_23", "short_"};

// A file that cannot be opened reads as empty; callers must tell that apart from a match
// themselves.
QByteArray read_all(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString u(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QByteArray big5(std::string_view utf8) {
    return QByteArray::fromStdString(to_cp950(utf8));
}

// Splits a file into its lines; false unless every line, the last one too, ends in CR LF and no other
// CR or LF stands in the file.
bool crlf_lines(const QByteArray& bytes, QList<QByteArray>& lines) {
    // An empty file fails here too, so success means at least one line.
    if (!bytes.endsWith("\r\n"))
        return false;
    // With the final CR LF cut off, splitting at LF leaves a CR on each line but the last:
    // "a\r\nb\r\n" becomes "a\r" and "b". A lone LF shows up as an earlier line without its CR.
    lines = bytes.chopped(2).split('\n');
    for (QByteArray& line : lines) {
        if (&line != &lines.back()) {
            if (!line.endsWith('\r'))
                return false;
            line.chop(1);
        }
        // The CR of the line end is gone by now, so one found here stands inside the line.
        if (line.contains('\r'))
            return false;
    }
    return true;
}

} // namespace

// Most cases play the fixture game into a log, build one table's rows from it and compare either
// the rows or the file written from them. The pitch numbers expected below are positions in that
// game, so adding or moving a pitch there shifts them.
class tst_PitchTable : public QObject {
    Q_OBJECT

  private slots:
    void header_line_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QStringList>("spaced"); // headings whose TAB is followed by a space
        const QStringList out{"出局狀態"};
        const QStringList count_out{"好球數", "壞球數", "出局狀態"};
        QTest::newRow("pitch record") << 0 << 101 << out;
        QTest::newRow("hits") << 1 << 101 << out;
        QTest::newRow("balls") << 2 << 81 << count_out;
        QTest::newRow("swings and misses") << 3 << 79 << out;
        QTest::newRow("caught flies") << 4 << 103 << count_out;
        QTest::newRow("double and triple plays") << 5 << 103 << count_out;
        QTest::newRow("bunts") << 6 << 103 << count_out;
    }
    // The space after a heading's TAB opens the next field.
    void header_line() {
        QFETCH(int, table);
        QFETCH(int, bytes);
        QFETCH(QStringList, spaced);
        const pitch_table& t = *kTables[table];
        // The header text has no line end of its own; the 2 stands for the CR LF written after it.
        // The length is counted in CP950 bytes, not in characters or UTF-8 bytes.
        QCOMPARE(static_cast<int>(big5(t.header).size()) + 2, bytes);

        const QStringList fields = u(t.header).split('\t');
        const auto headings = column_headings(t.layout);
        QCOMPARE(fields.size(), column_count(t.layout));
        for (int c = 0; c < fields.size(); ++c) {
            const QString heading = u(headings[c]);
            // The space belongs to the heading before it, so column c looks at heading c - 1, and
            // the first column never has one.
            const bool space = c > 0 && spaced.contains(u(headings[c - 1]));
            QCOMPARE(fields[c], space ? " " + heading : heading);
        }
    }

    void file_lists_the_table_pitches_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<bool>("empty_log");
        QTest::addColumn<QList<int>>("numbers");
        QList<int> all;
        for (int n = 1; n <= 21; ++n)
            all << n;
        QTest::newRow("pitch record") << 0 << false << all;
        QTest::newRow("hits: outfield, home run, bunted infield hit") << 1 << false << QList<int>{5, 20, 21};
        QTest::newRow("balls: hit by pitch in, intentional out") << 2 << false << QList<int>{2, 7, 14, 17};
        QTest::newRow("swings and misses") << 3 << false << QList<int>{6, 9};
        QTest::newRow("caught flies: no sacrifice fly") << 4 << false << QList<int>{16};
        QTest::newRow("double and triple plays") << 5 << false << QList<int>{13, 19};
        // These are the fixture pitches with trajectory code 5; their batter status codes are 3, 8
        // and 13, so the result plays no part in the choice.
        QTest::newRow("bunts: by trajectory, any result") << 6 << false << QList<int>{11, 12, 21};
        // Without pitches each table must still give a file, holding the header line alone.
        for (int t = 0; t < 7; ++t)
            QTest::addRow("%s, no pitch", kTableNames[t]) << t << true << QList<int>{};
    }
    void file_lists_the_table_pitches() {
        QFETCH(int, table);
        QFETCH(bool, empty_log);
        QFETCH(QList<int>, numbers);
        const pitch_table& t = *kTables[table];
        PitchLog log;
        if (!empty_log)
            testing::play_fixture_game(log);
        count_pair pair;
        const auto rows = build_table_rows(t, log, pair);
        // The row count and the rows are worked out by separate calls; a grid sized by one and
        // filled from the other needs them equal.
        QCOMPARE(static_cast<int>(rows.size()), t.rows_in(log)); // the counter sizes the grid

        QTemporaryDir dir;
        const QString path = dir.filePath("表");
        write_table_file(path.toStdString(), t, rows);
        const QByteArray bytes = read_all(path);
        // The file is CP950 text, so it must not open with a UTF-8 byte order mark.
        QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
        QList<QByteArray> lines;
        QVERIFY(crlf_lines(bytes, lines));
        QCOMPARE(lines.size(), numbers.size() + 1);
        QCOMPARE(lines[0], big5(t.header));
        for (int r = 0; r < numbers.size(); ++r) {
            const QList<QByteArray> fields = lines[r + 1].split('\t');
            QCOMPARE(fields.size(), column_count(t.layout));
            // The first field is the pitch's number in the whole game, not its row in the table:
            // the hits table starts with 5.
            QCOMPARE(fields[0], QByteArray::number(numbers[r]));
            QVERIFY2(!lines[r + 1].contains(' '), "data lines carry no spaces");
        }
    }

    void file_matches_reference_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<QString>("reference");
        QTest::newRow("pitch record") << 0 << "tables_tol_ball.ref";
        QTest::newRow("balls") << 2 << "tables_bad_ball.ref";
    }
    void file_matches_reference() {
        QFETCH(int, table);
        QFETCH(QString, reference);
        PitchLog log;
        testing::play_fixture_game(log);
        count_pair pair;
        QTemporaryDir dir;
        const QString path = dir.filePath("game");
        write_table_file(path.toStdString(), *kTables[table], build_table_rows(*kTables[table], log, pair));
        const QByteArray expected = read_all(QStringLiteral(TABLES_TEST_DATA "/") + reference);
        // An unreadable reference comes back empty and would equal an output that could not be
        // read either, so it is ruled out first.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(read_all(path), expected);
    }

    // An intentional ball has no count code; its row shows the count the at-bat had reached.
    void intentional_ball_shows_the_count_before_it_data() {
        QTest::addColumn<int>("pitch");
        QTest::addColumn<int>("strikes");
        QTest::addColumn<int>("balls");
        QTest::newRow("first pitch to a batter, after a 1-0 row") << 8 << 0 << 0;
        // Pitch 8, itself an intentional ball, makes it 0-1 and the miss on pitch 9 makes it 1-1,
        // strikes first.
        QTest::newRow("at 1-1, after a 0-1 row") << 10 << 1 << 1;
        QTest::newRow("same batter after a runner's third out") << 18 << 0 << 0;
    }
    void intentional_ball_shows_the_count_before_it() {
        QFETCH(int, pitch);
        QFETCH(int, strikes);
        QFETCH(int, balls);
        PitchLog log;
        testing::play_fixture_game(log);
        // Makes sure the fixture pitch still is one without a count code; otherwise the case would
        // prove nothing.
        QCOMPARE(log.count_code[pitch - 1], 0);
        count_pair pair;
        // This table lists every pitch, so pitch n stands in row n - 1. Fields 9 and 10 are the
        // strikes and balls before the pitch.
        const TableRow row = build_table_rows(tables::tol_ball, log, pair)[pitch - 1];
        QCOMPARE(row[9], std::to_string(strikes));
        QCOMPARE(row[10], std::to_string(balls));
    }

    void a_long_at_bat_of_fouls_and_intentional_balls() {
        PitchLog log;
        testing::play(log, testing::P(1, 1, 1, 1));
        for (int i = 0; i < 5; ++i)
            testing::play(log, testing::P(1, 1, 1, 3)); // fouls: 2 strikes and no more
        testing::play(log, testing::P(1, 1, 3, 1));
        testing::play(log, testing::P(1, 1, 3, 1));
        count_pair pair;
        const auto rows = build_table_rows(tables::tol_ball, log, pair);
        // Row 6 is the first intentional ball: one strike and five fouls stop at 2, with no ball
        // yet. Row 7 already counts that ball, giving 2-1.
        QCOMPARE(rows[6][9], "2");
        QCOMPARE(rows[6][10], "0");
        QCOMPARE(rows[7][9], "2");
        QCOMPARE(rows[7][10], "1");
        // The pair ends at the count before the last pitch; the ball that pitch adds is not in it.
        QCOMPARE(pair, (count_pair{2, 1}));
    }

    // The pair holds the count of the last row built; pitches a table leaves out do not touch it.
    void count_pair_follows_the_rows_built_data() {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("strikes");
        QTest::addColumn<int>("balls");
        // The last miss, pitch 9, follows the intentional ball that opened the at-bat, hence no
        // strike and one ball. Pitch 19 follows pitch 18 in the same way, while pitch 21 is the
        // first to its batter.
        QTest::newRow("swings and misses: last at 0-1") << 3 << 0 << 1;
        QTest::newRow("double and triple plays: last at 0-1") << 5 << 0 << 1;
        QTest::newRow("hits: last at 0-0") << 1 << 0 << 0;
    }
    void count_pair_follows_the_rows_built() {
        QFETCH(int, table);
        QFETCH(int, strikes);
        QFETCH(int, balls);
        PitchLog log;
        testing::play_fixture_game(log);
        // 2-3 differs from each expected result, so a pair left unwritten cannot pass.
        count_pair pair{2, 3};
        build_table_rows(*kTables[table], log, pair);
        QCOMPARE(pair, (count_pair{strikes, balls}));

        PitchLog empty;
        count_pair untouched{2, 3};
        // With no row to build the caller's pair keeps its old value; it is not reset to 0-0.
        build_table_rows(*kTables[table], empty, untouched);
        QCOMPARE(untouched, (count_pair{2, 3}));
    }

    void uncreatable_file_throws() {
        QTemporaryDir dir;
        const std::string missing = dir.filePath("no such folder/game球數統計表.xls").toStdString();
        try {
            // The folder is absent, so creation fails before the empty row list matters.
            write_table_file(missing, tables::tol_ball, {});
            QFAIL("no error for a file in a missing folder");
        } catch (const CannotCreateFile& e) {
            // The message is compared whole, with the full path as it was passed in.
            QCOMPARE(std::string(e.what()), "Cannot create file " + missing);
        }
    }
};

// Runs on a QCoreApplication, so these cases need no display and must not create widgets.
QTEST_GUILESS_MAIN(tst_PitchTable)
#include "tst_pitch_table.moc"
