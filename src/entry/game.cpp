// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/game.h"

#include "entry/batters.h"
#include "log/codes.h"

#include <algorithm>

namespace pitch {

namespace {

// Runs a game as a list of actions. perform checks one action and changes the log by it; Game
// keeps the applied ones in actions_ and the undone ones in redo_. Undo takes the last action off
// and replays the rest from a reset log, so a change made to the log outside Game is lost at the
// next undo. Loading builds a separate log first and swaps it in afterwards.
std::string batter_up_problem(const PitchLog& log, std::int32_t slot) {
    if (slot < 1 || slot > kLineupSlots)
        return lineup_problem(slot, {});
    // Naming the slot already up passes even in mid-appearance; set_batter_up then reports no
    // change instead of a refusal.
    if (at_bat_started(log) && slot != log.slot_up)
        return "打席已開始，要等下一位打者才能改棒次。";
    return {};
}

// A refusal whose rule says it all.
ActionResult refused_by(std::string rule) {
    return {false, rule, rule, rule};
}

// False with empty texts means "nothing to change", as distinct from a refusal, which carries its
// reason.
ActionResult taken(bool changed) {
    return {changed, {}, {}, {}};
}

} // namespace

// The action must carry the part its kind reads: info for game_info, lineup for lineup, batter for
// bats. Only a result with applied set means that the log changed.
ActionResult perform(PitchLog& log, const Action& a) {
    switch (a.kind) {
    case ActionKind::pitch: {
        PitchResult r = enter_pitch(log, a.pitch);
        if (r.result == RecordResult::recorded)
            return taken(true);
        // "輸入錯誤" is what the scorer is told of an impossible pitch; every other refusal tells its reason.
        std::string told = r.result == RecordResult::invalid ? refusal_text(r.result) : r.reason;
        // The reason is moved out last, after told has taken its copy where it needs one.
        return {false, refusal_text(r.result), std::move(told), std::move(r.reason)};
    }
    case ActionKind::next_batter:
        if (!log.atbat_over)
            return {};
        next_batter(log);
        return taken(true);
    case ActionKind::runner_out:
        runner_out(log);
        return taken(true);
    case ActionKind::change_pitcher:
        if (!change_pitcher(log))
            return refused_by(kPitcherLimitText);
        return taken(true);
    case ActionKind::rename: {
        const RenameResult r = rename_pitcher(log, a.pitcher, a.pitch.name, a.pitch.hand);
        if (const std::string why = rename_refusal(r); !why.empty())
            return refused_by(why);
        return taken(r == RenameResult::renamed);
    }
    case ActionKind::game_info:
        if (std::string why = game_info_problem(*a.info); !why.empty())
            return refused_by(std::move(why));
        return taken(set_game_info(log, *a.info));
    case ActionKind::lineup: {
        // Checked whole before any slot is filled: the change is taken whole or not at all.
        if (a.lineup->empty() || a.lineup->size() > static_cast<std::size_t>(kLineupSlots))
            return refused_by(lineup_problem(0, {}));
        for (const LineupSlot& s : *a.lineup)
            if (std::string why = lineup_problem(s.slot, s.batter); !why.empty())
                return refused_by(std::move(why));
        // Slot 0 leaves the batter up as he is.
        if (a.slot != 0)
            if (std::string why = batter_up_problem(log, a.slot); !why.empty())
                return refused_by(std::move(why));
        bool changed = false;
        // With |= the call is made for every slot; a short-circuiting || would stop filling slots
        // after the first change.
        for (const LineupSlot& s : *a.lineup)
            changed |= set_lineup(log, s.slot, s.batter);
        if (a.slot != 0)
            changed |= set_batter_up(log, a.slot);
        return taken(changed);
    }
    case ActionKind::batter_up:
        if (std::string why = batter_up_problem(log, a.slot); !why.empty())
            return refused_by(std::move(why));
        return taken(set_batter_up(log, a.slot));
    case ActionKind::bats:
        // 'S' is valid in a lineup but not here, where one definite side is chosen for the plate
        // appearance.
        if (a.batter->bats != 'L' && a.batter->bats != 'R')
            return refused_by("打擊方式只能是左打或右打。");
        return taken(set_side(log, a.batter->bats));
    }
    return {};
}

// The pitch number comes from the caller, as it is not taken from the action.
std::string describe_action(const Action& a, std::int32_t pitch_no) {
    switch (a.kind) {
    case ActionKind::pitch: {
        std::string text = "第 " + std::to_string(pitch_no) + " 球（";
        ((((text += RadioGroup_ball.label(a.pitch.ball)) += "、") += RadioGroup_pos.label(a.pitch.pos)) +=
         "、") += RadioGroup_gb.label(a.pitch.gb);
        if (a.pitch.player != status::no_swing)
            (text += "、") += RadioGroup_player.label(a.pitch.player);
        return text + "）";
    }
    case ActionKind::next_batter:
        return "下一位";
    case ActionKind::runner_out:
        return "跑壘員出局";
    case ActionKind::change_pitcher:
        return "換投手";
    case ActionKind::game_info:
        return "比賽資料";
    case ActionKind::lineup:
        // Only a single slot without a change of batter up is spelled out; nine slots give "對手打序（9
        // 個棒次）".
        if (a.lineup->size() == 1 && a.slot == 0)
            return "對手打序：" + batter_text(a.lineup->front().slot, a.lineup->front().batter);
        return "對手打序（" + std::to_string(a.lineup->size()) + " 個棒次）";
    case ActionKind::batter_up:
        return "打者上場：第 " + std::to_string(a.slot) + " 棒";
    case ActionKind::bats:
        return a.batter->bats == 'L' ? "打者左打" : "打者右打";
    case ActionKind::rename:
        return "更正投手 " + std::to_string(a.pitcher) + "（" + a.pitch.name + "、" +
               std::string(RadioGroup_st.label(a.pitch.hand)) + "）";
    }
    return {};
}

// Whatever the log held is discarded, so that it matches the empty action list.
Game::Game(PitchLog& log) : log_(log) {
    log_.reset();
}

ActionResult Game::apply(const Action& a) {
    // Tested before perform, so the log never gets a change that the list has no room for.
    if (actions_.size() >= kMaxActions)
        return refused_by(std::string(kTooManyActions));
    const ActionResult r = perform(log_, a);
    if (r.applied) {
        actions_.push_back(a);
        // Undone actions followed on from a state that the new action has replaced. A refused or
        // empty action leaves them available.
        redo_.clear();
    }
    return r;
}

bool Game::undo() {
    if (actions_.empty())
        return false;
    // The next action to redo is at the back: undoing C, then B leaves {C, B}, and redo takes B
    // first.
    redo_.push_back(std::move(actions_.back()));
    actions_.pop_back();
    replay();
    return true;
}

bool Game::redo() {
    if (redo_.empty())
        return false;
    // Calls perform rather than apply, which would clear the remaining redo list.
    if (!perform(log_, redo_.back()).applied) {
        redo_.clear(); // only a redo list loaded from outside can hold an action the rules refuse
        return false;
    }
    actions_.push_back(std::move(redo_.back()));
    redo_.pop_back();
    return true;
}

// Returns how many actions were kept; fewer than were given means that one was not applied or the
// limit was reached.
std::size_t Game::load(std::span<const Action> actions, std::span<const Action> redo) {
    take(prepare(actions, redo));
    return actions_.size();
}

// Works on a log of its own, so the current game is untouched whatever the input. It stops at the
// first action not applied, including one that changes nothing: if the third of five fails, two
// are kept and the redo list stays empty, since it would follow a different state.
Game::Prepared Game::prepare(std::span<const Action> actions, std::span<const Action> redo) {
    Prepared p{std::make_unique<PitchLog>(), {}, {}};
    p.actions.reserve(std::min(actions.size(), kMaxActions));
    for (const Action& a : actions) {
        if (p.actions.size() >= kMaxActions || !perform(*p.log, a).applied)
            return p;
        p.actions.push_back(a);
    }
    p.redo.assign(redo.begin(), redo.end());
    return p;
}

void Game::take(Prepared&& p) noexcept {
    // log_ is a reference, so this moves the contents into the caller's log, and p.log must not be
    // null.
    log_ = std::move(*p.log);
    actions_ = std::move(p.actions);
    redo_ = std::move(p.redo);
}

// The actions were all applied once, and the entry operations depend only on the log and the
// action, so replaying them gives the same log again.
void Game::replay() {
    log_.reset();
    for (const Action& a : actions_)
        perform(log_, a);
}

// Null when there is no pitch. The pointer leads into actions_, so it must not be kept across a
// change of that list.
const PitchInput* Game::last_pitch() const {
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it)
        if (it->kind == ActionKind::pitch)
            return &it->pitch;
    return nullptr;
}

// Searches from the newest action back for the current pitcher's name. A pitcher change ends the
// search with an empty name, as nobody has been named since.
std::string Game::name_box() const {
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        if (it->kind == ActionKind::change_pitcher)
            return {};
        if (it->kind == ActionKind::pitch)
            return it->pitch.name;
        // A rename of another pitcher is passed over: with pitcher 2 on the mound, correcting
        // pitcher 1 does not alter the box.
        if (it->kind == ActionKind::rename && it->pitcher == log_.pitcher_no)
            return it->pitch.name;
    }
    return {};
}

} // namespace pitch
