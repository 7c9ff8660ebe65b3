// SPDX-License-Identifier: GPL-3.0-or-later
// Entry operations on the pitch log: validation, recording, the count, outs, innings and pitchers.
#include "entry/pitch_entry.h"
#include "log/codes.h"
#include "support/game.h"

#include <QTest>
#include <cstring>
#include <memory>

using namespace pitch;
using pitch::testing::P;
using pitch::testing::play;
using pitch::testing::play_and_next;

// Exercises the pitch log by playing pitches, ending at-bats, putting runners out and changing
// pitchers, then comparing the fields left behind. Each test starts from a fresh log, and refusals
// are checked by copying the log first and comparing the whole of it afterwards, so a
// half-finished write shows up. Call order matters: outs from a batter's play wait until
// next_batter, while runner_out counts at once and can end the inning in the middle of an at-bat.
// The metatype declarations let table rows carry PitchInput values and sequences of them through
// QFETCH.
Q_DECLARE_METATYPE(pitch::PitchInput)
Q_DECLARE_METATYPE(std::vector<pitch::PitchInput>)

namespace {

// Judged on the pair bp and bf, where code 1 means nothing was batted: none wants both at 1, set
// wants neither at 1, and any also admits half-filled pairs such as 2 and 1.
enum class Batted { none, set, any };

// The rules as a coach reads them: which strike/ball codes a batter status allows, what the batted
// ball must be, and at which outs it is impossible.
struct Rule {
    std::vector<int> gb;
    Batted batted;
    // Outs already made that rule the play out; empty when it can happen at 0, 1 or 2 outs.
    std::vector<int> impossible_at_outs;
};

// Spells the rules out as literals instead of asking the log code, so the combination test
// compares two separate statements of them. Statuses without a case of their own (4, 5, 8 to 11,
// 13 to 15) share the default: a strike with both batted codes set.
Rule rule_for(int player) {
    switch (player) {
    case 1:
        return {{1, 2, 3}, Batted::none, {}};
    case 2:
        return {{1}, Batted::none, {}};
    case 3:
        return {{1}, Batted::any, {}};
    // A double play adds two outs, so with two already made it would reach 4; the triple play
    // below is ruled out from one out on, since 1 + 3 is 4 as well.
    case 6:
        return {{1}, Batted::set, {2}};
    case 7:
        return {{1}, Batted::set, {1, 2}};
    // A pitch that hits the batter is a ball or an intentional ball, not a strike, hence codes 2
    // and 3.
    case 12:
        return {{2, 3}, Batted::none, {}};
    default:
        return {{1}, Batted::set, {}};
    }
}

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// A log with `outs` outs and a ball already in the count, so a refusal has state to disturb.
std::unique_ptr<PitchLog> log_at_outs(int outs) {
    auto log = std::make_unique<PitchLog>();
    // Keep outs at 0 to 2: a third runner_out would end the inning and leave the log showing 0
    // outs.
    for (int i = 0; i < outs; ++i)
        runner_out(*log);
    play(*log, testing::named(P(3, 4, 2, 1), "甲"));
    return log;
}

} // namespace

class tst_PitchEntry : public QObject {
    Q_OBJECT
  private slots:
    void startState();
    void validationCoversEveryCombination();
    void outsideInputRefused_data();
    void outsideInputRefused();
    void countMoves_data();
    void countMoves();
    void outsAddedByNextBatter_data();
    void outsAddedByNextBatter();
    void nextBatterDuringAtBatDoesNothing();
    void thirdOutByEitherButton();
    void outsPastThreeEndTheInning();
    void thirdOutMidAtBatKeepsTheBatter();
    void pitcherChanges();
    void pitcherLimit();
    void logFull();
};

