// SPDX-License-Identifier: GPL-3.0-or-later
// The game on disk: the crash journal, appended to the moment each action happens, and saved game
// files. Both hold the text of game_format.h. Where they live is the caller's choice.
#pragma once

#include "entry/game.h"
#include "entry/game_format.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace pitch {

// Writes the game to `path` in one piece (a temporary file in the same folder, flushed to the disk
// and renamed over the old one). Throws CannotCreateFile; an old file then stays as it was.
void save_game_file(const std::string& path, std::span<const Action> actions, const PitchLog* log = nullptr,
                    std::string_view id = {});

// A free name beside a file (a journal, a library) for keeping it aside, stamped with the local time:
// "journal-20261216-143005.pitchgame", then "-2", "-3" ... when that is taken.
std::string aside_path(const std::string& path);

// The most of a journal or game file that is read: a full game's file is a few hundred kilobytes.
inline constexpr std::size_t kMaxGameFileBytes = std::size_t{64} << 20;

// Reads a whole file as it is, but only a regular file (a FIFO, a device or a folder is refused, and
// opening never waits for a writer) and no more than `limit` bytes of it. False when it cannot be read,
// with `why` (if given) saying why in Chinese; `cut` (if given) tells whether the file went on past
// the limit. Never writes to it.
bool read_whole_file(const std::string& path, std::string& text, std::string* why = nullptr,
                     std::size_t limit = kMaxGameFileBytes, bool* cut = nullptr);

// A journal or game file as read: its text (no more than kMaxGameFileBytes) and the game of its lines.
// A file longer than that is read up to the line that passes it, which then stops the reading.
struct GameFile {
    std::string unreadable; // why the file could not be read at all, in Chinese; empty once it was read
    std::string text;
    ReadGame game;

    bool read() const { return unreadable.empty(); }
};
// Memory that runs out while reading makes the file unreadable for kOutOfMemory, never an abort: what was
// read of it is let go, and the game under way stays as it was.
inline constexpr std::string_view kOutOfMemory = "記憶體不足";
GameFile read_game_file(const std::string& path, GameId identity = GameId::derived);

// The crash journal: one line per action, undo and redo, each on the disk before the call returns,
// so a crash or a power cut loses at most the line being written.
class Journal {
  public:
    Journal() = default;
    ~Journal() { close(); }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Puts `text` (a whole game text) at `path` in one piece, replacing any file there, and keeps it
    // open to append to. A journal read back with an error should be kept elsewhere first: this
    // replaces it with the text given. False on failure, with error() saying why.
    bool start(const std::string& path, std::string_view text);
    // Appends one line and its line end and waits for the disk. After a failure the journal is
    // closed, so a torn line is never followed by another.
    bool append(std::string_view line);
    // Closes the journal and deletes its file (after a clean end of the game).
    bool remove();
    void close();

    bool is_open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

  private:
    bool fail();

    int fd_ = -1;
    std::string path_;
    std::string error_;
};

} // namespace pitch
