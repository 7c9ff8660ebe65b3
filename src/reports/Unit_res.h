// SPDX-License-Identifier: GPL-3.0-or-later
// The window "統計表": one pitcher's distribution block at a time under a chosen condition, paged from
// pitcher to pitcher, and saved as two files per pitcher.
#pragma once

#include "log/pitch_log.h"
#include "reports/distribution.h"
#include "ui/ui_kit.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

namespace pitch {

class TForm_res : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_res(const PitchLog& log, QWidget* parent = nullptr);

    // What the exit batch runs: for each condition, in the order of the choice group, the display step
    // from emptied text areas and the save (which asks for a base file name).
    void save_every_condition();
    // After undo took pitchers away: a condition whose next display step would show a pitcher the log
    // no longer has starts again at pitcher 1, as after the last pitcher.
    void keep_paging_in_range();

  protected:
    // The first showing sizes the window: wide enough for the widest line a block can hold. Measuring
    // texts loads fonts, which start-up is spared; the batch save never shows the window.
    void showEvent(QShowEvent* event) override;

  private:
    void FormCreate();
    // The display step: shows the block of the pitcher that the selected condition's counter names and
    // moves that counter on.
    void Button_okClick();
    // Asks for a base file name and writes every pitcher's two texts, pitcher 1 first.
    void N2Click();
    void N3Click();
    // The save under the selected condition. `first`: pitcher 1's page as a display step built it without
    // showing it (the exit batch on a hidden window); none: the text areas hold it. `last`: whether its
    // last display step is shown or replaced by the next condition's.
    void save_condition(std::optional<Page> first, LastPage last = LastPage::shown);
    // The display step without showing: builds the block and moves the counter on.
    ResBlock next_block();

    QLabel* Label2;
    QLabel* Label3;
    QPlainTextEdit* Memo_ball;
    QPlainTextEdit* Memo_pos;
    RadioGroup* RadioGroup_res;
    QPushButton* Button_ok;
    SaveDialog* SaveDialog_play;
    QMenuBar* MainMenu1;
    QMenu* N1;
    QAction* N2;
    QAction* N3;

    // Per condition 1..4 (slot 0 unused): the pitcher whose block the next display step shows.
    std::array<std::int32_t, 5> res_pitcher_no{0, 1, 1, 1, 1};
    // The condition of the block that the last display step built.
    std::int32_t res_cond = 1;
    Distribution res; // the working count tables

    const PitchLog& log_;
    bool widened_ = false;
};

} // namespace pitch