void tst_PitchEntry::startState() {
    auto log = std::make_unique<PitchLog>();
    // Leaves a pitch, a stored name, an out and a second pitcher in the log, so the checks after
    // reset fail if it clears too little.
    play(*log, testing::named(P(1, 1, 1, 1), "甲"));
    runner_out(*log);
    change_pitcher(*log);
    log->reset();
    QCOMPARE(log->pitch_rec[0].gb, 0);
    QCOMPARE(log->out_n, 0);
    QCOMPARE(log->pitch_n, 0);
    QCOMPARE(log->batter_no, 1);
    QCOMPARE(log->inning_no, 1);
    QCOMPARE(log->pitcher_no, 1);
    QVERIFY(log->pitcher_name[1].empty());
    QVERIFY(!log->atbat_over);
}

void tst_PitchEntry::validationCoversEveryCombination() {
    // The four shapes a batted pair can take: neither code set, only bp, only bf, both. With 3 out
    // counts, 15 statuses and 3 strike/ball codes that makes 540 combinations.
    const std::pair<int, int> batted[] = {{1, 1}, {2, 1}, {1, 2}, {3, 5}};
    for (int outs = 0; outs <= 2; ++outs) {
        const auto before = log_at_outs(outs);
        for (int player = 1; player <= 15; ++player) {
            const Rule rule = rule_for(player);
            for (int gb = 1; gb <= 3; ++gb) {
                for (auto [bp, bf] : batted) {
                    const bool none = bp == 1 && bf == 1, set = bp != 1 && bf != 1;
                    const bool batted_ok = rule.batted == Batted::any ||
                                           (rule.batted == Batted::none && none) ||
                                           (rule.batted == Batted::set && set);
                    // For example, status 6 with gb 1, bp 3 and bf 5 is expected to pass at 0 and
                    // 1 outs and to fail at 2.
                    const bool expected =
                        contains(rule.gb, gb) && batted_ok && !contains(rule.impossible_at_outs, outs);
                    const QByteArray where = QString("P%1 G%2 D%3 F%4 outs %5")
                                                 .arg(player)
                                                 .arg(gb)
                                                 .arg(bp)
                                                 .arg(bf)
                                                 .arg(outs)
                                                 .toUtf8();
                    // The rule is asked twice, directly here and through record_pitch below, so
                    // the two cannot drift apart unnoticed.
                    QVERIFY2(valid_combination(player, gb, bp, bf, outs) == expected, where.constData());

                    // A new copy for each combination: a pitch that is recorded would otherwise
                    // change the count or end the at-bat for the next one.
                    auto log = std::make_unique<PitchLog>(*before);
                    const RecordResult r =
                        record_pitch(*log, testing::named(P(2, 7, gb, player, bp, bf), "乙", 1));
                    QVERIFY2((r == RecordResult::recorded) == expected, where.constData());
                    if (!expected) {
                        QCOMPARE(QString(refusal_text(r)), QString("輸入錯誤"));
                        QVERIFY2(*log == *before, where.constData());
                    }
                }
            }
        }
    }
}

// What a file or another caller can send that the window never does: codes outside their tables and
// a name that the report files could not hold. Each is refused with its own message and changes
// nothing; the name matters only where it is stored, at a pitcher's first pitch.
void tst_PitchEntry::outsideInputRefused_data() {
    QTest::addColumn<PitchInput>("input");
    QTest::addColumn<bool>("name_taken");
    QTest::addColumn<int>("result");
    // Pairs each field with its code table through a member pointer, so one loop can spoil any of
    // them. Valid codes run from 1 to size.
    const struct {
        const char* field;
        std::int32_t PitchInput::*member;
        std::int32_t size;
    } fields[] = {{"ball", &PitchInput::ball, RadioGroup_ball.size()},
                  {"pos", &PitchInput::pos, RadioGroup_pos.size()},
                  {"gb", &PitchInput::gb, RadioGroup_gb.size()},
                  {"player", &PitchInput::player, RadioGroup_player.size()},
                  {"bp", &PitchInput::bp, RadioGroup_bp.size()},
                  {"bf", &PitchInput::bf, RadioGroup_bf.size()},
                  {"hand", &PitchInput::hand, RadioGroup_st.size()}};
    const PitchInput good = testing::named(P(1, 1, 2, 1), "丙", 1);
    // Tries the values just below and just above the table, and a negative one: 7 fields by 3
    // codes gives 21 rows.
    for (const auto& f : fields)
        for (const std::int32_t code : {0, f.size + 1, -1}) {
            // Starting again from the good pitch leaves exactly one field wrong, so bad_code can
            // come only from that field.
            PitchInput in = good;
            in.*f.member = code;
            QTest::addRow("%s %d", f.field, code) << in << true << int(RecordResult::bad_code);
        }
    // gb is 1 here, not its last code, because status 15 goes only with a strike and both batted
    // codes; otherwise the row would be refused as an invalid combination.
    QTest::newRow("last code of each table")
        << testing::named(P(11, 9, 1, 15, 5, 5), "丙", 2) << true << int(RecordResult::recorded);
    QTest::newRow("name outside Big5") << testing::named(good, "王😀") << false << int(RecordResult::bad_name);
    QTest::newRow("name not UTF-8") << testing::named(good, "\xff\xfe") << false
                                    << int(RecordResult::bad_name);
    QTest::newRow("name ignored once taken")
        << testing::named(good, "王😀") << true << int(RecordResult::recorded);
    // Spaces, quotes and backslashes are accepted in a name and must be stored unchanged.
    QTest::newRow("name in Big5") << testing::named(good, "王 \"A\\B\"") << false
                                  << int(RecordResult::recorded);
}

