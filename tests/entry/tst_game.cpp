// SPDX-License-Identifier: GPL-3.0-or-later
// A game as its actions: undo and redo at every boundary of the game, replay, the text format of
// journals and game files, reading bad files, and the journal and game files on disk.
#include "actions.h"
#include "entry/game.h"
#include "entry/game_files.h"
#include "entry/game_format.h"
#include "support/odd_files.h"
#include "text/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <unistd.h>

using namespace pitch;
using namespace pitch::testing;

namespace {

// Five actions but four pitches: the fourth ball ends the at-bat, and kNext is taken only once it
// has ended. Tests that count actions, such as the journal line numbers below, rely on the kNext
// at the end.
const Actions kWalk{kBall, kBall, kBall, kBall, kNext};
// Three pitches and a kNext, four actions in all, adding one out. Three in a row bring an inning
// change, so rows that need the third out stop one kNext short and leave that action to the test.
const Actions kStrikeout{kStrike, kStrike, kStrike, kNext};
// Ends an at-bat with one pitch from any count. That lets a row close the plate appearance on the
// very last pitch the log can hold, which kBall would do only on a fourth ball.
const Action kHitByPitch = pitch_of(P(1, 1, 2, 12));

// Walks up to `pitches` pitches: the at-bats end and the batters move on, nothing else.
Actions pitches_by_walks(int pitches) {
    // Whole walks first, then the balls left over, with no kNext after them. For 998 pitches: 998
    // / 4 = 249 walks hold 996 pitches, and 998 % 4 = 2 balls stay on the count. For 999 three
    // balls stay, so the at-bat is still open and one more pitch meets only the limit of the log.
    return times(pitches / 4, kWalk) + times(pitches % 4, {kBall});
}

// Takes the length from the view, not from a terminator, so a NUL inside the text survives. As
// QStrings, both sides are printed readably when a QCOMPARE fails.
QString text_of(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The expected words come from the same table the game uses, so rewording a rule does not break
// the rows that only ask which rule answered.
QString refusal(RecordResult r) {
    return QString::fromUtf8(refusal_text(r));
}

// Puts a line end after each line, the last one too, so results can be appended to a journal text
// directly. The text is copied before the call returns, which is why callers may pass the
// temporary strings of action_line() in the braces.
std::string lines(std::initializer_list<std::string_view> ls) {
    std::string text;
    for (std::string_view l : ls)
        (text += l) += '\n';
    return text;
}

// Gives an empty array when the file cannot be opened, so a comparison with it proves something
// only if the expected bytes are not empty, as they are in the tests here.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and before a test the slot of
// the same name ending in _data, which fills its table of rows. The test then runs once a row. A
// slot whose name loses its match with its _data partner runs without rows, and its QFETCH fails.
class tst_Game : public QObject {
    Q_OBJECT
  private slots:
    // This first group works in memory on Game and its log, through Played, which aborts the
    // program if an action of a setup is refused.
    void undoRedoAtBoundaries_data();
    void undoRedoAtBoundaries();
    void nothingChangedIsNoAction_data();
    void nothingChangedIsNoAction();
    void newActionEmptiesRedo();
    void aGameHoldsAtMostItsActions();
    void loadReplaysUntilRefused();
    void nameBox_data();
    void nameBox();

    // The text format is tested on strings alone: action_line() and game_text() write, read_game()
    // reads, and the result is replayed to compare logs.
    void lineForm_data();
    void lineForm();
    void roundTrip_data();
    void roundTrip();
    void everyKindReadsBack();
    void badFiles_data();
    void badFiles();
    void manyUndoLinesReadInLinearTime();

    // From here on the tests touch the disk, each in a QTemporaryDir of its own that is deleted
    // when the test returns.
    void journalHoldsEveryAction();
    void journalThatCannotBeWritten();
    void saveGameFile();
    void readingLeavesTheFile();
    void oddFilesAreRefused_data();
    void oddFilesAreRefused();
    void readingIsBounded_data();
    void readingIsBounded();
};

// Each row: a game so far, then one action at a boundary of the game. Undo gives back exactly the
// log before it, redo the log after it.
void tst_Game::undoRedoAtBoundaries_data() {
    // The columns must stand before the first row, and every row streams its values in this order
    // and with exactly these types. A setup has to be playable from an empty game, because Played
    // stops the program at a refused action.
    QTest::addColumn<Actions>("setup");
    QTest::addColumn<Action>("action");
    QTest::newRow("first pitch of the game") << Actions{} << pitch_of(P(1, 1, 1, 1), "甲");
    // The change empties the name box and the next pitch gives the new pitcher his name, so undo
    // has to take back the name as well as the pitch.
    QTest::newRow("first pitch of a new pitcher: name taken")
        << Actions{kBall, kChange} << pitch_of(P(1, 1, 1, 1), "乙");
    QTest::newRow("pitch that ends an at-bat") << Actions{kStrike, kStrike} << kStrike;
    QTest::newRow("ball in play ends an at-bat") << Actions{kBall} << pitch_of(P(3, 3, 1, 14, 3, 2));
    QTest::newRow("next batter") << Actions{kStrike, kStrike, kStrike} << kNext;
    // Two strikeouts leave two outs, and the three strikes leave an at-bat that has ended. The
    // kNext under test then makes the third out and the new inning in one action, all of which a
    // single undo must reverse.
    QTest::newRow("third out by next batter: inning change")
        << times(2, kStrikeout) + Actions{kStrike, kStrike, kStrike} << kNext;
    // The outs run past three: one runner, two by the double play and one more runner make four.
    // The inning change on kNext must cope with that and undo must bring the four back, not three.
    QTest::newRow("double play then runner out: past three outs")
        << Actions{kRunnerOut, pitch_of(P(1, 1, 1, 6, 2, 4)), kRunnerOut} << kNext;
    QTest::newRow("runner out") << Actions{kBall} << kRunnerOut;
    // The count stands at two balls and one strike when the third out comes. It is thrown away by
    // the inning change, so undo cannot work it out from the state after the action and must
    // restore it.
    QTest::newRow("third out by a runner mid at-bat: count reset")
        << Actions{kRunnerOut, kRunnerOut, kStrike, kBall, kBall} << kRunnerOut;
    // The third strike has ended the at-bat but no kNext has been entered, so the runner's out
    // arrives in the state between two batters.
    QTest::newRow("third out by a runner while the at-bat waits")
        << Actions{kRunnerOut, kRunnerOut, kStrike, kStrike, kStrike} << kRunnerOut;
    QTest::newRow("change of pitcher mid at-bat") << Actions{kBall, kStrike} << kChange;
    QTest::newRow("change of pitcher before any pitch") << Actions{} << kChange;
    // The first pitcher needs no change, so 17 changes lead to the 18th pitcher and the one under
    // test to the 19th, the last that is allowed. The refusal of a 20th is among the rows of
    // nothingChangedIsNoAction.
    QTest::newRow("19th pitcher") << times(17, {kChange}) << kChange;
    QTest::newRow("first pitch of the 19th pitcher")
        << times(18, {kChange}) << pitch_of(P(1, 1, 1, 1), "十九");
    // The 998 pitches leave two balls on the count, so this one fills the log without ending the
    // at-bat. The next row fills it and ends the at-bat too.
    QTest::newRow("999th pitch") << pitches_by_walks(kMaxPitches - 1) << kBall;
    QTest::newRow("999th pitch ends an at-bat") << pitches_by_walks(kMaxPitches - 1) << kHitByPitch;
    // A full log refuses pitches only: the actions that add no pitch must still go through.
    QTest::newRow("next batter after the 999th pitch")
        << pitches_by_walks(kMaxPitches - 1) + Actions{kHitByPitch} << kNext;
}

void tst_Game::undoRedoAtBoundaries() {
    QFETCH(Actions, setup);
    QFETCH(Action, action);
    // Played applies the setup through the same apply() as the action under test. The log is then
    // copied by value, since Game goes on changing the one it refers to.
    Played p(setup);
    Game& game = p.game;
    const PitchLog before = *p.log;
    const std::string name_before = game.name_box();

    QVERIFY(game.apply(action).applied);
    // Without this check an action that left the log alone would pass every comparison below, as
    // before and after would be equal.
    QVERIFY(*p.log != before);
    const PitchLog after = *p.log;
    const std::string name_after = game.name_box();

    // One step back is compared on all that a game shows: the log, the name box, the actions and
    // the redo list. The name box is compared separately because the game, not the log, is asked
    // for it.
    QVERIFY(game.undo());
    QVERIFY(*p.log == before);
    QCOMPARE(game.name_box(), name_before);
    QCOMPARE(game.actions(), setup);
    QCOMPARE(game.redo_list(), Actions{action});
    QVERIFY(game.can_redo());

    QVERIFY(game.redo());
    QVERIFY(*p.log == after);
    QCOMPARE(game.name_box(), name_after);
    QVERIFY(!game.can_redo());

    // Undo reaches back to the start of the game, and redo all the way forward again.
    while (game.undo()) {
    }
    QVERIFY(!game.can_undo());
    // A game undone to its start must equal a log that was never played on, so nothing of the
    // setup may linger in it, not even in a place the counts no longer reach if the comparison
    // covers it.
    QVERIFY(*p.log == *std::make_unique<PitchLog>());
    // The redo list now holds the whole setup and the action. Redoing all of it must arrive at the
    // same log as the first play, which shows that redo works from any depth and not only after
    // one undo.
    QCOMPARE(game.redo_list().size(), setup.size() + 1);
    while (game.redo()) {
    }
    QVERIFY(*p.log == after);
}

// Each row: a game, then an action that is refused or changes nothing. It leaves the log, the
// actions and the redo list as they were. A refusal carries the rule's words, what the scorer is told
// and why; only a pitch's differ: an impossible one is told "輸入錯誤" and why it is impossible, a name
// that cannot be stored is told its own problem.
void tst_Game::nothingChangedIsNoAction_data() {
    // Three texts a row: the rule's words, what the scorer is told, and why. An empty refusal
    // means that the action is quietly nothing, neither taken nor complained about.
    QTest::addColumn<Actions>("setup");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("reason");
    // For the rules that have one text for all three columns; passing {} gives three empty
    // strings.
    const auto said = [](const QString& rule) { return std::make_tuple(rule, rule, rule); };
    const auto row = [](const char* name, const Actions& setup, const Action& a,
                        std::tuple<QString, QString, QString> words) {
        QTest::newRow(name) << setup << a << std::get<0>(words) << std::get<1>(words) << std::get<2>(words);
    };
    // The general words shared by the impossible pitches. Their third column is spelled out in
    // each row, because it alone tells one impossible pitch from another.
    const QString wrong = refusal(RecordResult::invalid);
    // Neither at the start nor during an at-bat is there a finished batter to move on from. The
    // game lets the key do nothing here, while read_game() treats the same action in a file as an
    // error, as a row of badFiles shows.
    row("next batter at the start", {}, kNext, said({}));
    row("next batter during an at-bat", {kBall, kStrike}, kNext, said({}));
    row("impossible combination", {kBall}, pitch_of(P(1, 1, 1, 2, 2, 1)),
        {wrong, wrong, "揮棒落空的球沒有擊出方向與飛行方式：兩者都選「無」。"});
    // Legal with no or one out, as the double play in undoRedoAtBoundaries shows with one. The
    // same six codes are refused here only because of the two outs before them.
    row("double play at two outs", {kRunnerOut, kRunnerOut}, pitch_of(P(1, 1, 1, 6, 2, 4)),
        {wrong, wrong, "兩出局時不會有雙殺打。"});
    // The outs are what make it impossible, before the missing direction.
    row("triple play at one out, no direction", {kRunnerOut}, pitch_of(P(1, 1, 1, 7, 1, 1)),
        {wrong, wrong, "已有出局數時不會有三殺打。"});
    row("ball in play without a trajectory", {}, pitch_of(P(1, 1, 1, 13, 2, 1)),
        {wrong, wrong, "擊出的球要同時選擊出方向與飛行方式。"});
    // Three strikes without a kNext: the pitch would belong to no batter, so it is refused until
    // the next batter is called.
    row("pitch after the at-bat ended", {kStrike, kStrike, kStrike}, kBall,
        said(refusal(RecordResult::at_bat_over)));
    row("code outside its table", {kBall}, pitch_of(P(12, 1, 2, 1)), said(refusal(RecordResult::bad_code)));
    // The change of pitcher makes this the first pitch of the second one, and it is a pitcher's
    // first pitch whose name is checked and taken. Only the character that cannot be stored is
    // quoted in the message, not the whole name.
    row("first name outside Big5", {kChange}, pitch_of(P(1, 1, 2, 1), "王😀"),
        {refusal(RecordResult::bad_name), "「😀」無法以 Big5 儲存", "「😀」無法以 Big5 儲存"});
    row("first name only dots", {}, pitch_of(P(1, 1, 2, 1), ".."),
        {refusal(RecordResult::bad_name), "名字不可只是「.」或「..」", "名字不可只是「.」或「..」"});
    // The 999 pitches end on three balls with the at-bat open, so the full log is the reason and
    // not an at-bat that is over.
    row("1000th pitch", pitches_by_walks(kMaxPitches), kBall, said(refusal(RecordResult::log_full)));
    row("20th pitcher", times(18, {kChange}), kChange, said(QString::fromUtf8(kPitcherLimitText)));
    // One pitch has been thrown, by pitcher 1, so number 2 does not exist yet and has no name to
    // correct.
    row("correction of a pitcher who never pitched", {kBall}, rename_action(2, "乙", 1),
        said(QString::fromUtf8(rename_refusal(RenameResult::no_such_pitcher))));
}

void tst_Game::nothingChangedIsNoAction() {
    QFETCH(Actions, setup);
    QFETCH(Action, action);
    QFETCH(QString, refusal);
    QFETCH(QString, told);
    QFETCH(QString, reason);
    // A runner out is added to every setup and then undone. The setup therefore has to be one
    // after which a runner out is accepted, and afterwards the redo list must still hold exactly
    // that one action.
    Played p(setup + Actions{kRunnerOut});
    QVERIFY(p.game.undo()); // leaves a redo list that a refusal must not empty
    const PitchLog before = *p.log;

    const ActionResult r = p.game.apply(action);
    QVERIFY(!r.applied);
    // The fetched variable hides the function refusal() here, so this compares with the column of
    // the row.
    QCOMPARE(text_of(r.refusal), refusal);
    QCOMPARE(text_of(r.told), told);
    QCOMPARE(text_of(r.reason), reason);
    // A refusal halfway through an action would show here: nothing may be written to the log
    // before the whole action has been accepted.
    QVERIFY(*p.log == before);
    QCOMPARE(p.game.actions(), setup);
    QCOMPARE(p.game.redo_list(), Actions{kRunnerOut});
}

void tst_Game::newActionEmptiesRedo() {
    Played p({kBall, kStrike, kRunnerOut});
    // Both ends are quiet: undo on a new game and redo with nothing taken back return false and do
    // no more.
    QVERIFY(!Played().game.undo());
    QVERIFY(!p.game.redo());
    QVERIFY(p.game.undo());
    QVERIFY(p.game.undo());
    // The redo list works as a stack with its top at the end. The runner out was undone first and
    // lies at the bottom; the strike was undone last and is what redo() would take first.
    QCOMPARE(p.game.redo_list(), (Actions{kRunnerOut, kStrike}));
    QVERIFY(p.game.apply(kChange).applied);
    QVERIFY(!p.game.can_redo());
    QVERIFY(!p.game.redo());
    QCOMPARE(p.game.actions(), (Actions{kBall, kChange}));
    // Compared with a game that never had the strike and the runner out, so the branch that was
    // dropped may leave no trace in the log.
    QVERIFY(*p.log == *Played({kBall, kChange}).log);
}

// Past the most actions a game holds, a new action is refused with the reason; taking one back makes room.
void tst_Game::aGameHoldsAtMostItsActions() {
    // Runner outs are used to fill the game because they use up no pitches and are accepted in any
    // state, so no other limit is met before kMaxActions.
    Played p(Actions(kMaxActions, kRunnerOut));
    const PitchLog before = *p.log;
    const ActionResult r = p.game.apply(kRunnerOut);
    QVERIFY(!r.applied);
    QCOMPARE(text_of(r.refusal), text_of(kTooManyActions));
    QVERIFY(*p.log == before);
    QCOMPARE(p.game.actions().size(), kMaxActions);
    // The limit is on the actions in force, not on all that were ever entered. After the undo
    // there is room for one, and the new action empties the redo list, so the total does not grow
    // past the limit.
    QVERIFY(p.game.undo());
    QVERIFY(p.game.apply(kChange).applied);
}

void tst_Game::loadReplaysUntilRefused() {
    // Twenty actions: three strikeouts of four, the three around the new pitcher, and a walk of
    // five. They cross an inning change and a change of pitcher, which a replay has to reproduce
    // from the actions alone.
    const Actions game =
        times(3, kStrikeout) + Actions{kChange, pitch_of(P(1, 1, 2, 12), "乙"), kNext} + kWalk;
    Played live(game);
    Played loaded({kRunnerOut, kChange}); // whatever was there before goes
    // load() returns how many actions it took, so a result equal to the size of the list means
    // that the whole game was accepted.
    QCOMPARE(loaded.game.load(game, Actions{kRunnerOut}), game.size());
    QVERIFY(*loaded.log == *live.log);
    QCOMPARE(loaded.game.redo_list(), Actions{kRunnerOut});
    // The loaded redo list must be usable and not merely stored: redoing the runner out has to
    // give the same log as entering it in the live game.
    QVERIFY(loaded.game.redo());
    QVERIFY(live.game.apply(kRunnerOut).applied);
    QVERIFY(*loaded.log == *live.log);

    // A list holding an action the rules refuse: the actions before it, no redo list.
    const Actions broken = Actions{kStrike, kStrike, kStrike} + Actions{kBall} + kWalk;
    // The fourth action is a ball after the third strike, which is refused, so three are kept. The
    // walk behind it is not tried, and the redo list goes because it was recorded after a game
    // that no longer exists in that form.
    QCOMPARE(loaded.game.load(broken, Actions{kRunnerOut}), std::size_t{3});
    QVERIFY(*loaded.log == *Played({kStrike, kStrike, kStrike}).log);
    QVERIFY(!loaded.game.can_redo());
}

// What the name box shows after a game: emptied by a change of pitcher, else the last pitch's text.
void tst_Game::nameBox_data() {
    // The box follows what was typed with the latest pitch, which need not be the name the pitcher
    // was given on his first one, as the edited text in the third row shows.
    QTest::addColumn<Actions>("actions");
    QTest::addColumn<QString>("name");
    QTest::newRow("new game") << Actions{} << QString();
    QTest::newRow("after a pitch") << Actions{pitch_of(P(1, 1, 2, 1), "甲")} << QString("甲");
    QTest::newRow("text edited after the name was taken")
        << Actions{pitch_of(P(1, 1, 2, 1), "甲"), pitch_of(P(1, 1, 2, 1), "甲乙")} << QString("甲乙");
    QTest::newRow("after a change of pitcher")
        << Actions{pitch_of(P(1, 1, 2, 1), "甲"), kChange} << QString();
    QTest::newRow("runner out and next batter keep it")
        << Actions{kChange, pitch_of(P(1, 1, 3, 12), "乙"), kRunnerOut, kNext} << QString("乙");
}

void tst_Game::nameBox() {
    QFETCH(Actions, actions);
    QFETCH(QString, name);
    QCOMPARE(text_of(Played(actions).game.name_box()), name);
}

// The lines are the contract with files already written: their exact form.
void tst_Game::lineForm_data() {
    // Each row pins the order of the keys, the lack of spaces and the escapes. Changing a line's
    // form means that existing files must still be read, so it belongs with a new version number
    // and rows in badFiles.
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("line");
    QTest::newRow("pitch") << pitch_of(P(11, 9, 1, 15, 5, 4), "王建民", 1)
                           << QString(R"({"do":"pitch","codes":[11,9,1,15,5,4],"hand":1,"name":"王建民"})");
    {
        // The key kmh appears only when a speed is set; the pitch in the row above, without one,
        // has no such key. The same holds for spot below, so a plain pitch keeps the line it had
        // before these keys came.
        PitchInput fast = P(1, 5, 1, 1);
        fast.kmh = 140;
        QTest::newRow("pitch with its speed")
            << pitch_of(fast, "王", 2)
            << QString(R"({"do":"pitch","codes":[1,5,1,1,1,1],"hand":2,"name":"王","kmh":140})");
        // Only the two coordinates are written. The third member, true here, marks that there is a
        // spot, and in the file the presence of the key says the same.
        PitchInput placed = P(1, 5, 1, 14, 2, 3);
        placed.spot = FieldSpot{-120, 250, true};
        QTest::newRow("pitch with its spot")
            << pitch_of(placed, "王", 2)
            << QString(R"({"do":"pitch","codes":[1,5,1,14,2,3],"hand":2,"name":"王","spot":[-120,250]})");
    }
    // The name ends in a backslash, which is the hard case: it must be doubled, or it would escape
    // the closing quote and the string would run on into the rest of the line.
    QTest::newRow("quotes and backslashes")
        << pitch_of(P(1, 2, 3, 1), R"(A"B\C\)")
        << QString(R"({"do":"pitch","codes":[1,2,3,1,1,1],"hand":2,"name":"A\"B\\C\\"})");
    // A later pitch's name box text, which the rules do not look at, may hold control characters.
    QTest::newRow("control characters")
        << pitch_of(P(1, 2, 3, 1), "\b\t\n\f\r\x1f")
        << QString(
               R"({"do":"pitch","codes":[1,2,3,1,1,1],"hand":2,"name":"\u0008\u0009\u000a\u000c\u000d\u001f"})");
    QTest::newRow("next batter") << kNext << QString(R"({"do":"next_batter"})");
    QTest::newRow("runner out") << kRunnerOut << QString(R"({"do":"runner_out"})");
    QTest::newRow("change of pitcher") << kChange << QString(R"({"do":"change_pitcher"})");
    QTest::newRow("correction of a pitcher")
        << rename_action(2, "郭泓志", 1)
        << QString(R"({"do":"rename","pitcher":2,"name":"郭泓志","hand":1})");
    GameInfo info{"2026-12-16", "我隊", "對手", "球場", "U12", "雨"};
    QTest::newRow("game details")
        << game_info_action(info)
        << QString(R"({"do":"game_info","date":"2026-12-16","team":"我隊","opponent":"對手",)"
                   R"("venue":"球場","level":"U12","notes":"雨"})");
    // A change of one slot without a batter up is written flat, with no slots list. That is the
    // form version 2 files hold, and badFiles checks that it is still read there.
    QTest::newRow("lineup entry") << lineup_action(3, Batter{"12", "陳", 'L'})
                                  << QString(
                                         R"({"do":"lineup","slot":3,"number":"12","name":"陳","bats":"L"})");
    // A side that is not known is stored as 0 in Batter and written as an empty text, so no NUL
    // reaches the file. The empty keys are written out and not left off.
    QTest::newRow("lineup entry, side unknown")
        << lineup_action(4, Batter{})
        << QString(R"({"do":"lineup","slot":4,"number":"","name":"","bats":""})");
    // Several slots go into one line because they are one action: a single undo takes the whole
    // change back. Version 2 does not know the list.
    QTest::newRow("lineup change of several slots")
        << lineup_action({{1, Batter{"12", "陳", 'L'}}, {2, Batter{"", "林", 'S'}}}, 2)
        << QString(R"({"do":"lineup","slots":[{"slot":1,"number":"12","name":"陳","bats":"L"},)"
                   R"({"slot":2,"number":"","name":"林","bats":"S"}],"up":2})");
    // One slot, yet written as a list, since the flat form has no place for the batter up.
    QTest::newRow("lineup change of one slot with the batter up")
        << lineup_action({{1, Batter{}}}, 1)
        << QString(R"({"do":"lineup","slots":[{"slot":1,"number":"","name":"","bats":""}],"up":1})");
    QTest::newRow("batter up") << batter_up_action(5) << QString(R"({"do":"batter_up","slot":5})");
    QTest::newRow("side") << side_action('L') << QString(R"({"do":"bats","hand":"L"})");
}

void tst_Game::lineForm() {
    QFETCH(Action, action);
    QFETCH(QString, line);
    QCOMPARE(text_of(action_line(action)), line);
    // These lines take no data, so they are the same for every row. The header carries the version
    // that is written, 3; files of versions 1 and 2 are still read.
    QCOMPARE(text_of(format_header()), QString(R"({"format":"pitchgame","version":3})"));
    QCOMPARE(text_of(undo_line()), QString(R"({"do":"undo"})"));
    QCOMPARE(text_of(redo_line()), QString(R"({"do":"redo"})"));
}

// Each row: the first pitcher's name. A game with every kind of action, saved whole and journaled
// line by line with undo and redo, reads back to the same actions and redo list.
void tst_Game::roundTrip_data() {
    // Names chosen to upset a reader that looks for quotes, braces or whole commands in the raw
    // line. The one that reads like an undo line must come back as a name and take nothing back.
    QTest::addColumn<QString>("name");
    QTest::newRow("Chinese") << QString("王建民");
    QTest::newRow("quotes and backslashes") << QString(R"(a"b\"c\\)");
    QTest::newRow("ends in a backslash") << QString(R"(名\)");
    QTest::newRow("braces and quotes") << QString(R"({"do":"undo"})");
    QTest::newRow("empty") << QString();
}

void tst_Game::roundTrip() {
    QFETCH(QString, name);
    // The two undos at the end take back this pitch and the kNext before it, so a spot must
    // survive in the redo list as well as among the actions.
    PitchInput placed = P(6, 6, 1, 14, 3, 3); // the last pitch, undone at the end: a spot in the redo list
    placed.spot = FieldSpot{95, 310, true};
    const Actions actions = Actions{pitch_of(P(4, 2, 1, 3, 2, 2), name.toStdString()),
                                    kRunnerOut,
                                    kStrike,
                                    kStrike,
                                    kNext,
                                    kChange,
                                    pitch_of(P(5, 8, 3, 1), "乙", 1),
                                    kBall,
                                    kBall,
                                    kBall,
                                    kNext,
                                    pitch_of(placed, "丙")};
    // The journal text is kept beside the live game by hand, one line for each step, just as a
    // program that writes as it goes would leave it.
    Played live;
    std::string journal = format_header() + "\n";
    for (const Action& a : actions) {
        QVERIFY(live.game.apply(a).applied);
        journal += action_line(a) + "\n";
        // True after 3, 6, 9 and 12 actions. Two undos and two redos leave the game as it was but
        // add four lines, so the reader must follow them and not just collect actions.
        if (live.game.actions().size() % 3 == 0) { // take back two and put them back
            QVERIFY(live.game.undo() && live.game.undo() && live.game.redo() && live.game.redo());
            journal += lines({undo_line(), undo_line(), redo_line(), redo_line()});
        } else if (live.game.actions().size() == 5) { // take one back and enter it anew
            // Undoing the fifth action and applying it again is not a redo: the journal then holds
            // that action's line twice with an undo between, and it may count once.
            QVERIFY(live.game.undo() && live.game.apply(a).applied);
            journal += lines({undo_line(), action_line(a)});
        }
    }
    // Twelve actions less two leaves ten in force and two to redo, with the kNext on top of the
    // redo list and the pitch with the spot beneath it.
    QVERIFY(live.game.undo());
    QVERIFY(live.game.undo());
    journal += lines({undo_line(), undo_line()});
    QCOMPARE(live.game.redo_list().size(), std::size_t{2});

    // The journal holds the history and game_text() only its outcome, the actions and the redo
    // list. Both must read back to the same game.
    for (const std::string& text : {journal, game_text(live.game.actions(), live.game.redo_list())}) {
        const ReadGame r = read_game(text);
        QVERIFY2(r.ok(), r.error.c_str());
        QCOMPARE(r.actions, live.game.actions());
        QCOMPARE(r.redo, live.game.redo_list());
        Played replayed;
        replayed.game.load(r.actions, r.redo);
        QVERIFY(*replayed.log == *live.log);
        // Pitchers are numbered from 1 in the log, while its pitches are counted from 0, as the
        // index pitch_n - 1 a few lines down shows.
        QCOMPARE(text_of(replayed.log->pitcher_name[1]), name);
        // The first redo brings the kNext, the second the pitch with its spot, which is then the
        // last pitch in the log.
        QVERIFY(replayed.game.redo());
        QVERIFY(replayed.game.redo());
        QCOMPARE(replayed.log->pitch_spot[replayed.log->pitch_n - 1], placed.spot);
    }
    // Saved without the redo list, the undone actions are gone for good: the reader finds the ten
    // actions and nothing to redo.
    const ReadGame saved = read_game(game_text(live.game.actions()));
    QCOMPARE(saved.actions, live.game.actions());
    QVERIFY(saved.redo.empty());
}

// Every kind of line reads back to its action, in a file whose later lines of a kind hold fewer keys,
// slots and shorter texts than the earlier ones (the room of one line is used again for the next).
void tst_Game::everyKindReadsBack() {
    // The first line with a speed and the later ones without: a value left over from an earlier
    // line would show as a speed on a pitch that had none.
    PitchInput fast = P(4, 2, 1, 3, 2, 2);
    fast.kmh = 140;
    PitchInput placed = P(6, 6, 1, 14, 3, 3);
    placed.spot = FieldSpot{95, 310, true};
    // The order is bound by the rules, since every action must be taken. The correction of pitcher
    // 2 comes after his first pitch, and slot 9 is called up after a kNext, because the batter up
    // cannot be changed once his plate appearance has begun. The long notes at the start and the
    // empty details at the end are the pair that would show old text left behind.
    const Actions actions{
        game_info_action(GameInfo{"2026-12-16", "我隊", "對手", "球場", "U12", "雨天延後半小時開賽"}),
        lineup_action({{1, Batter{"12", "陳", 'L'}}, {2, Batter{"", "林", 'R'}}, {3, Batter{"7", "王", 'R'}}},
                      1),
        pitch_of(fast, "王建民"),
        kRunnerOut,
        kStrike,
        kStrike,
        kNext,
        lineup_action({{4, Batter{"5", "", 0}}, {5, Batter{"", "李", 0}}}, 0),
        kChange,
        lineup_action(6, Batter{"8", "", 'L'}),
        pitch_of(P(5, 8, 3, 1), "乙", 1),
        rename_action(2, "丙", 2),
        kBall,
        kBall,
        kBall,
        kNext,
        pitch_of(placed, "丁"),
        kNext,
        batter_up_action(9),
        game_info_action(GameInfo{"2026-12-17", "", "", "", "", ""}),
    };
    const Played live(actions);
    // Given the log as well, game_text() adds to each pitch line who was batting. That information
    // can be worked out from the other actions and is there for whoever reads the file.
    const std::string text = game_text(live.game.actions(), {}, live.log.get());
    QVERIFY(text.find(R"("batter_number":"12","batter_name":"陳")") != std::string::npos);
    const ReadGame r = read_game(text);
    QVERIFY2(r.ok(), r.error.c_str());
    // The actions still equal the ones entered, so the batter's keys on a pitch line do not become
    // part of the action.
    QCOMPARE(r.actions, actions);
}

// Each row: a file, how many actions of it are kept, the line that stopped the reading (0 for
// none) and a piece of the reason.
void tst_Game::badFiles_data() {
    // A byte array and not a QString, since some rows hold a NUL or bytes that are no valid UTF-8,
    // and these must reach the reader unchanged.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const std::string header = format_header() + "\n";
    const std::string ball = action_line(kBall) + "\n", strike = action_line(kStrike) + "\n";
    const auto row = [](const char* name, const std::string& text, int kept, int line, const char* reason) {
        QTest::newRow(name) << QByteArray::fromStdString(text) << kept << line << QString::fromUtf8(reason);
    };

    row("header only: a new game", header, 0, 0, "");
    row("CR LF line ends", "{\"format\":\"pitchgame\",\"version\":1}\r\n{\"do\":\"runner_out\"}\r\n", 1, 0,
        "");
    // The missing line end alone does not make a last line torn: a line that is whole is taken.
    row("last line without its line end", header + ball + action_line(kBall), 2, 0, "");
    row("spaces between the parts", header + " { \"do\" : \"runner_out\" } \n", 1, 0, "");
    row("escaped name", header + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"\u738b\""})" + "\n",
        1, 0, "");

    row("empty file", "", 0, 1, "檔案是空的");
    row("not a game file", "王建民\n", 0, 1, "不是比賽檔");
    row("another format",
        R"({"format":"other","version":1})"
        "\n",
        0, 1, "不是比賽檔");
    // Refused at the header, so the ball behind it is not kept: lines of a version this reader
    // does not know might mean something else.
    row("newer version",
        R"({"format":"pitchgame","version":4})"
        "\n" +
            ball,
        0, 1, "版本 4");
    const std::string v1 = R"({"format":"pitchgame","version":1})"
                           "\n";
    row("version 1 reads as it always did", v1 + ball + strike, 2, 0, "");
    const std::string v2 = R"({"format":"pitchgame","version":2})"
                           "\n";
    // An open line: each row adds the value of kmh and the closing brace. The spot rows further
    // down work the same way.
    const std::string timed = R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"甲","kmh":)";
    row("a speed", header + timed + "140}\n", 1, 0, "");
    row("version 2 reads as before", v2 + ball + strike, 2, 0, "");
    // A key is judged by the version in the header. Version 2 had no speeds, so the line is
    // unreadable there although the same line is fine under the current header.
    row("a speed in version 2", v2 + ball + timed + "140}\n", 1, 3, "無法解讀");
    row("a speed as text", header + timed + "\"140\"}\n", 0, 2, "無法解讀");
    row("a speed with a fraction", header + timed + "140.5}\n", 0, 2, "無法解讀");
    // Zero and 171 fail in different ways. A speed of 0 is no speed at all and makes the line
    // unreadable, while 171 is read as a number and then refused for being out of range.
    row("a speed of 0", header + timed + "0}\n", 0, 2, "無法解讀");
    row("a speed out of range", header + timed + "171}\n", 0, 2, "球速超出");
    const std::string placed = R"({"do":"pitch","codes":[1,1,1,14,2,3],"hand":1,"name":"甲","spot":)";
    row("a spot", header + placed + "[-120,250]}\n", 1, 0, "");
    // A negative second coordinate is allowed, for a ball that lands behind the plate.
    row("a spot behind home plate", header + placed + "[0,-30]}\n", 1, 0, "");
    row("a spot in version 2", v2 + ball + placed + "[-120,250]}\n", 1, 3, "無法解讀");
    row("a spot of one number", header + placed + "[-120]}\n", 0, 2, "無法解讀");
    row("a spot of three numbers", header + placed + "[1,2,3]}\n", 0, 2, "無法解讀");
    row("a spot as text", header + placed + "\"1,2\"}\n", 0, 2, "無法解讀");
    row("a spot with a fraction", header + placed + "[1.5,2]}\n", 0, 2, "無法解讀");
    row("a spot past the fences", header + placed + "[0,601]}\n", 0, 2, "擊球落點");
    // The spot itself is good, but the pitch is not a ball put in play, so the two together are
    // refused.
    row("a spot on a ball not hit",
        header + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"甲","spot":[0,50]})" + "\n", 0, 2,
        "擊球落點");
    row("a line of version 2 in version 1", v1 + ball + action_line(batter_up_action(3)) + "\n", 1, 3,
        "無法解讀");
    row("a pitch's batter in version 1",
        v1 + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"甲","slot":1})" + "\n", 0, 2,
        "無法解讀");
    row("a pitch's batter",
        header + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"甲","slot":1,"bats":"R",)" +
            R"("batter_number":"7","batter_name":"林"})" + "\n",
        1, 0, "");
    row("a pitch's batter in slot 10",
        header + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"甲","slot":10})" + "\n", 0, 2,
        "無法解讀");
    // A switch hitter has chosen a side by the time a pitch is thrown, so a pitch takes L or R.
    // The S belongs to the lineup, where it is accepted.
    row("a pitch's batter batting both sides",
        header + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"甲","slot":1,"bats":"S"})" + "\n", 0,
        2, "無法解讀");
    row("correction of a pitcher yet to pitch", header + action_line(rename_action(1, "乙", 2)) + "\n", 0, 2,
        "沒有這位投手");
    row("correction to a name the rules refuse",
        header + ball + action_line(rename_action(1, "a/b", 2)) + "\n", 1, 3, "投手名字無法使用");
    row("lineup slot 10", header + R"({"do":"lineup","slot":10,"number":"","name":"","bats":""})" + "\n", 0,
        2, "棒次");
    // Keys left out of a slot are accepted, here the number and side of one and the number and
    // name of the other; only slot stands in both.
    const std::string several = R"({"do":"lineup","slots":[{"slot":1,"name":"甲"},{"slot":2,"bats":"S"}]})";
    row("a lineup change of several slots", header + several + "\n" + ball, 2, 0, "");
    row("a lineup change of several slots in version 2", v2 + several + "\n", 0, 2, "無法解讀");
    row("one line a slot in version 2", v2 + action_line(lineup_action(1, Batter{"1", "甲", 'L'})) + "\n", 1,
        0, "");
    row("a lineup change of no slot", header + R"({"do":"lineup","slots":[]})" + "\n", 0, 2, "無法解讀");
    row("a lineup change with slot 10", header + R"({"do":"lineup","slots":[{"slot":1},{"slot":10}]})" + "\n",
        0, 2, "棒次");
    row("a lineup change with an unknown key",
        header + R"({"do":"lineup","slots":[{"slot":1,"age":9}]})" + "\n", 0, 2, "無法解讀");
    // The ball has begun the plate appearance, so naming another batter up is refused, and the
    // change of slot 1 in the same line goes with it. One action is taken whole or not at all.
    row("a lineup change with the batter up mid plate appearance",
        header + ball + R"({"do":"lineup","slots":[{"slot":1,"name":"甲"}],"up":4})" + "\n", 1, 3,
        "打席已開始");
    row("lineup bats X", header + R"({"do":"lineup","slot":1,"number":"","name":"","bats":"X"})" + "\n", 0, 2,
        "無法解讀");
    row("a date that is not a date", header + R"({"do":"game_info","date":"2026-02-30"})" + "\n", 0, 2,
        "沒有這一天");
    row("side S", header + R"({"do":"bats","hand":"S"})" + "\n", 0, 2, "無法解讀");
    // Names, teams and the rest hold no control character; the notes no NUL, while a carriage return
    // that earlier versions let into them still reads.
    row("a control character in a batter's name on a pitch",
        header + ball + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"甲","slot":1,)" +
            R"("batter_name":"林\u0007"})" + "\n",
        1, 3, "控制字元");
    row("a control character in the opponent",
        header + ball + R"({"do":"game_info","opponent":"虎\u0000隊"})" + "\n", 1, 3, "控制字元");
    row("a line break in the venue", header + ball + R"({"do":"game_info","venue":"a\nb"})" + "\n", 1, 3,
        "控制字元");
    row("a NUL in the notes", header + ball + R"({"do":"game_info","notes":"a\u0000b"})" + "\n", 1, 3, "NUL");
    row("a carriage return in the notes",
        header + ball + R"({"do":"game_info","notes":"a\r\nb\u0007"})" + "\n", 2, 0, "");
    row("byte order mark", "\xEF\xBB\xBF" + header + ball, 0, 1, "不是比賽檔");
    // The number, 2^64 - 1, does not fit a signed 64-bit integer. The header then counts as
    // unreadable and not as a newer version, so no made-up version number is shown.
    row("version past 64 bits",
        R"({"format":"pitchgame","version":18446744073709551615})"
        "\n",
        0, 1, "不是比賽檔");
    row("torn header", R"({"format":"pitch)", 0, 1, "不完整");
    row("torn last line", header + ball + ball + strike.substr(0, 20), 2, 4, "不完整");
    // A last line without its line end that is no line at all is torn; one that is a line but not one of
    // the program's is unreadable, as any other.
    row("a last line with a repeated key", header + ball + R"({"do":"runner_out","x":1,"x":2})", 1, 3,
        "不完整");
    row("a last line with an unknown key", header + ball + R"({"do":"runner_out","x":1})", 1, 3, "無法解讀");
    row("torn inside a name", header + ball + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"王)", 1,
        3, "不完整");

    // Each line is put between two good balls, so one action is kept and the second ball shows
    // that reading stops. Some would pass in a careless reader: 4294967298 is 2^32 + 2 and becomes
    // the valid code 2 if cut to 32 bits, and the bytes C0 AF are an overlong form of a slash.
    const char* corrupt[][2] = {
        {"blank line", ""},
        {"not an object", "runner_out"},
        {"unknown action", R"({"do":"fly"})"},
        {"unknown key", R"({"do":"runner_out","outs":1})"},
        {"duplicate key", R"({"do":"runner_out","do":"runner_out"})"},
        {"missing name", R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1})"},
        {"five codes", R"({"do":"pitch","codes":[1,1,2,1,1],"hand":1,"name":""})"},
        {"fraction", R"({"do":"pitch","codes":[1,1,2.0,1,1,1],"hand":1,"name":""})"},
        {"code past 32 bits", R"({"do":"pitch","codes":[1,1,4294967298,1,1,1],"hand":1,"name":""})"},
        {"code past 64 bits",
         R"({"do":"pitch","codes":[1,1,18446744073709551615,1,1,1],"hand":1,"name":""})"},
        {"hand as text", R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":"1","name":""})"},
        {"name as number", R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":1})"},
        {"unknown escape", R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"\x41"})"},
        {"lone surrogate", R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"\ud800"})"},
        {"raw tab in a name", "{\"do\":\"pitch\",\"codes\":[1,1,2,1,1,1],\"hand\":1,\"name\":\"a\tb\"}"},
        {"bytes that are not UTF-8",
         "{\"do\":\"pitch\",\"codes\":[1,1,2,1,1,1],\"hand\":1,\"name\":\"\xa4\xfd\"}"},
        {"overlong encoding", "{\"do\":\"pitch\",\"codes\":[1,1,2,1,1,1],\"hand\":1,\"name\":\"\xc0\xaf\"}"},
        {"surrogate as UTF-8 bytes",
         "{\"do\":\"pitch\",\"codes\":[1,1,2,1,1,1],\"hand\":1,\"name\":\"\xed\xa0\x80\"}"},
        {"exponent", R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1e0,"name":""})"},
        {"true as a hand", R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":true,"name":""})"},
        {"null as a name", R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":null})"},
        {"codes as texts", R"({"do":"pitch","codes":["1","1","2","1","1","1"],"hand":1,"name":""})"},
        {"codes as objects", R"({"do":"pitch","codes":[{},{},{},{},{},{}],"hand":1,"name":""})"},
        {"a list in the codes", R"({"do":"pitch","codes":[[1],1,2,1,1,1],"hand":1,"name":""})"},
        {"duplicate unknown key", R"({"do":"runner_out","x":1,"x":1})"},
        {"duplicate key in a slot", R"({"do":"lineup","slots":[{"slot":1,"slot":2}]})"},
        {"slots of numbers", R"({"do":"lineup","slots":[1,2]})"},
        {"slots of objects and numbers", R"({"do":"lineup","slots":[{"slot":1},2]})"},
        {"a list in a slot", R"({"do":"lineup","slots":[{"slot":[1]}]})"},
        {"unclosed object", R"({"do":"runner_out")"},
        {"byte order mark", "\xEF\xBB\xBF{\"do\":\"runner_out\"}"},
        {"text after the object", R"({"do":"runner_out"} x)"},
        {"nested object", R"({"do":{"a":1}})"},
    };
    for (const auto& [name, line] : corrupt)
        row(name, header + ball + line + "\n" + ball, 1, 3, "無法解讀");
    // The length 21 is 19 bytes of object, the NUL and the x. Without it the string would be built
    // only up to the NUL and the row would hold a good line.
    row("NUL after the object", header + ball + std::string("{\"do\":\"runner_out\"}\0x", 21) + "\n" + ball,
        1, 3, "無法解讀");

    // Well-formed lines whose names no report could carry are refused by the entry rules.
    for (const char* name : {R"(a\u0009b)", R"(A\/B)", ".."})
        row((QByteArray("refused name ") + name).constData(),
            header + ball + R"({"do":"change_pitcher"})" + "\n" +
                R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":")" + name + "\"}\n",
            2, 4, "投手名字無法使用");
    row("refused combination", header + ball + action_line(pitch_of(P(1, 1, 1, 2, 2, 1))) + "\n", 1, 3,
        "輸入錯誤");
    // The escaped pair makes one character, outside Big5, so the first name is refused.
    row("first name outside Big5",
        header + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":"\u738b\ud83d\ude00"})" + "\n", 0, 2,
        "Big5");
    row("code outside its table", header + ball + action_line(pitch_of(P(1, 10, 2, 1))) + "\n", 1, 3,
        "超出範圍");
    row("next batter during an at-bat", header + ball + action_line(kNext) + "\n" + ball, 1, 3,
        "打席尚未結束");
    row("undo with nothing to undo", header + lines({undo_line()}) + ball, 0, 2, "沒有可復原");
    row("redo with nothing to redo", header + ball + lines({undo_line(), redo_line(), redo_line()}), 1, 5,
        "沒有可重做");
    std::string changes = header;
    for (int i = 0; i < kMaxPitcherNo; ++i)
        changes += action_line(kChange) + "\n";
    row("20th pitcher", changes, kMaxPitcherNo - 1, kMaxPitcherNo + 1, "19 位");

    // An action taken back and replaced by another is no longer part of the game; one still in the redo
    // list is, and stops the reading at its line.
    const std::string refused = action_line(pitch_of(P(1, 1, 1, 2, 2, 1))) + "\n";
    const std::string undo = lines({undo_line()});
    // The refused pitch is in neither list at the end of the file, so it is never held against the
    // game. This is why the rules can be applied only after the undo and redo lines have been
    // worked through.
    row("a refused action taken back and replaced", header + ball + refused + undo + ball, 2, 0, "");
    row("a refused action in the redo list", header + ball + refused + undo, 1, 3, "輸入錯誤");
    row("a refused action under one redone",
        header + ball + refused + strike + undo + undo + lines({redo_line()}), 1, 3, "輸入錯誤");

    // Lines and names are bounded: nothing longer than a line may be is kept.
    const std::string out = R"({"do":"runner_out"})";
    // The spaces fill the line to exactly kMaxLineBytes without its line end, the longest that is
    // read. The next row is one space longer and fails.
    row("a line of 64 KB", header + out + std::string(kMaxLineBytes - out.size(), ' ') + "\n", 1, 0, "");
    row("a line past 64 KB",
        header + ball + out + std::string(kMaxLineBytes - out.size() + 1, ' ') + "\n" + ball, 1, 3,
        "超過 64 KB");
    row("a name past the name rules",
        header + ball + R"({"do":"pitch","codes":[1,1,2,1,1,1],"hand":1,"name":")" + std::string(112, 'n') +
            "\"}\n",
        1, 3, "名字太長");
    row("a corrected name past the name rules",
        header + ball + R"({"do":"rename","pitcher":1,"name":")" + std::string(112, 'n') + R"(","hand":1})" +
            "\n",
        1, 3, "名字太長");
}

