// SPDX-License-Identifier: GPL-3.0-or-later
// Random games: each seed plays a few thousand random presses (pitches good and bad, next batter,
// runner out, change of pitcher, undo, redo). After every press the log keeps its invariants, a
// refused press leaves it as it was, undo gives back the log the game had with one action less, and
// the game's actions replayed from a new game, or its journal read back, give the same game.
//
// CTest runs a few fixed seeds. A longer run takes seeds 1..N from the environment:
//   PITCH_RANDOM_SEEDS=2000 build/tests/game/tst_random_game
// and one failing seed again, for example seed 1234 of such a run:
//   PITCH_RANDOM_SEEDS=1234 build/tests/game/tst_random_game 'randomGame:seed 1234'
#include "actions.h"
#include "entry/game.h"
#include "entry/game_format.h"
#include "log/codes.h"
#include "text/cp950.h"

#include <QTest>
#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <string_view>

using namespace pitch;
using namespace pitch::testing;

namespace {

constexpr int kDefaultSeeds = 3;
constexpr int kPressesPerSeed = 3000;

class Random {
  public:
    explicit Random(unsigned seed) : rng_(seed) {}
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    int between(int low, int high) { return low + below(high - low + 1); }

  private:
    std::mt19937 rng_;
};

// Mostly pitches that the rules take, some they refuse, a few with codes outside their tables.
Action random_pitch(Random& r) {
    PitchInput in;
    in.ball = r.between(1, RadioGroup_ball.size());
    in.pos = r.between(1, RadioGroup_pos.size());
    in.player = r.chance(50) ? status::no_swing : r.between(2, RadioGroup_player.size());
    in.gb = in.player == status::no_swing || r.chance(20) ? r.between(1, 3) : gb_code::strike;
    const bool batted = in.player >= status::fly_out && in.player != status::hit_by_pitch;
    const bool typical = r.chance(85);
    in.bp = batted == typical ? r.between(2, RadioGroup_bp.size()) : kNone;
    in.bf = batted == typical ? r.between(2, RadioGroup_bf.size()) : kNone;
    in.hand = r.between(1, 2);
    const char* names[] = {"王建民", "郭泓志", "", "引\"號\\斜", "甲\t乙", "王😀"};
    in.name = names[r.below(static_cast<int>(std::size(names)))];
    if (r.chance(3)) {
        std::int32_t* codes[] = {&in.ball, &in.pos, &in.gb, &in.player, &in.bp, &in.bf, &in.hand};
        const std::int32_t bad[] = {0, -1, 6, 12, 16, INT32_MAX};
        *codes[r.below(static_cast<int>(std::size(codes)))] = bad[r.below(static_cast<int>(std::size(bad)))];
    }
    return pitch_action(std::move(in));
}

// A fingerprint of everything in the log, to compare a log with one seen many presses before.
std::uint64_t fingerprint(const PitchLog& log) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::int64_t v) { h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull; };
    for (int i = 0; i < kMaxPitches; ++i) {
        for (Field f : {Field::ball, Field::pos, Field::gb, Field::player, Field::bp, Field::bf})
            mix(field_of(log.pitch_rec[i], f));
        for (const auto* t : {&log.count_code, &log.pitch_batter, &log.pitch_inning, &log.pitch_outs,
                              &log.pitch_pitcher, &log.pitch_strikes, &log.pitch_balls})
            mix((*t)[i]);
    }
    for (int p = 0; p < kPitcherSlots; ++p) {
        for (const char c : log.pitcher_name[p])
            mix(c);
        mix(-1);
        mix(log.pitcher_hand[p]);
    }
    for (std::int64_t v :
         {log.pitch_n, log.batter_no, log.inning_no, log.out_n, log.pitcher_no, log.name_taken,
          std::int32_t(log.atbat_over), log.hit_n, log.bad_n, log.miss_n, log.fly_n, log.dp_n, log.bunt_n,
          log.strike_now, log.ball_now, log.strike_total, log.ball_total})
        mix(v);
    return h;
}

bool within(std::int64_t v, std::int64_t low, std::int64_t high) {
    return v >= low && v <= high;
}