void tst_PitchEntry::outsideInputRefused() {
    QFETCH(PitchInput, input);
    QFETCH(bool, name_taken);
    QFETCH(int, result);
    auto log = std::make_unique<PitchLog>();
    play(*log, testing::named(P(1, 1, 1, 1), "甲"));
    // The pitch above took pitcher 1's name. Changing to pitcher 2 makes the input his first
    // pitch, the one whose name is checked and stored.
    if (!name_taken)
        change_pitcher(*log);
    const PitchLog before = *log;
    const auto r = record_pitch(*log, input);
    QCOMPARE(int(r), result);
    if (r == RecordResult::recorded) {
        QCOMPARE(log->pitch_n, before.pitch_n + 1);
        if (!name_taken)
            QCOMPARE(log->pitcher_name[log->pitcher_no], input.name);
        return;
    }
    QVERIFY(*log == before);
    QVERIFY(std::strlen(refusal_text(r)) > 0);
    // Bad codes and names must be told apart from a mere wrong combination, so their text may not
    // be the one used for invalid.
    QVERIFY(std::strcmp(refusal_text(r), refusal_text(RecordResult::invalid)) != 0);
}

// Each row: a sequence of pitches from the start of a game, then the count, whether the at-bat ended,
// the totals and the count codes stored for the pitches.
void tst_PitchEntry::countMoves_data() {
    QTest::addColumn<std::vector<PitchInput>>("pitches");
    QTest::addColumn<int>("strike_now");
    QTest::addColumn<int>("ball_now");
    QTest::addColumn<bool>("over");
    // A code stands for the count before the pitch, not after it: 1 is 0-0, and 2 and 3 are one
    // and two strikes without a ball. Intentional balls store 0.
    QTest::addColumn<QList<int>>("codes");

    QTest::newRow("called strike") << std::vector{P(1, 1, 1, 1)} << 1 << 0 << false << QList<int>{1};
    QTest::newRow("strikeout looking")
        << std::vector{P(1, 1, 1, 1), P(1, 1, 1, 2), P(1, 1, 1, 1)} << 3 << 0 << true << QList<int>{1, 2, 3};
    // Two misses, a ball and two fouls: the fouls are thrown at one ball and two strikes, so both
    // store code 4 and strike_now stays at 2.
    QTest::newRow("foul at two strikes stays two")
        << std::vector{P(1, 1, 1, 2), P(1, 1, 1, 2), P(1, 1, 2, 1), P(1, 1, 1, 3), P(1, 1, 1, 3, 2, 2)} << 2
        << 1 << false << QList<int>{1, 2, 3, 4, 4};
    // A ball put in play counts as a strike, so strike_now goes from 2 to 3 even though nobody
    // struck out.
    QTest::newRow("ball in play on two strikes shows three")
        << std::vector{P(1, 1, 1, 1), P(1, 1, 1, 1), P(1, 1, 1, 14, 3, 2)} << 3 << 0 << true
        << QList<int>{1, 2, 3};
    // Counts before each pitch, balls first: 0-0, 1-0, 2-0, 2-1, 3-1, 3-2, stored as 1, 5, 6, 8,
    // 9, 10. The fourth ball then ends the at-bat.
    QTest::newRow("walk") << std::vector{P(1, 1, 2, 1), P(1, 1, 2, 1), P(1, 1, 1, 1),
                                         P(1, 1, 2, 1), P(1, 1, 1, 1), P(1, 1, 2, 1)}
                          << 2 << 4 << true << QList<int>{1, 5, 6, 8, 9, 10};
    QTest::newRow("four intentional balls")
        << std::vector{P(1, 1, 3, 1), P(1, 1, 3, 1), P(1, 1, 3, 1), P(1, 1, 3, 1)} << 0 << 4 << true
        << QList<int>{0, 0, 0, 0};
    // Being hit ends the at-bat at two balls, and the pitch still adds to ball_now.
    QTest::newRow("hit by pitch on intentional ball")
        << std::vector{P(1, 1, 2, 1), P(1, 1, 3, 12)} << 0 << 2 << true << QList<int>{1, 0};
    QTest::newRow("one-one then two-two")
        << std::vector{P(1, 1, 1, 1), P(1, 1, 2, 1), P(1, 1, 1, 2), P(1, 1, 2, 1), P(1, 1, 1, 3)} << 2 << 2
        << false << QList<int>{1, 2, 11, 4, 12};
}

