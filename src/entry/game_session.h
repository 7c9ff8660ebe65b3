// SPDX-License-Identifier: GPL-3.0-or-later
// The game being charted and its journal. Every operation that changes the game writes the journal
// before it returns, so no window, test or later feature can change the game without the journal
// following. Window-free.
#pragma once

#include "entry/game.h"
#include "entry/game_files.h"
#include "log/pitch_log.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pitch {

// What a game session tells its observers beside each change.
enum class GameEvent { saved, finished };

// A game file as open() read it, and whether its game took the place of the one under way.
struct OpenedGame {
    GameFile file;
    bool loaded = false;
    // Why nothing was loaded, in Chinese; empty when it was, or when the scorer kept the game under way.
    std::string refused;
};

// The header alone, which a journal of a game with nothing in it holds.
bool empty_journal(const GameFile& file);

class GameSession {
  public:
    // A new game with a log of its own, not yet journaled.
    GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Journals the game into `path` from now on, starting the file in one piece with the game as it
    // stands. False when that cannot be done: the game goes on unprotected and unprotected_reason()
    // says why.
    bool protect(const std::string& path);

    // Each journals itself when it changes the game (see Game for what they do).
    ActionResult apply(const Action& a);
    // An action the scorer entered on `today` (YYYY-MM-DD). A new game without a date is dated that day
    // by an action of its own before it, so that its pitches count on a day; a refused action dates
    // nothing, since a refusal changes nothing.
    ActionResult enter(const Action& a, const std::string& today);
    bool undo();
    bool redo();
    // Replaces the game by these actions (a resumed journal, an opened game file) and starts the
    // journal again with them. The game has no game file then. It takes the identity given (the one its
    // journal or file had), or a new one. Returns how many actions were applied.
    std::size_t load(std::span<const Action> actions, std::span<const Action> redo = {},
                     const std::string& id = {});

    // Starts journaling into `path`, where an earlier run may have left a journal (`left`, as read from
    // there; null when there is none). With `resume` the game comes back from it first. A journal not
    // resumed whole is kept under a dated name (never deleted: it may be the only copy of a game),
    // except the header alone that a game with nothing in it leaves, which is deleted. No journal
    // starts over one that could not be moved; unprotected_reason() says why. Returns the dated name
    // the old journal is kept under, empty when none was kept.
    std::string take_journal(const std::string& path, const GameFile* left, bool resume);
    // Keeps the journal of the game so far aside under a dated name (when the game has anything in
    // it), so that the next load starts a journal of its own instead of replacing it. False, with the
    // game unprotected, when the journal cannot be moved.
    bool set_journal_aside();
    // Writes the game to a game file, which becomes the game's file, and tells the observers. Throws
    // CannotCreateFile; the journal is not touched.
    void save(const std::string& path);
    // Reads the game file at `path` and, when it holds a game, puts it in place of this one: the journal
    // of the game so far is kept aside, the game is loaded and journaled, and the file becomes the game's
    // file when it was read whole (a game read in part has none, so that saving it asks where).
    // `replace` is asked first when a game is under way; its no loads nothing.
    OpenedGame open(const std::string& path, const std::function<bool()>& replace = {});
    // The game was read from this game file: it becomes the game's file, with nothing unsaved.
    void opened(const std::string& path);
    // The game file last saved or opened; empty before there is one.
    const std::string& game_file() const { return game_file_; }
    // Whether the game changed since it was last saved or opened (a new game counts from its start).
    bool modified() const { return changes_ != saved_changes_; }
    // The game ended with every report saved: the observers are told, then its journal is deleted, but
    // only one this session wrote in full (a journal it could not write to is someone else's, or the
    // only copy of a game).
    bool finish();

    const Game& game() const { return game_; }
    // The game's identity, written in the header of its journal and its files.
    const std::string& id() const { return id_; }
    const PitchLog& log() const { return *log_; }
    bool is_protected() const { return journal_.is_open(); }
    // Called after every change of the game (an action, undo, redo, a load), once the journal has it.
    // Watchers (the live view) only read the session from there; they never steer it.
    void watch(std::function<void()> changed) { watchers_.push_back(std::move(changed)); }
    // Told once after each save into a game file and once when the game is finished; the library
    // stores the game from there.
    void observe(std::function<void(GameEvent)> told) { observers_.push_back(std::move(told)); }
    // Why the game is not protected; empty while it is, or while nobody asked for it.
    const std::string& unprotected_reason() const { return unprotected_; }

  private:
    std::size_t take(Game::Prepared&& next, const std::string& id);
    void journal(std::string_view line);
    void journal_whole_game();
    void changed();
    void tell(GameEvent e);

    std::unique_ptr<PitchLog> log_;
    Game game_;
    Journal journal_;
    std::string unprotected_;
    std::string game_file_;
    std::string id_;
    std::uint64_t changes_ = 0, saved_changes_ = 0;
    std::vector<std::function<void()>> watchers_;
    std::vector<std::function<void(GameEvent)>> observers_;
};

} // namespace pitch
