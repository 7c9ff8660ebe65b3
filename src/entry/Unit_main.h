// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: pitch entry, the live count, outs and inning, and the main menu.
#pragma once

#include "entry/entry_keys.h"
#include "entry/game_session.h"
#include "entry/pitch_entry.h"
#include "entry/pitcher_panel.h"
#include "entry/speed.h"
#include "log/pitch_log.h"
#include "season/rest_watch.h"
#include "season/roster.h"
#include "season/season_sources.h"
#include "ui/spray_chart.h"
#include "ui/ui_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <functional>
#include <optional>

namespace pitch {

class TForm_M : public QMainWindow {
    Q_OBJECT
  public:
    // The window enters the game through `session`; creating it starts a new game.
    explicit TForm_M(GameSession& session, QWidget* parent = nullptr);
    // The name box's judge reports to this window, so it goes before the window's widgets do (closing
    // them moves the focus, and the box is judged again on its way out).
    ~TForm_M() override;

    const PitchLog& log() const { return session_.log(); }
    // The main menus. The window fills them with its own items (the entry and the game); the application
    // puts in the commands that open other windows, run exports or read and write the game's files.
    enum class Menu { functions, game, about }; // 功能表, 比賽, 相關資訊
    QMenu* menu(Menu m) const;
    // What "結束" does.
    void set_exit(std::function<void()> exit) { exit_ = std::move(exit); }
    // Shows the game as the session holds it: count, totals, outs, inning, whether "確定", "復原" and
    // "重做" may be pressed, and whether the game is protected.
    void show_log();
    // Replaces the game by these actions (a resumed journal, an opened game file) and shows it.
    // It keeps the identity given, or takes a new one.
    void load_game(std::span<const Action> actions, std::span<const Action> redo = {},
                   const std::string& id = {});
    // Shows a game the session has just loaded (resumed, opened), with the window as the scorer left it.
    void show_loaded_game();
    // Enters the action as the scorer's own (see GameSession::enter) and shows the game, the name box and
    // hand following a correction of the pitcher on the mound; or tells him why it was refused: the message
    // box and the status bar say what the refusal carries. False when it was not taken.
    bool enter(const Action& a);
    // Says, for as long as the program runs, that the game is not being kept safe on disk, and why.
    void warn_unprotected(const QString& why);
    // Says in the status bar what a command did.
    void show_status(const QString& text);
    // How to learn whether a pitcher must still rest on the game's date: asked when a pitcher takes
    // the mound with his first pitch (or his name, the game's date or its level changes); an empty function
    // asks nothing.
    // A pitcher who must rest is only pointed out, never kept from pitching.
    void set_rest_check(RestCheck check);
    // How many pitches the pitcher on the mound may still throw today by the rest rules: his limit where
    // the scorer never set one himself, asked with the rest check.
    void set_day_limit(DayLimit limit);
    // Asks the rest check again about the pitcher on the mound (its rules changed).
    void recheck_rest();
    // Where the name box finds the roster to complete from (asked without a word when it cannot be).
    void set_roster_source(std::function<std::vector<RosterPlayer>()> roster);

  signals:
    // Undo, redo or a loaded game replaced the log rather than adding to it.
    void gameReplaced();

  private:
    QLabel* Label9;
    QLineEdit* Edit1_name;
    QLabel* Label_speed_unit;
    QLineEdit* Edit_speed; // the radar's reading of the next pitch; empty: not measured
    RadioGroup* RadioGroup_st;
    RadioGroup* RadioGroup_ball;
    RadioGroup* RadioGroup_pos;
    RadioGroup* RadioGroup_gb;
    RadioGroup* RadioGroup_player;
    RadioGroup* RadioGroup_bp;
    RadioGroup* RadioGroup_bf;
    FieldSpotBox* Field_spot; // where the ball in play went, where the scorer clicked it
    QPushButton* Button_ok;
    QPushButton* Button_next;
    QPushButton* Button_run_out;
    QPushButton* Button_change;
    QLabel* Label10;
    QLineEdit* Edit_g;
    QLabel* Label11;
    QLineEdit* Edit_b;
    QLabel* Label7;
    QLineEdit* Edit_tg;
    QLabel* Label8;
    QLineEdit* Edit_tb;
    QLabel* Label13;
    QLineEdit* Edit_out;
    QLabel* Label12;
    QLineEdit* Edit_game;
    QLabel* Label_batter;        // the batter up: slot, number, name and side
    PitcherPanel* Panel_pitcher; // the pitcher on the mound: his figures and locations
    QLabel* Label_limit;         // in the status bar: the pitch limit reached
    QLabel* Label_rest;          // in the status bar: the pitcher on the mound must still rest

    QMenuBar* MainMenu_M;
    QMenu* N1;
    QAction* N_limit;
    QMenu* N_speed_unit;
    QAction* N_speed_kmh;
    QAction* N_speed_mph;
    QAction* N_close;
    QMenu* N_game;
    QAction* N_undo;
    QAction* N_redo;
    QMenu* N2;
    QStatusBar* StatusBar_M;
    // Says why the name box refused an edit, until the box holds a name that can be taken.
    QLabel* Label_status;

    void FormCreate();
    void Button_okClick();
    void Button_nextClick();
    void Button_run_outClick();
    void Button_changeClick();

    void N_limitClick();
    void N_closeClick();
    void N_undoClick();
    void N_redoClick();

    PitchInput read_input() const;
    void build_menu();
    void bind_keys();
    void press(const EntryKey& key);
    RadioGroup* group(KeyGroup g) const;
    // Where the keyboard goes when it leaves the name box: the button the game needs next.
    void focus_next_step();
    void show_replaced_game();
    void show_game_file();
    // Shows why the name box refused text (an empty text clears it), in the status bar and tooltip.
    void show_name_problem(const QString& why);
    void show_pitcher();
    void show_batter();
    // Shows what the rest rules say of the pitcher on the mound, asked anew only where RestWatch finds
    // that their answer may have changed.
    void show_rest();

    GameSession& session_;
    QLabel* unprotected_ = nullptr;
    std::function<void()> exit_;
    int pitch_limit_;
    SpeedUnit speed_unit_ = SpeedUnit::kmh;
    void set_speed_unit(SpeedUnit unit);
    bool left_batter_ = false; // the location keys are marked for a left-handed batter
    bool chosen_ = false;      // a pitch key was pressed or a choice clicked since the last pitch
    RestWatch rest_;           // what the rest rules say of the pitcher on the mound
    bool own_limit_;           // the scorer set the limit himself
    QString name_why_;         // why the text in the name box cannot be taken as a name; empty when it can
};

} // namespace pitch
