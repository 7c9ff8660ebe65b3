// The game of the run and its windows, created once at start-up in a fixed order and kept until the
// program ends. The one table of the windows that the main menu opens and the exit batch saves.
#pragma once

#include "entry/game_session.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLockFile;

namespace pitch {

class TForm_M;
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

// One window of the table.
struct WindowEntry {
    const char* menu_item;            // designer name of the main-menu item that shows it; null: none
    QDialog* window;                  // owned by Forms
    int batch_order;                  // its place in the exit batch, from 1; 0: the batch leaves it alone
    std::function<void()> batch_step; // what the exit batch runs on it: display and save handlers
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
    TForm_res* Form_res = nullptr;
    TForm_edit* Form_edit = nullptr;
    TForm_logo* Form_logo = nullptr;
    TForm_tol_ball* Form_tol_ball = nullptr;
    TForm_set* Form_set = nullptr;
    TForm_play_safe* Form_play_safe = nullptr;
    TForm_bad_ball* Form_bad_ball = nullptr;
    TForm_no* Form_no = nullptr;
    TForm_fly_out* Form_fly_out = nullptr;
    TForm_23_out* Form_23_out = nullptr;
    TForm_short* Form_short = nullptr;
    TForm_zone* Form_zone = nullptr;

    // Every window after the main one, in the order of creation.
    const std::vector<WindowEntry>& windows() const { return windows_; }
    // The windows the exit batch saves, in the batch's order.
    std::vector<const WindowEntry*> batch() const;
    // The window that a main-menu item shows, or null.
    QDialog* window_for(const QString& menu_item) const;

  private:
    template <typename W>
    W* add(const char* menu_item, int batch_order = 0, std::function<void(W&)> batch_step = {});

    std::vector<std::unique_ptr<QDialog>> owned_;
    std::vector<WindowEntry> windows_;
};

} // namespace pitch
