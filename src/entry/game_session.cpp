// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/game_session.h"

#include "entry/game_format.h"
#include "text/text_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace pitch {

// Keeps one game under way in step with its journal on disk, its saved file and its listeners. An
// action, undo or redo goes to the game first, and only if accepted does it raise the change
// count, add a journal line and call the watchers. Replacing the whole game rewrites the journal
// in one piece instead. Journal trouble never refuses an action; it only leaves a message in
// unprotected_. Journaling begins once protect() has succeeded, and until then lines are silently
// skipped.
GameSession::GameSession()
    : log_(std::make_unique<PitchLog>()), game_(*log_, Game::NewLog{}), id_(new_game_id()) {}

bool GameSession::protect(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    // Tests the error code, not the return value: create_directories also returns false when the
    // folder already exists.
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
        // Runs after the game has taken the action, so the new pitch is the log's last, at pitch_n
        // - 1.
        journal(action_line(a, a.kind == ActionKind::pitch ? batter_of_pitch(*log_, log_->pitch_n - 1)
                                                           : PitchBatterRef{}));
        changed();
    }
    return r;
}

// Dates a game on its first action. An undated game with nothing to undo gets two actions and two
// journal lines, the date and then the action itself.
ActionResult GameSession::enter(const Action& a, const std::string& today) {
    if (game_.can_undo() || !log_->info.date.empty() || a.kind == ActionKind::game_info)
        return apply(a);
    // Tried first on a copy: the date goes in before the action, and only with an action taken.
    auto trial = std::make_unique<PitchLog>(*log_);
    if (ActionResult r = perform(*trial, a); !r.applied)
        return r;
    GameInfo dated = log_->info;
    dated.date = today;
    apply(game_info_action(std::move(dated)));
    return apply(a);
}

bool GameSession::undo() {
    // A refused undo must not reach the journal, since reading stops at an undo line with nothing
    // to take back.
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
    return take(Game::prepare(actions, redo), id);
}

std::size_t GameSession::take(Game::Prepared&& next, const std::string& id) {
    game_.take(std::move(next));
    const std::size_t applied = game_.actions().size();
    // Set before the journal is rewritten, because the header carries this id.
    id_ = id.empty() ? new_game_id() : id;
    ++changes_;
    game_file_.clear(); // until opened() names the file it came from
    journal_whole_game();
    changed();
    return applied;
}

namespace {

// Moves the file at `path` to its dated name beside it; that name, or empty (errno says why).
std::string keep_aside(const std::string& path) {
    std::string aside = aside_path(path);
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
}

} // namespace

bool empty_journal(const GameFile& file) {
    const ReadGame& read = file.game;
    // The text must match a bare header exactly, so a file with any other content is not taken for
    // empty and deleted.
    return file.read() && read.ok() && read.actions.empty() && read.redo.empty() &&
           file.text == game_text({}, {}, nullptr, read.id_written ? read.id : "");
}

// A journal resumed whole stays in place and is rewritten by protect(). One with 40 good lines and
// a torn 41st is moved aside, yet its 40 lines are still loaded.
std::string GameSession::take_journal(const std::string& path, const GameFile* left, bool resume) {
    const bool whole = left && left->read() && left->game.ok();
    std::string aside;
    bool kept = true;
    if (left && empty_journal(*left)) {
        std::remove(path.c_str());
    } else if (left && !(resume && whole)) {
        aside = keep_aside(path);
        kept = !aside.empty();
        if (!kept)
            unprotected_ = "無法保留舊的比賽記錄 " + path + "（" + why_failed(errno) + "）";
    }
    // The game comes back whatever happens to its journal; the journal then starts in one piece with
    // it, so that no moment leaves the file without the game.
    if (resume && left && left->read())
        load(left->game.actions, left->game.redo, left->game.id);
    // If the old file could not be moved, no journal is started, as that would overwrite it.
    if (kept)
        protect(path);
    return aside;
}

bool GameSession::set_journal_aside() {
    if (!journal_.is_open() || (!game_.can_undo() && !game_.can_redo()))
        return true;
    if (!keep_aside(journal_.path()).empty())
        return true;
    unprotected_ = "無法保留目前的比賽記錄 " + journal_.path();
    // Closed so that the journal rewrite in take() skips this path and the old game's file
    // survives.
    journal_.close();
    return false;
}

void GameSession::save(const std::string& path) {
    save_game_file(path, game_.actions(), log_.get(), id_);
    opened(path);
    tell(GameEvent::saved);
}

OpenedGame GameSession::open(const std::string& path, const std::function<bool()>& replace) {
    OpenedGame o;
    o.file = read_game_file(path);
    const ReadGame& read = o.file.game;
    if (!o.file.read()) {
        o.refused = "無法讀取比賽檔 " + path + "：" + o.file.unreadable;
        return o;
    }
    // A damaged file is refused only when no game came out of it; otherwise the lines before the
    // error are loaded.
    if (read.actions.empty() && read.redo.empty() && !read.ok()) {
        o.refused = read.error;
        return o;
    }
    // Played before anything changes: memory that runs out leaves the game under way and its journal.
    Game::Prepared next = Game::prepare(read.actions, read.redo);
    if (game_.can_undo() && replace && !replace())
        return o;
    // The game under way keeps its journal, as a declined resume does.
    set_journal_aside();
    take(std::move(next), read.id);
    // Must follow take(), which clears the file name and raises the count. A partly read game gets
    // no file name.
    if (read.ok())
        opened(path);
    o.loaded = true;
    return o;
}

void GameSession::opened(const std::string& path) {
    game_file_ = path;
    // The count never goes back: saved at 7, an undo and a redo leave it at 9.
    saved_changes_ = changes_;
}

bool GameSession::finish() {
    tell(GameEvent::finished);
    return !journal_.is_open() || journal_.remove();
}

void GameSession::changed() {
    for (const auto& w : watchers_)
        w();
}

void GameSession::tell(GameEvent e) {
    for (const auto& o : observers_)
        o(e);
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
