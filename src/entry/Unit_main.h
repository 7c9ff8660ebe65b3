// The main window: pitch entry, the live count, outs and inning, and the main menu.
#pragma once

#include "entry/entry_keys.h"
#include "entry/pitch_entry.h"
#include "log/pitch_log.h"
#include "ui/ui_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <functional>

namespace pitch {

class TForm_keys;

class TForm_M : public QMainWindow {
    Q_OBJECT
  public:
    // The window writes the game into `log` through the entry operations; creating it resets the log.
    explicit TForm_M(PitchLog& log, QWidget* parent = nullptr);

    const PitchLog& log() const { return log_; }
    // What shows the window of a menu item (the application knows the windows), and what "結束" does.
    void set_window_opener(std::function<void(const QAction&)> open) { open_window_ = std::move(open); }
    void set_exit(std::function<void()> exit) { exit_ = std::move(exit); }
    // Shows the game as the log holds it: count, totals, outs, inning, and whether "確定" may be pressed.
    void show_log();

    QLabel* Label9;
    QLineEdit* Edit1_name;
    RadioGroup* RadioGroup_st;
    RadioGroup* RadioGroup_ball;
    RadioGroup* RadioGroup_pos;
    RadioGroup* RadioGroup_gb;
    RadioGroup* RadioGroup_player;
    RadioGroup* RadioGroup_bp;
    RadioGroup* RadioGroup_bf;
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

    QMenuBar* MainMenu_M;
    QMenu* N1;
    QAction* N_result;
    QAction* N_tolball;
    QAction* N_set;
    QAction* N_play_safe;
    QAction* N_bad;
    QAction* N_no;
    QAction* N_fly;
    QAction* N_23_out;
    QAction* N_short;
    QAction* N_close;
    QMenu* N2;
    QAction* N_keys;
    QAction* N_edit;

    void FormCreate();
    void Button_okClick();
    void Button_nextClick();
    void Button_run_outClick();
    void Button_changeClick();

    void N_resultClick();
    void N_tolballClick();
    void N_setClick();
    void N_play_safeClick();
    void N_badClick();
    void N_noClick();
    void N_flyClick();
    void N_23_outClick();
    void N_shortClick();
    void N_closeClick();
    void N_keysClick();
    void N_editClick();

    // The key card, built when it is first asked for; null before.
    TForm_keys* Form_keys = nullptr;

  private:
    PitchInput read_input() const;
    void build_menu();
    void bind_keys();
    void press(const EntryKey& key);
    RadioGroup* group(KeyGroup g) const;
    // Where the keyboard goes when it leaves the name box: the button the game needs next.
    void focus_next_step();
    void open(const QAction* item);

    PitchLog& log_;
    std::function<void(const QAction&)> open_window_;
    std::function<void()> exit_;
};

} // namespace pitch
