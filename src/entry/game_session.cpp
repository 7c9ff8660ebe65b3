// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/game_session.h"

#include "entry/game_format.h"
#include "text/text_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pitch {

GameSession::GameSession() : log_(std::make_unique<PitchLog>()), game_(*log_), id_(new_game_id()) {}

bool GameSession::protect(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    if (ec) {
        unprotected_ = "無法建立資料夾 " + folder.string() + "（" + why_failed(ec.value()) + "）";
        return false;
    }
    if (!journal_.start(path, game_text(game_.actions(), game_.redo_list(), log_.get(), id_))) {
        unprotected_ = journal_.error();
        return false;
    }
    unprotected_.clear();
    return true;
}

ActionResult GameSession::apply(const Action& a) {
    const ActionResult r = game_.apply(a);
    if (r.applied) {
        ++changes_;
        journal(action_line(a, a.kind == ActionKind::pitch ? batter_of_pitch(*log_, log_->pitch_n - 1)
                                                           : PitchBatterRef{}));
        changed();
    }
    return r;
}

bool GameSession::undo() {
    if (!game_.undo())
        return false;
    ++changes_;
    journal(undo_line());
    changed();
    return true;
}

bool GameSession::redo() {
    if (!game_.redo())
        return false;
    ++changes_;
    journal(redo_line());
    changed();
    return true;
}

std::size_t GameSession::load(std::span<const Action> actions, std::span<const Action> redo,
                              const std::string& id) {
    const std::size_t applied = game_.load(actions, redo);
    id_ = id.empty() ? new_game_id() : id;
    ++changes_;
    game_file_.clear(); // until opened() names the file it came from
    journal_whole_game();
    changed();
    return applied;
}

bool GameSession::set_journal_aside() {
    if (!journal_.is_open() || (!game_.can_undo() && !game_.can_redo()))
        return true;
    const std::string aside = aside_path(journal_.path());
    if (std::rename(journal_.path().c_str(), aside.c_str()) == 0)
        return true;
    unprotected_ = "無法保留目前的比賽記錄 " + journal_.path();
    journal_.close();
    return false;
}

void GameSession::save(const std::string& path) {
    save_game_file(path, game_.actions(), log_.get(), id_);
    opened(path);
}

void GameSession::opened(const std::string& path) {
    game_file_ = path;
    saved_changes_ = changes_;
}

bool GameSession::finish() {
    return !journal_.is_open() || journal_.remove();
}

void GameSession::changed() {
    for (const auto& w : watchers_)
        w();
}

void GameSession::journal(std::string_view line) {
    if (journal_.is_open() && !journal_.append(line))
        unprotected_ = journal_.error();
}

void GameSession::journal_whole_game() {
    if (journal_.is_open() &&
        !journal_.start(journal_.path(), game_text(game_.actions(), game_.redo_list(), log_.get(), id_)))
        unprotected_ = journal_.error();
}

} // namespace pitch