void tst_PitchEntry::countMoves() {
    QFETCH(std::vector<PitchInput>, pitches);
    QFETCH(int, strike_now);
    QFETCH(int, ball_now);
    QFETCH(bool, over);
    QFETCH(QList<int>, codes);

    auto log = std::make_unique<PitchLog>();
    for (const auto& p : pitches)
        play(*log, p);
    QCOMPARE(log->strike_now, strike_now);
    QCOMPARE(log->ball_now, ball_now);
    QCOMPARE(log->atbat_over, over);
    int strikes = 0;
    for (int i = 0; i < log->pitch_n; ++i) {
        QCOMPARE(log->count_code[i], codes[i]);
        strikes += log->pitch_rec[i].gb == 1;
    }
    // The totals count pitches, not the count: in the foul row strike_total is 4 while strike_now
    // is 2.
    QCOMPARE(log->strike_total, strikes);
    QCOMPARE(log->strike_total + log->ball_total, log->pitch_n);
    QCOMPARE(log->pitch_rec[log->pitch_n].gb, 0); // nothing past the recorded pitches
    QCOMPARE(log->count_code[log->pitch_n], 0);
    QCOMPARE(log->name_taken, 1);
    QCOMPARE(log->pitch_pitcher[0], 1);
    // Still batter 1 even where the at-bat is over, because only next_batter moves on and this
    // test does not call it.
    QCOMPARE(log->pitch_batter[log->pitch_n - 1], 1);
}

// The last pitch of an at-bat (after two strikes, so a no-swing strike is the third) and the outs
// "下一位" adds for it.
void tst_PitchEntry::outsAddedByNextBatter_data() {
    QTest::addColumn<int>("player");
    QTest::addColumn<int>("gb");
    QTest::addColumn<int>("outs");
    QTest::newRow("called third strike") << 1 << 1 << 1;
    QTest::newRow("swinging third strike") << 2 << 1 << 1;
    // Status 1 is shared by called strikes and walks, so gb decides: code 1 gives an out, 2 and 3
    // give none.
    QTest::newRow("walk") << 1 << 2 << 0;
    QTest::newRow("intentional walk") << 1 << 3 << 0;
    const int ones[] = {4, 5, 8, 9};
    for (int p : ones)
        QTest::addRow("status %d", p) << p << 1 << 1;
    QTest::newRow("double play") << 6 << 1 << 2;
    QTest::newRow("triple play") << 7 << 1 << 3;
    const int safe[] = {10, 11, 13, 14, 15};
    for (int p : safe)
        QTest::addRow("reached on status %d", p) << p << 1 << 0;
    QTest::newRow("hit by pitch") << 12 << 2 << 0;
}

