// SPDX-License-Identifier: GPL-3.0-or-later
// The game of the run and its windows: the main window, made at start-up, and the others, each built when
// it is first needed and kept until the program ends. The table of the windows that the exit batch saves,
// and beside it the table of the commands the main menu gives beyond the entry (forms.cpp).
#pragma once

#include "app/library_access.h"
#include "entry/Unit_main.h"
#include "entry/game_session.h"
#include "log/pitch_log.h"
#include "season/season_sources.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

namespace pitch {

class TForm_res;
class TForm_edit;
class TForm_logo;
class TForm_set;
class TForm_tol_ball;
class TForm_play_safe;
class TForm_bad_ball;
class TForm_no;
class TForm_fly_out;
class TForm_23_out;
class TForm_short;
class TForm_zone;
class TForm_spray;
class TForm_live;
class TForm_charts;
class TForm_scouting;
class LiveView;

// A window built when it is first asked for, then kept: building every report window before the main
// window shows would cost the start-up more than the main window itself.
class LazyWindow {
  public:
    explicit LazyWindow(std::function<std::unique_ptr<QDialog>()> make) : make_(std::move(make)) {}
    QDialog& get();
    bool built() const { return window_ != nullptr; }

  private:
    std::function<std::unique_ptr<QDialog>()> make_;
    std::unique_ptr<QDialog> window_;
};

template <typename W> class Lazy : public LazyWindow {
  public:
    using LazyWindow::LazyWindow;
    W& get() { return static_cast<W&>(LazyWindow::get()); }
    W* operator->() { return &get(); }
    W& operator*() { return get(); }
};

// One window of the table.
struct WindowEntry {
    LazyWindow* window;
    int batch_order;                  // its place in the exit batch, from 1; 0: the batch leaves it alone
    std::function<void()> batch_step; // what the exit batch runs on it: its display and save steps
};

class Forms {
  public:
    Forms();
    ~Forms();
    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    // Held while this window records into the journal (see protect_game); released after the session
    // has closed the journal.
    std::unique_ptr<QLockFile> journal_lock;
    // The game and its journal: the main window enters it, the reports read its one pitch log;
    // protect_game() starts the journal.
    GameSession session;

    std::unique_ptr<TForm_M> Form_M;
    Lazy<TForm_res> Form_res;
    Lazy<TForm_edit> Form_edit;
    Lazy<TForm_logo> Form_logo;
    Lazy<TForm_tol_ball> Form_tol_ball;
    Lazy<TForm_set> Form_set;
    Lazy<TForm_play_safe> Form_play_safe;
    Lazy<TForm_bad_ball> Form_bad_ball;
    Lazy<TForm_no> Form_no;
    Lazy<TForm_fly_out> Form_fly_out;
    Lazy<TForm_23_out> Form_23_out;
    Lazy<TForm_short> Form_short;
    Lazy<TForm_zone> Form_zone;
    Lazy<TForm_spray> Form_spray;
    // The live view on phones: it watches the session, and its window is built when first asked for.
    std::unique_ptr<LiveView> live;
    Lazy<TForm_live> Form_live;
    // The trend charts: open beside the entry, redrawn as the game goes on.
    Lazy<TForm_charts> Form_charts;
    // The season library, opened when first needed: the saved and finished games go in.
    LibraryAccess library;
    // Where the windows of the figures that span games (投手工作量, 球季統計, 球員名單) get their rows:
    // the library. Read when such a window is built.
    SeasonSources season_sources;
    // 對手分析 (menu 比賽): an opponent's batters over the library's games, beside the entry.
    Lazy<TForm_scouting> Form_scouting;

    // Every window after the main one.
    const std::vector<WindowEntry>& windows() const { return windows_; }
    // The windows the exit batch saves, in the batch's order.
    std::vector<const WindowEntry*> batch() const;

  private:
    void add_commands();
    // A question to the library; no answer when it cannot be used (the user is told why).
    template <typename Answer, typename... Args>
    Answer ask(Answer (Library::*question)(Args...), const std::remove_cvref_t<Args>&... args);

    std::vector<WindowEntry> windows_;
};

// "結束": asks "未存檔！是否存檔？"; on OK runs every report's display and save handlers in a fixed order
// on the hidden windows (each save asks for its own file name), stores the game in the library and lets
// its journal go; then closes the main window. An error in a step propagates: the later steps are skipped
// and the main window stays open, so no game is lost to a folder that cannot be written.
void exit_with_batch_save(Forms& forms);

// The question "結束" asks first ("未存檔！是否存檔？", OK and Cancel): whether the user chose OK.
bool exit_question_says_save();

// The batch alone: the display and save handlers of every report, in order.
void batch_save(Forms& forms);

} // namespace pitch