void tst_Game::badFiles() {
    QFETCH(QByteArray, text);
    QFETCH(int, kept);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const QByteArray copy = text;
    // The size is passed along because the text may hold a NUL, at which a plain C string would
    // end.
    const ReadGame r = read_game(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    QCOMPARE(text, copy);
    QCOMPARE(int(r.actions.size()), kept);
    QCOMPARE(r.error_line, line);
    // ok() and the line number must agree, so a caller may test either one.
    QCOMPARE(r.ok(), line == 0);
    if (line == 0) {
        QVERIFY(r.error.empty());
        return;
    }
    const QString error = text_of(r.error);
    QVERIFY2(error.startsWith(QString("第 %1 行：").arg(line)), r.error.c_str());
    QVERIFY2(error.contains(reason), r.error.c_str());
    // The actions kept are those of the lines before, played by the rules.
    Played prefix(r.actions);
    // Played would abort on an action the rules refuse, so getting here shows that what was kept
    // is a playable game.
    QCOMPARE(prefix.game.actions(), r.actions);
}

// A file of 100,000 actions, all taken back one by one and done again, then half taken back: 250,000
// undo and redo lines. Played line by line (each undo a replay of the game) this took minutes, past the
// time CTest gives a test program; read in one pass it takes a second or two.
void tst_Game::manyUndoLinesReadInLinearTime() {
    // The file has 350,001 lines: the header, 100,000 actions, as many undos and redos, and 50,000
    // undos more. That fills a game to its limit of actions and stays below the limit on lines.
    constexpr int kActions = 100'000;
    const std::string out = action_line(plain_action(ActionKind::runner_out)) + "\n";
    std::string text = format_header() + "\n";
    for (int i = 0; i < kActions; ++i)
        text += out;
    for (int i = 0; i < kActions; ++i)
        text += lines({undo_line()});
    for (int i = 0; i < kActions; ++i)
        text += lines({redo_line()});
    for (int i = 0; i < kActions / 2; ++i)
        text += lines({undo_line()});
    const ReadGame r = read_game(text);
    QVERIFY2(r.ok(), r.error.c_str());
    // The last 50,000 undos split the game into equal halves, one in force and one to redo.
    QCOMPARE(r.actions.size(), std::size_t{kActions / 2});
    QCOMPARE(r.redo.size(), std::size_t{kActions / 2});
}

// The journal as a killed program leaves it: after every action, undo and redo the file on the disk
// reads back to the live game, with nothing closed or flushed at exit.
void tst_Game::journalHoldsEveryAction() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("game.journal").toStdString();
    Journal journal;
    // start() writes the text given first, here that of an empty game, so the file can be read
    // before any action has been appended.
    QVERIFY(journal.start(path, game_text({})));
    QVERIFY(journal.is_open());

    Played live;
    const Actions actions =
        kStrikeout + Actions{kChange, pitch_of(P(1, 1, 2, 12), R"(新"投\手)"), kNext} + kWalk;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        QVERIFY(live.game.apply(actions[i]).applied);
        QVERIFY(journal.append(action_line(actions[i])));
        // Index 4 is the change of pitcher, behind the four actions of the strikeout. Two undos
        // and two redos leave the game unchanged, so the remaining actions still fit, but the
        // journal has four more lines for the reader to follow.
        if (i == 4) {
            QVERIFY(live.game.undo() && live.game.undo() && live.game.redo());
            QVERIFY(journal.append(undo_line()) && journal.append(undo_line()) &&
                    journal.append(redo_line()));
            QVERIFY(live.game.redo() && journal.append(redo_line()));
        }
        // Read by name while the journal is still open, so text kept back in a buffer of the
        // program would be found out after the very action it belongs to.
        std::string text;
        QVERIFY(read_whole_file(path, text));
        const ReadGame r = read_game(text);
        QVERIFY2(r.ok(), r.error.c_str());
        QCOMPARE(r.actions, live.game.actions());
        QCOMPARE(r.redo, live.game.redo_list());
    }

    // A new start replaces the journal with exactly the text given, here a compacted game.
    const std::string compact = game_text(live.game.actions(), live.game.redo_list());
    // Called on a journal that is already open. The bytes are compared exactly, because any line
    // of the old journal left behind would be replayed on top of the compacted game.
    QVERIFY(journal.start(path, compact));
    QCOMPARE(file_bytes(QString::fromStdString(path)), QByteArray::fromStdString(compact));
    QVERIFY(journal.remove());
    QVERIFY(!journal.is_open());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(path)));
    // Hidden entries are listed too, so a temporary file left by either start() would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