void tst_PitchEntry::outsAddedByNextBatter() {
    QFETCH(int, player);
    QFETCH(int, gb);
    QFETCH(int, outs);
    auto log = std::make_unique<PitchLog>();
    // Status 12 also comes with gb 2 but is no walk, so it gets the two-strike setup.
    const bool walk = gb != 1 && player == 1;
    const int setup = walk ? 3 : 2; // two strikes, or three balls before a walk
    for (int i = 0; i < setup; ++i)
        play(*log, P(1, 1, walk ? 2 : 1, 1));
    // Statuses from 4 up, except 12, need both batted codes, or the pitch would be refused; 3 and
    // 4 merely serve as set values.
    const bool batted = player >= 4 && player != 12;
    play(*log, P(1, 1, gb, player, batted ? 3 : 1, batted ? 4 : 1));
    QVERIFY(log->atbat_over);
    QCOMPARE(outs_made(player, gb), outs);
    next_batter(*log);
    // A triple play gives 3 % 3 = 0 outs and moves to inning 2; fewer outs stay on show in inning
    // 1.
    QCOMPARE(log->out_n, outs % 3);
    QCOMPARE(log->inning_no, outs == 3 ? 2 : 1);
    QCOMPARE(log->batter_no, 2);
    QCOMPARE(log->strike_now, 0);
    QCOMPARE(log->ball_now, 0);
    QVERIFY(!log->atbat_over);
}

void tst_PitchEntry::nextBatterDuringAtBatDoesNothing() {
    auto log = std::make_unique<PitchLog>();
    play(*log, P(1, 1, 2, 1));
    const PitchLog before = *log;
    next_batter(*log);
    QVERIFY(*log == before);
}

void tst_PitchEntry::thirdOutByEitherButton() {
    auto log = std::make_unique<PitchLog>();
    // Each strikeout is two called strikes and a miss, and only the last pitch is followed by
    // next_batter, which adds the out.
    for (int i = 0; i < 2; ++i) // two strikeouts
        for (int k = 0; k < 3; ++k)
            k < 2 ? play(*log, P(1, 1, 1, 1)) : play_and_next(*log, P(1, 1, 1, 2));
    QCOMPARE(log->out_n, 2);
    for (int k = 0; k < 3; ++k)
        k < 2 ? play(*log, P(1, 1, 1, 1)) : play_and_next(*log, P(1, 1, 1, 2));
    QCOMPARE(log->out_n, 0);
    QCOMPARE(log->inning_no, 2);
    QCOMPARE(log->batter_no, 4);

    // Runner outs end the inning without next_batter, so batter 4 is still up in inning 3.
    for (int i = 0; i < 3; ++i)
        runner_out(*log);
    QCOMPARE(log->out_n, 0);
    QCOMPARE(log->inning_no, 3);
    QCOMPARE(log->batter_no, 4);
}

// A runner out after a double play but before "下一位" makes 1 + 2 = 3 outs; a triple play after one
// runner out makes 4: either way the inning ends with 0 outs, never more than 2 showing.
void tst_PitchEntry::outsPastThreeEndTheInning() {
    for (int runner_outs_first : {0, 1}) {
        auto log = std::make_unique<PitchLog>();
        // The play has to be recorded at 0 outs, before the runner outs, since validation refuses
        // it later. Traced: 1 + 3 = 4 for the triple play, 2 + 2 = 4 for the double play.
        play(*log, P(1, 1, 1, runner_outs_first ? 6 : 7, 2, 4));
        runner_out(*log);
        if (runner_outs_first) // a second runner out while the play waits for the next batter
            runner_out(*log);
        // Read after the runner outs, so the check below measures next_batter alone: four outs
        // still advance one inning, not two.
        const int inning = log->inning_no;
        next_batter(*log);
        QVERIFY(log->out_n >= 0 && log->out_n <= 2);
        QCOMPARE(log->out_n, 0);
        QCOMPARE(log->inning_no, inning + 1);
    }
}

