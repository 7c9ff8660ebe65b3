// SPDX-License-Identifier: GPL-3.0-or-later
// A game as the list of the actions that changed it. The pitch log is what replaying those actions
// from a reset log gives, so taking back the last action is a replay of all the others. Window-free.
#pragma once

#include "entry/pitch_entry.h"
#include "log/pitch_log.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pitch {

enum class ActionKind {
    pitch,
    next_batter,
    runner_out,
    change_pitcher,
    rename,
    game_info,
    lineup,
    batter_up,
    bats
};

// A payload that few actions carry (the game's details, a batter), held apart so that a game's many
// pitches stay small in memory. It is shared and never changed, so copies are cheap; it compares by value,
// and reads as an empty T when none was given.
template <typename T> class Rare {
  public:
    Rare() = default;
    Rare(T value) : value_(std::make_shared<const T>(std::move(value))) {}
    const T& operator*() const { return value_ ? *value_ : empty(); }
    const T* operator->() const { return &**this; }
    bool operator==(const Rare& other) const { return **this == *other; }

  private:
    static const T& empty() {
        static const T none{};
        return none;
    }
    std::shared_ptr<const T> value_;
};

// A slot of the lineup with the batter put in it.
struct LineupSlot {
    std::int32_t slot = 0;
    Batter batter;

    bool operator==(const LineupSlot&) const = default;
};

// One thing the observer did that changed the game. A pitch carries its seven choices and the name box
// text as they stood at "確定"; a correction of a pitcher his number, and his name and hand in `pitch`;
// a lineup change the slots it fills in `lineup`, and in `slot` the batter up chosen with them (0 for
// none); the batter up his slot; a side for the batter up the side in `batter.bats`; the game's details
// `info`.
struct Action {
    ActionKind kind = ActionKind::pitch;
    PitchInput pitch;
    std::int32_t pitcher = 0;
    std::int32_t slot = 0;
    Rare<Batter> batter;
    Rare<GameInfo> info;
    Rare<std::vector<LineupSlot>> lineup;

    bool operator==(const Action&) const = default;
};

// What an action was, for the observer: "第 45 球（滑球、外角低球、好球）" for the pitch numbered
// `pitch_no`, "換投手" for a change of pitcher.
std::string describe_action(const Action& a, std::int32_t pitch_no);

inline Action pitch_action(PitchInput in) {
    Action a;
    a.pitch = std::move(in);
    return a;
}
inline Action plain_action(ActionKind kind) {
    Action a;
    a.kind = kind;
    return a;
}
inline Action rename_action(std::int32_t pitcher, std::string name, std::int32_t hand) {
    Action a = plain_action(ActionKind::rename);
    a.pitcher = pitcher;
    a.pitch.name = std::move(name);
    a.pitch.hand = hand;
    return a;
}
inline Action game_info_action(GameInfo info) {
    Action a = plain_action(ActionKind::game_info);
    a.info = std::move(info);
    return a;
}
// The lineup dialog's changes as one action: the slots filled, then the batter up (0: left as it is).
inline Action lineup_action(std::vector<LineupSlot> filled, std::int32_t up = 0) {
    Action a = plain_action(ActionKind::lineup);
    a.lineup = std::move(filled);
    a.slot = up;
    return a;
}
inline Action lineup_action(std::int32_t slot, Batter b) {
    return lineup_action({{slot, std::move(b)}});
}
inline Action batter_up_action(std::int32_t slot) {
    Action a = plain_action(ActionKind::batter_up);
    a.slot = slot;
    return a;
}
inline Action side_action(char side) {
    Action a = plain_action(ActionKind::bats);
    a.batter = Batter{.number = {}, .name = {}, .bats = side};
    return a;
}

// The most actions a game holds: a game of 999 pitches takes a few thousand, so this stops only a file
// or a scorer gone astray before their actions fill the memory.
inline constexpr std::size_t kMaxActions = 100'000;
inline constexpr std::string_view kTooManyActions = "這場比賽的動作已達 100000 個的上限";

// What an attempt did. A refused action and a press that changes nothing (the next batter while the
// at-bat is under way) leave the log alone and do not join the game. Only a refusal has words, decided
// where it was refused: the rule's own (what a game file's reader names), what the scorer is told at
// once, and why in words he acts on. They differ only for a pitch: an impossible one is told "輸入錯誤"
// and its reason says what makes it impossible; a name that cannot be stored is told its own problem.
struct ActionResult {
    bool applied = false;
    std::string refusal; // empty when applied or quietly ignored
    std::string told;
    std::string reason;
};

// Applies one action to a log through the entry operations, the only writers of the log, as a game does
// for each action it takes; the action joins no game.
ActionResult perform(PitchLog& log, const Action& a);

// The game being charted: its actions, the actions taken back (redo list, the last undone at the
// back) and the log they give. Every change of the log goes through here, so the window calls these
// and then shows the log.
class Game {
  public:
    // Starts a new game: the log is reset.
    explicit Game(PitchLog& log);
    // Starts a new game on a log just made, which is the empty game's already.
    struct NewLog {};
    Game(PitchLog& log, NewLog) noexcept : log_(log) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Applies the action; an applied one joins the game and empties the redo list.
    ActionResult apply(const Action& a);
    // Takes back the last action; false when there is none.
    bool undo();
    // Does the last undone action again; false when there is none.
    bool redo();
    bool can_undo() const { return !actions_.empty(); }
    bool can_redo() const { return !redo_.empty(); }

    // Starts again from a new game and applies `actions` in order, stopping at the first one refused;
    // `redo` becomes the redo list when all were applied. Returns how many were applied.
    std::size_t load(std::span<const Action> actions, std::span<const Action> redo = {});

    // A game played apart, as load() plays it: its log, its actions and its redo list.
    struct Prepared {
        std::unique_ptr<PitchLog> log;
        std::vector<Action> actions, redo;
    };
    // Plays the game load() would, on a log of its own. Nothing here changes, so memory that runs out
    // (bad_alloc) leaves the game as it was.
    static Prepared prepare(std::span<const Action> actions, std::span<const Action> redo = {});
    // Becomes the game prepared; cannot fail.
    void take(Prepared&& p) noexcept;

    const std::vector<Action>& actions() const { return actions_; }
    const std::vector<Action>& redo_list() const { return redo_; }
    const PitchLog& log() const { return log_; }

    // What the name box shows after these actions: a change of pitcher empties it, and at a pitch it
    // held that pitch's name text.
    std::string name_box() const;
    // The choices of the game's last pitch, as the scorer left them; null before its first.
    const PitchInput* last_pitch() const;

  private:
    void replay();

    PitchLog& log_;
    std::vector<Action> actions_;
    std::vector<Action> redo_;
};

} // namespace pitch