// The first broken invariant of the log, or nothing.
QString broken_invariant(const PitchLog& log) {
    if (!within(log.pitch_n, 0, kMaxPitches) || !within(log.pitcher_no, 1, kMaxPitcherNo) ||
        !within(log.out_n, 0, 2) || !within(log.name_taken, 0, 1) || log.batter_no < 1 || log.inning_no < 1)
        return "counter out of range";
    if (log.atbat_over ? log.pitch_n == 0 || log.strike_now > 3 || log.ball_now > 4
                       : !within(log.strike_now, 0, 2) || !within(log.ball_now, 0, 3))
        return "live count out of range";
    std::array<bool, kPitcherSlots> pitched{};
    int strikes = 0, hits = 0, bad = 0, miss = 0, fly = 0, dp = 0, bunt = 0;
    for (int i = 0; i < kMaxPitches; ++i) {
        const PitchRecord& r = log.pitch_rec[i];
        const auto at = [i] { return QString(" at pitch %1").arg(i + 1); }; // only for a failure
        if (i >= log.pitch_n) {
            if (r != PitchRecord{} || log.count_code[i] || log.pitch_batter[i] || log.pitch_inning[i] ||
                log.pitch_outs[i] || log.pitch_pitcher[i] || log.pitch_strikes[i] || log.pitch_balls[i])
                return "entry past the recorded pitches" + at();
            continue;
        }
        PitchInput codes;
        codes.ball = r.ball, codes.pos = r.pos, codes.gb = r.gb, codes.player = r.player, codes.bp = r.bp,
        codes.bf = r.bf;
        if (!codes_in_range(codes) || !valid_combination(r.player, r.gb, r.bp, r.bf, log.pitch_outs[i]))
            return "code out of range or impossible combination" + at();
        if (!within(log.pitch_outs[i], 0, 2) || !within(log.pitch_strikes[i], 0, 2) ||
            !within(log.pitch_balls[i], 0, 3))
            return "context out of range" + at();
        const std::int32_t code =
            r.gb == gb_code::intentional ? 0 : count_situation_code(log.pitch_strikes[i], log.pitch_balls[i]);
        if (log.count_code[i] != code)
            return "count code" + at();
        if (!within(log.pitch_pitcher[i], i ? log.pitch_pitcher[i - 1] : 1, log.pitcher_no) ||
            !within(log.pitch_batter[i], i ? log.pitch_batter[i - 1] : 1, log.batter_no) ||
            !within(log.pitch_inning[i], i ? log.pitch_inning[i - 1] : 1, log.inning_no))
            return "pitcher, batter or inning out of order" + at();
        pitched[log.pitch_pitcher[i]] = true;
        strikes += r.gb == gb_code::strike;
        hits += r.player == status::infield_hit || r.player == status::outfield_hit ||
                r.player == status::home_run;
        bad += r.gb == gb_code::ball;
        miss += r.player == status::swing_miss;
        fly += r.player == status::fly_out;
        dp += r.player == status::double_play || r.player == status::triple_play;
        bunt += r.bf == kBunt;
    }
    if (log.strike_total != strikes || log.ball_total != log.pitch_n - strikes)
        return "totals differ from the recorded strikes and balls";
    if (log.hit_n != hits || log.bad_n != bad || log.miss_n != miss || log.fly_n != fly || log.dp_n != dp ||
        log.bunt_n != bunt)
        return "outcome counters differ from the recorded pitches";
    // A pitcher's name and hand are stored at his first pitch, and only there.
    for (int p = 1; p < kPitcherSlots; ++p) {
        const std::int32_t hand = log.pitcher_hand[p];
        const std::string& name = log.pitcher_name[p];
        if (!within(hand, 0, 2) || (hand != 0) != pitched[p] || !fits_cp950(name) ||
            (hand == 0 && !name.empty()))
            return QString("name or hand of pitcher %1").arg(p);
    }
    if (log.name_taken != (log.pitcher_hand[log.pitcher_no] != 0))
        return "name taken flag";
    return {};
}

} // namespace

class tst_RandomGame : public QObject {
    Q_OBJECT
  private slots:
    void randomGame_data();
    void randomGame();
};

void tst_RandomGame::randomGame_data() {
    QTest::addColumn<unsigned>("seed");
    const char* env = std::getenv("PITCH_RANDOM_SEEDS");
    const int seeds = env ? std::atoi(env) : kDefaultSeeds;
    for (int s = 1; s <= seeds; ++s)
        QTest::addRow("seed %d", s) << static_cast<unsigned>(s);
}

void tst_RandomGame::randomGame() {
    QFETCH(unsigned, seed);
    Random r(seed);
    Played live;
    Game& game = live.game;
    std::vector<std::uint64_t> seen{fingerprint(*live.log)}; // seen[k]: the log after k actions
    std::string journal = format_header() + "\n";
    int most_pitches = 0, most_pitchers = 0;

    for (int press = 1; press <= kPressesPerSeed; ++press) {
        const QByteArray where = QString("seed %1, press %2").arg(seed).arg(press).toUtf8();
        const auto before = std::make_unique<PitchLog>(*live.log);
        const std::size_t actions = game.actions().size(), redo = game.redo_list().size();
        const int roll = r.below(100);
        const bool undo_or_redo = roll < 12;
        bool changed;
        if (undo_or_redo) {
            const bool undo = roll < 7;
            changed = undo ? game.undo() : game.redo();
            if (changed)
                journal += std::string(undo ? undo_line() : redo_line()) + "\n";
        } else {
            Action a = random_pitch(r);
            if (live.log->atbat_over ? r.chance(65) : roll < 14)
                a = kNext;
            else if (roll < 18)
                a = kRunnerOut;
            else if (roll < 21)
                a = kChange;
            changed = game.apply(a).applied;
            if (changed)
                journal += action_line(a) + "\n";
        }
        if (!changed) {
            QVERIFY2(*live.log == *before, where.constData());
            QVERIFY2(game.actions().size() == actions && game.redo_list().size() == redo, where.constData());
            continue;
        }
        const QString broken = broken_invariant(*live.log);
        QVERIFY2(broken.isEmpty(), (where + ": " + broken.toUtf8()).constData());

        // Undo and redo give back the log seen with as many actions; a new action forgets the logs
        // of the actions it replaces.
        const std::size_t n = game.actions().size();
        if (undo_or_redo) {
            QVERIFY2(fingerprint(*live.log) == seen[n], where.constData());
        } else {
            seen.resize(n + 1);
            seen[n] = fingerprint(*live.log);
        }

        Played replayed;
        QVERIFY2(replayed.game.load(game.actions(), game.redo_list()) == n, where.constData());
        QVERIFY2(*replayed.log == *live.log, where.constData());
        most_pitches = std::max(most_pitches, live.log->pitch_n);
        most_pitchers = std::max(most_pitchers, live.log->pitcher_no);
    }
    const ReadGame read = read_game(journal);
    QVERIFY2(read.ok(), read.error.c_str());
    QCOMPARE(read.actions, game.actions());
    QCOMPARE(read.redo, game.redo_list());
    qInfo("seed %u: up to %d pitches and %d pitchers", seed, most_pitches, most_pitchers);
}

QTEST_GUILESS_MAIN(tst_RandomGame)
#include "tst_random_game.moc"