void tst_PitchEntry::thirdOutMidAtBatKeepsTheBatter() {
    auto log = std::make_unique<PitchLog>();
    runner_out(*log);
    runner_out(*log);
    play(*log, P(1, 1, 1, 1));
    play(*log, P(1, 1, 2, 1));
    play(*log, P(1, 1, 2, 1));
    // Comes at two balls and one strike, an at-bat still open: the count is dropped, but batter_no
    // does not move.
    runner_out(*log);
    QCOMPARE(log->inning_no, 2);
    QCOMPARE(log->strike_now, 0);
    QCOMPARE(log->ball_now, 0);
    QCOMPARE(log->batter_no, 1);
    QVERIFY(!log->atbat_over);
    play(*log, P(1, 1, 2, 1));
    QCOMPARE(log->count_code[3], 1); // the same batter starts again at 0-0
    QCOMPARE(log->pitch_batter[3], 1);
    QCOMPARE(log->pitch_inning[3], 2);
}

void tst_PitchEntry::pitcherChanges() {
    auto log = std::make_unique<PitchLog>();
    play(*log, testing::named(P(1, 1, 1, 1), "甲", 2));
    play(*log, testing::named(P(1, 1, 2, 1), "typed later", 1)); // later edits change nothing stored
    QVERIFY(change_pitcher(*log));
    QVERIFY(change_pitcher(*log)); // pitcher 2 replaced before his first pitch
    play(*log, testing::named(P(1, 1, 2, 1), "", 1));
    QCOMPARE(log->pitcher_no, 3);
    QCOMPARE(QString::fromStdString(log->pitcher_name[1]), QString("甲"));
    QCOMPARE(log->pitcher_hand[1], 2);
    // Number 2 was used up without a pitch, so it keeps an empty name, hand 0 and an empty span;
    // pitcher 3 does not slide into its place.
    QVERIFY(log->pitcher_name[2].empty());
    QCOMPARE(log->pitcher_hand[2], 0);
    QVERIFY(log->pitcher_name[3].empty());
    QCOMPARE(log->pitcher_hand[3], 1);
    QCOMPARE(log->pitch_pitcher[1], 1);
    QCOMPARE(log->pitch_pitcher[2], 3);
    QCOMPARE(log->ball_now, 2); // the count goes on across the change
    QVERIFY(log->span_of(2).empty());
    QCOMPARE(log->span_of(3).first, 2);
}

void tst_PitchEntry::pitcherLimit() {
    auto log = std::make_unique<PitchLog>();
    // Starts at 2 because a new log already has pitcher 1 on the mound: 18 changes lead to 19.
    for (int i = 2; i <= kMaxPitcherNo; ++i)
        QVERIFY(change_pitcher(*log));
    QCOMPARE(log->pitcher_no, 19);
    // Set by hand, as after a first pitch, to show that the refused change leaves the flag alone.
    log->name_taken = 1;
    QVERIFY(!change_pitcher(*log));
    QCOMPARE(log->pitcher_no, 19);
    QCOMPARE(log->name_taken, 1);
    play(*log, testing::named(P(1, 1, 1, 1), "十九"));
    QCOMPARE(log->pitch_pitcher[0], 19);
}

void tst_PitchEntry::logFull() {
    auto log = std::make_unique<PitchLog>();
    // Balls only, so no outs build up. next_batter does nothing after the first three and starts a
    // new at-bat after the fourth.
    while (log->pitch_n < kMaxPitches) {
        play(*log, P(1, 1, 2, 1));
        next_batter(*log);
    }
    const PitchLog before = *log;
    // The pitch itself is valid, so a full log is the only reason left to refuse it.
    QCOMPARE(record_pitch(*log, P(1, 1, 1, 1)), RecordResult::log_full);
    QVERIFY(*log == before);
    QCOMPARE(log->strike_total + log->ball_total, kMaxPitches);
}

QTEST_GUILESS_MAIN(tst_PitchEntry)
#include "tst_pitch_entry.moc"
