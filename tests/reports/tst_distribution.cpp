// SPDX-License-Identifier: GPL-3.0-or-later
// The distribution analysis: blocks line by line, the share field, and the working tables.
#include "reports/distribution.h"
#include "support/game.h"
#include "text/share.h"

#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>
#include <span>

using namespace pitch;
using namespace pitch::testing;

namespace {

const std::string dash = "---------------------";

// Callers spell the share out instead of calling share_field, so the expected lines check the
// rounding too. Two spaces part the count from the field.
std::string data(const std::string& label_and_count, const std::string& field) {
    return "              " + label_and_count + "  " + field;
}

// The lines of a value with no pitch: label, dash, dash.
std::vector<std::string> empty_sections(std::span<const std::string_view> labels) {
    std::vector<std::string> lines;
    for (std::string_view label : labels)
        lines.insert(lines.end(), {std::string(label), dash, dash});
    return lines;
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each pitch gets an at-bat of its own. No name is added here, so a pitcher's first pitch is
// entered with named before this is called.
void repeat(PitchLog& log, int times, const PitchInput& in) {
    for (int i = 0; i < times; ++i)
        play_and_next(log, in);
}

// Condition 4's worked example: ten fastballs (6 strikes at the middle, 3 balls low outside, one
// intentional ball high outside) and four curves (a strike and a ball low inside, 2 balls low outside).
void example_game(PitchLog& log) {
    play_and_next(log, named(P(1, 5, 1, 1), "林投手", 2));
    repeat(log, 5, P(1, 5, 1, 1));
    repeat(log, 3, P(1, 7, 2, 1));
    repeat(log, 1, P(1, 9, 3, 1));
    repeat(log, 1, P(2, 1, 1, 1));
    repeat(log, 2, P(2, 7, 2, 1));
    repeat(log, 1, P(2, 1, 2, 1));
}

// Pitcher 1 throws three sliders, pitcher 2 is replaced before his first pitch, pitcher 3 throws a
// foul and an outfield hit to left on a line.
void relief_game(PitchLog& log) {
    play_and_next(log, named(P(3, 2, 1, 1), "甲", 1));
    play_and_next(log, P(3, 2, 1, 1));
    play_and_next(log, P(3, 2, 2, 1));
    // Two changes in a row leave pitcher 2 without a pitch and make 乙 number 3.
    change_pitcher(log);
    change_pitcher(log);
    play_and_next(log, named(P(3, 2, 1, 3), "乙", 2));
    play_and_next(log, P(3, 4, 1, 14, 2, 3));
}

// Codes outside the tables' ranges, as only a damaged record could hold them.
void out_of_range_game(PitchLog& log) {
    log.pitch_n = 2;
    // No entry operation runs here, so the owner of each pitch has to be set by hand. Each record
    // has one code out of range, type 12 in the first and position 0 in the second, which leaves
    // each table one valid pitch.
    log.pitch_pitcher[0] = log.pitch_pitcher[1] = 1;
    log.pitch_rec[0] = PitchRecord{12, 3, 1, 1, 1, 1};
    log.pitch_rec[1] = PitchRecord{2, 0, 1, 1, 1, 1};
}

// One pitcher: 32 fastballs, one of them a strike.
void one_in_32_game(PitchLog& log) {
    play_and_next(log, named(P(1, 1, 1, 1), "", 1));
    repeat(log, 31, P(1, 1, 2, 1));
}

using Game = std::function<void(PitchLog&)>;

// As a QStringList, so that a failed comparison shows the lines.
QStringList q(const std::vector<std::string>& lines) {
    QStringList out;
    for (const std::string& line : lines)
        out << QString::fromStdString(line);
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Game)
Q_DECLARE_METATYPE(std::vector<std::string>)

class tst_Distribution : public QObject {
    Q_OBJECT
  private slots:
    void share_field_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("t");
        QTest::addColumn<QString>("field");
        QTest::newRow("quarter") << 3 << 12 << "( 25.00%)";
        QTest::newRow("third rounds down") << 1 << 3 << "( 33.33%)";
        QTest::newRow("two thirds round up") << 2 << 3 << "( 66.67%)";
        QTest::newRow("exact half to even, down") << 1 << 32 << "( 3.12%)";
        QTest::newRow("exact half to even, up") << 3 << 32 << "( 9.38%)";
        QTest::newRow("all") << 8 << 8 << "( 100.00%)";
        QTest::newRow("small share keeps its zero") << 1 << 999 << "( 0.10%)";
    }
    void share_field() {
        QFETCH(int, n);
        QFETCH(int, t);
        QFETCH(QString, field);
        // The qualification is needed: inside the class, the plain name would find this test slot
        // instead of the library's function.
        QCOMPARE(QString::fromStdString(pitch::share_field(n, t)), field);
        // The workbook's share is the number the field shows, rounded as it is (3.12, not 3.125).
        QCOMPARE(pitch::share_percent(n, t), field.mid(2, field.size() - 4).toDouble());
    }

    void block_data() {
        QTest::addColumn<Game>("game");
        QTest::addColumn<int>("condition");
        QTest::addColumn<int>("pitcher");
        QTest::addColumn<std::vector<std::string>>("ball");
        QTest::addColumn<std::vector<std::string>>("pos");

        const std::vector<std::string> lin{"投手名字：林投手", dash, "投球方式：右投", dash};
        // A share is taken of all his pitches with that type or position. Of ten fastballs, 6
        // strikes and 3 balls give 60% and 30%; the intentional one has no section but stays in
        // the divisor. Game(...) is needed because a row's value must have exactly the column's
        // type.
        QTest::newRow("worked example, condition 4")
            << Game(example_game) << 4 << 1
            << concat(lin,
                      {"好球", dash, data("快速直球(6)", "( 60.00%)"), data("曲球(1)", "( 25.00%)"), dash,
                       "壞球", dash, data("快速直球(3)", "( 30.00%)"), data("曲球(3)", "( 75.00%)"), dash})
            << concat(lin, {"好球", dash, data("內角低球(1)", "( 50.00%)"),
                            data("中間中等高度球(6)", "( 100.00%)"), dash, "壞球", dash,
                            data("內角低球(1)", "( 50.00%)"), data("外角低球(5)", "( 100.00%)"), dash});

        // His foul goes under 無 and his hit under 左. Both are sliders, so each is 1 of 2, while
        // the positions differ and are 1 of 1. The remaining labels follow as empty sections.
        const std::vector<std::string> yi{"投手名字：乙", dash, "投球方式：右投", dash};
        QTest::newRow("after a change, only the new pitcher's pitches")
            << Game(relief_game) << 2 << 3
            << concat(yi, concat({"無", dash, data("滑球(1)", "( 50.00%)"), dash, "左", dash,
                                  data("滑球(1)", "( 50.00%)"), dash},
                                 empty_sections(std::span(labels::bp).subspan(2))))
            << concat(yi, concat({"無", dash, data("內角中等高度球(1)", "( 100.00%)"), dash, "左", dash,
                                  data("中間低球(1)", "( 100.00%)"), dash},
                                 empty_sections(std::span(labels::bp).subspan(2))));
        const std::vector<std::string> jia{"投手名字：甲", dash, "投球方式：左投", dash};
        // One lambda serves both tables, because his three pitches share one type and one
        // position.
        const auto jia_lines = [&](const std::string& loc) {
            return concat(jia, concat({"未揮棒", dash, data(loc + "(3)", "( 100.00%)"), dash},
                                      empty_sections(std::span(labels::player).subspan(1))));
        };
        QTest::newRow("before a change, only the first pitcher's pitches")
            << Game(relief_game) << 1 << 1 << jia_lines("滑球") << jia_lines("內角中等高度球");

        const std::vector<std::string> nobody{"投手名字：", dash, "投球方式：", dash};
        // Condition c finds its labels at index c - 1. Condition 4 takes the first two gb labels,
        // as intentional balls get no section.
        const std::span<const std::string_view> values[] = {labels::player, labels::bp, labels::bf,
                                                            std::span(labels::gb).first(2)};
        for (int c = 1; c <= 4; ++c) {
            const auto lines = concat(nobody, empty_sections(values[c - 1]));
            QTest::addRow("pitcher without a pitch, condition %d", c)
                << Game(relief_game) << c << 2 << lines << lines;
        }

        // A hand is printed even when the name is empty. Here 1 of 32 is 3.125% and 31 of 32 is
        // 96.875%, ties that go to the even digit, 3.12 and 96.88.
        const std::vector<std::string> unnamed{"投手名字：", dash, "投球方式：左投", dash};
        QTest::newRow("one in 32") << Game(one_in_32_game) << 4 << 1
                                   << concat(unnamed, {"好球", dash, data("快速直球(1)", "( 3.12%)"), dash,
                                                       "壞球", dash, data("快速直球(31)", "( 96.88%)"), dash})
                                   << concat(unnamed,
                                             {"好球", dash, data("內角低球(1)", "( 3.12%)"), dash, "壞球",
                                              dash, data("內角低球(31)", "( 96.88%)"), dash});

        // Hand 0 and an empty name too: the log was filled without the entry operations.
        QTest::newRow("a code out of range leaves only its own table")
            << Game(out_of_range_game) << 4 << 1
            << concat(nobody, {"好球", dash, data("曲球(1)", "( 100.00%)"), dash, "壞球", dash, dash})
            << concat(nobody, {"好球", dash, data("內角高球(1)", "( 100.00%)"), dash, "壞球", dash, dash});
    }
    void block() {
        QFETCH(Game, game);
        QFETCH(int, condition);
        QFETCH(int, pitcher);
        QFETCH(std::vector<std::string>, ball);
        QFETCH(std::vector<std::string>, pos);
        PitchLog log;
        game(log);
        // Made after the game is entered, so the test does not depend on whether later changes to
        // the log would be seen.
        Distribution d(log);
        const ResBlock block = d.build_res(condition, pitcher);
        QCOMPARE(q(block.ball), q(ball));
        QCOMPARE(q(block.pos), q(pos));
    }

    void count_tables() {
        PitchLog log;
        example_game(log);
        Distribution d(log);
        // Tallies pitcher 1's pitches with gb code 2, balls, by type and position; the _all tables
        // take all his pitches and serve as divisors. That gives 3 of 10 fastballs and 3 of 4
        // curves.
        d.count_res(Field::gb, 2, 1);
        QCOMPARE(d.res_ball[1], 3);
        QCOMPARE(d.res_ball_all[1], 10);
        QCOMPARE(d.res_ball[2], 3);
        QCOMPARE(d.res_ball_all[2], 4);
        QCOMPARE(d.res_pos[9], 0); // the intentional ball is no ball here, but counts in the total
        QCOMPARE(d.res_pos_all[9], 1);
        QCOMPARE(d.res_pos[7], 5);

        // count_res leaves its tallies in the tables, so they must be cleared before anything else
        // is counted.
        d.clear_res();
        // Captures d by reference, so each call looks at the tables as they are then.
        const auto all_zero = [&] {
            const auto zero = [](const auto& t) {
                return std::ranges::all_of(t, [](int x) { return x == 0; });
            };
            return zero(d.res_ball) && zero(d.res_pos) && zero(d.res_ball_all) && zero(d.res_pos_all);
        };
        QVERIFY(all_zero());

        // Nothing is carried from one block to the next.
        const ResBlock first = d.build_res(1, 1);
        QVERIFY(all_zero());
        // The same block again: all ten fastballs have the same status, so tallies carried over
        // would print 快速直球(20) while the share still read 100.00%.
        const ResBlock second = d.build_res(1, 1);
        QCOMPARE(q(second.ball), q(first.ball));
        QCOMPARE(q(second.pos), q(first.pos));
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The .moc include below is needed because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Distribution)
#include "tst_distribution.moc"