void tst_Game::journalThatCannotBeWritten() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two ways to fail: a folder that does not exist, and a path that is itself a folder. In both
    // the journal stays closed, keeps a message, and append() returns false instead of losing the
    // line silently.
    for (const QString& path : {dir.filePath("missing/game.journal"), dir.path()}) {
        Journal journal;
        QVERIFY(!journal.start(path.toStdString(), game_text({})));
        QVERIFY(!journal.is_open());
        QVERIFY(!journal.error().empty());
        QVERIFY(!journal.append(action_line(kBall)));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

void tst_Game::saveGameFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("第一場.pitchgame");
    const Actions first = kStrikeout + Actions{kChange};
    const Actions second = first + kWalk;
    save_game_file(path.toStdString(), first);
    // The second save must replace the first one whole. The listing after it shows a single entry,
    // so the replacement leaves no helper file beside the game.
    save_game_file(path.toStdString(), second); // replaces the file
    QCOMPARE(file_bytes(path), QByteArray::fromStdString(game_text(second)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"第一場.pitchgame"});

    // Unlike the journal, which returns false, saving reports its failure by an exception whose
    // text names the path. QFAIL leaves the test if none is thrown.
    for (const QString& bad : {dir.filePath("missing/a.pitchgame"), dir.path()}) {
        try {
            save_game_file(bad.toStdString(), second);
            QFAIL("saved where no file can be created");
        } catch (const CannotCreateFile& e) {
            QCOMPARE(QString::fromUtf8(e.what()), "Cannot create file " + bad);
        }
    }
    // The failed saves went to other paths in the same folder; the good file and the number of
    // entries must be as they were.
    QCOMPARE(file_bytes(path), QByteArray::fromStdString(game_text(second)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);

    // Permissions do not hold root back, so the save below would succeed and the check would fail
    // for no fault of the code.
    if (::geteuid() == 0)
        QSKIP("root may write any file: the read-only case needs an ordinary user");
    // On POSIX, renaming a new file over this one would need only write permission in the folder.
    // The test asks that the file's own permission counts, so a file its owner has made read-only
    // is not replaced.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
    QVERIFY_THROWS_EXCEPTION(CannotCreateFile, save_game_file(path.toStdString(), first));
    QCOMPARE(file_bytes(path), QByteArray::fromStdString(game_text(second)));
}

void tst_Game::readingLeavesTheFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("torn.journal");
    const QByteArray torn = QByteArray::fromStdString(game_text(kWalk)).chopped(5);
    {
        // The block closes the file, and so writes out its buffer, before the permissions and the
        // time are taken.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(torn);
    }
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner)); // and it needs no write permission
    // Taken before the reading, so a reader that mended or shortened the torn file would be seen
    // by the time as well as by the bytes.
    const QDateTime modified = QFileInfo(path).lastModified();
    std::string text;
    QVERIFY(read_whole_file(path.toStdString(), text));
    QCOMPARE(read_game(text).error_line, 6);
    QCOMPARE(file_bytes(path), torn);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QVERIFY(!read_whole_file(dir.filePath("missing").toStdString(), text));
}

