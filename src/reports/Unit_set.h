// SPDX-License-Identifier: GPL-3.0-or-later
// The count-situation report window: one pitcher's report at a time, and one file per pitcher.
#pragma once

#include "log/pitch_log.h"
#include "reports/count_situation.h"
#include "ui/ui_kit.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

namespace pitch {

class TForm_set : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_set(const PitchLog& log, QWidget* parent = nullptr);

    // What the exit batch runs: the display step, then the save (which asks for a base file name).
    void show_and_save();
    // After undo took pitchers away: a next display step that would show a pitcher the log no longer
    // has starts again at pitcher 1, as after the last pitcher.
    void keep_paging_in_range();

  private:
    // The display step: shows the report of the pitcher whose turn it is and pages on.
    void Button_setClick();
    void set_closeClick();
    void FormCreate();
    // Asks for a base name and writes one report file per pitcher, pitcher 1 first. Throws
    // CannotCreateFile at the first file that cannot be created; the files before it stay.
    void set_saveClick();
    // The save. `first`: pitcher 1's page as a display step built it without showing it (the exit batch on
    // a hidden window); none: the text box holds it.
    void save_report(std::optional<Page> first);
    // The display step without showing: the page it builds.
    Page next_page();

    QPushButton* Button_set;
    QPlainTextEdit* Memo_set;
    QPushButton* set_close;
    QPushButton* set_save;
    SaveDialog* SaveDialog_set;

    // The tallies and the paging counter; they live as long as the window.
    CountSituationReport report;
    const PitchLog& log_;
};

} // namespace pitch