namespace {

// Counts the line end too, and is short enough to stay within kMaxLineBytes. Long lines let a file
// reach the size limit with few actions, so that neither the limit on lines nor the one on actions
// is met first.
constexpr std::size_t kPaddedLine = 65000;

// A header and runner outs, each line padded with spaces to kPaddedLine bytes but the last, so that the
// file is `size` bytes.
std::string padded_runner_outs(std::size_t size) {
    // The last line takes whatever is left, so the text ends on exactly `size` bytes. That rest
    // must be at least 20 bytes, the action and its line end, since the padding is counted in
    // unsigned numbers and would wrap below zero.
    std::string text = format_header() + "\n";
    const std::string out = action_line(plain_action(ActionKind::runner_out));
    while (text.size() < size) {
        const std::size_t line = std::min(kPaddedLine, size - text.size());
        text += out + std::string(line - out.size() - 1, ' ') + "\n";
    }
    return text;
}

} // namespace

// Lets OddFile be a column of a test table. It has to stand at global scope and before the first
// use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(OddFile)

// Only a regular file is read; anything else is refused at once, without waiting for a writer or reading
// without end.
void tst_Game::oddFilesAreRefused_data() {
    // When this is true nothing is created and the odd column is not looked at; its value only
    // fills the row.
    QTest::addColumn<bool>("missing");
    QTest::addColumn<OddFile>("odd");
    QTest::addColumn<QString>("why");
    QTest::newRow("nothing") << true << OddFile::fifo << "無法開啟";
    QTest::newRow("a FIFO") << false << OddFile::fifo << "不是一般檔案";
    QTest::newRow("a link to /dev/zero") << false << OddFile::link_to_dev_zero << "不是一般檔案";
    QTest::newRow("a folder") << false << OddFile::folder << "不是一般檔案";
}

void tst_Game::oddFilesAreRefused() {
    QFETCH(bool, missing);
    QFETCH(OddFile, odd);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath("game.pitchgame");
    if (!missing)
        QVERIFY(put_odd_file(odd, path));
    // Opening a FIFO to read normally waits until someone opens it to write, and /dev/zero never
    // comes to an end. A reader that did not check the kind of file first would hang here rather
    // than fail.
    const GameFile file = read_game_file(path.toStdString());
    QVERIFY(!file.read());
    // This message is separate from the errors of a game's lines: it says that no text could be
    // read at all, so the text and the actions must both be empty.
    QVERIFY2(text_of(file.unreadable).contains(why), file.unreadable.c_str());
    QVERIFY(file.text.empty());
    QVERIFY(file.game.actions.empty());
}

// Each row: a file of `size` bytes, how many actions are read and the line that stops the reading (0 for
// none) with a piece of its reason. A file past the limit is read no further than it.
void tst_Game::readingIsBounded_data() {
    QTest::addColumn<QByteArray>("text"); // the file's, or what comes before the zeros that make up its size
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const qint64 limit = static_cast<qint64>(kMaxGameFileBytes);
    const std::size_t header = format_header().size() + 1;
    // The bytes after the header divided by the line length, rounded up, because the last, shorter
    // line is an action as well.
    const int outs = static_cast<int>((kMaxGameFileBytes - header + kPaddedLine - 1) / kPaddedLine);

    // The empty text tells the test to build the padded file itself, so the table need not hold
    // files of this size.
    QTest::newRow("a game of exactly the size limit") << QByteArray() << limit << outs << 0 << "";
    // The extra byte pushes only the end of the last line past the limit. That line is number outs
    // + 1, counting the header, and the outs - 1 actions before it are kept.
    QTest::newRow("a game one byte past the size limit")
        << QByteArray() << limit + 1 << outs - 1 << outs + 1 << "超過 64 MB";
    QTest::newRow("a game, then zeros far past the limit")
        << QByteArray::fromStdString(game_text(kWalk)) << 2 * limit << 5 << 7 << "超過 64 MB";
    QTest::newRow("one line far past the limit") << QByteArray("{") << 2 * limit << 0 << 1 << "超過 64 MB";

    // No more actions than a game may hold, however short their lines.
    const int most = static_cast<int>(kMaxActions);
    const std::string out = action_line(plain_action(ActionKind::runner_out)) + "\n";
    std::string full = format_header() + "\n";
    for (int i = 0; i < most; ++i)
        full += out;
    // The second array is the first and one more line, so the two rows differ by that action
    // alone. It stands on line most + 2, after the header and the full game.
    const QByteArray as_many = QByteArray::fromStdString(full), one_more = as_many + out.c_str();
    QTest::newRow("as many actions as a game holds") << as_many << qint64(as_many.size()) << most << 0 << "";
    QTest::newRow("one action more") << one_more << qint64(one_more.size()) << most << most + 2
                                     << "100000 個的上限";

    // No more lines than the limit, however few actions they leave: a runner out taken back, over and over.
    const std::string undo = std::string(undo_line()) + "\n";
    std::string pairs = format_header() + "\n";
    // Room for one pair more than is written, which also covers the header, so the text does not
    // have to grow while it is built.
    pairs.reserve(pairs.size() + (kMaxLines / 2 + 1) * (out.size() + undo.size()));
    // Half as many pairs as there may be lines give kMaxLines lines after the header, one too many
    // in all. The line past the limit is the last undo; as it is not read, the runner out before
    // it stays, which is the one action expected.
    for (int i = 0; i < kMaxLines / 2; ++i)
        (pairs += out) += undo;
    const QByteArray past = QByteArray::fromStdString(pairs);
    QTest::newRow("one line past the limit of lines")
        << past << qint64(past.size()) << 1 << kMaxLines + 1 << "超過 1000000 行";
}

void tst_Game::readingIsBounded() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, size);
    QFETCH(int, kept);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("game.pitchgame");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (text.isEmpty())
            text = QByteArray::fromStdString(padded_runner_outs(static_cast<std::size_t>(size)));
        QCOMPARE(f.write(text), text.size());
        // Does nothing when the text already has the full size. For the rows with a short text it
        // makes a file of twice the limit without writing that much.
        QVERIFY(f.resize(size)); // zeros after the text, which take no room on the disk
    }

    const GameFile file = read_game_file(path.toStdString());
    // A game that breaks off is still a file that was read: the trouble is reported in game.error,
    // and the actions before it remain available.
    QVERIFY(file.read());
    // Holds for the files of twice the limit too, so memory is bounded by the limit and not by
    // what the disk offers.
    QVERIFY(file.text.size() <= kMaxGameFileBytes);
    QCOMPARE(int(file.game.actions.size()), kept);
    QCOMPARE(file.game.error_line, line);
    if (line > 0) {
        QVERIFY2(text_of(file.game.error).startsWith(QString("第 %1 行：").arg(line)),
                 file.game.error.c_str());
        QVERIFY2(text_of(file.game.error).contains(reason), file.game.error.c_str());
    }
}

// Runs the slots with a QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code for tst_Game, by which Qt Test finds the slots; it is needed here because
// the class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_Game)
#include "tst_game.moc"
