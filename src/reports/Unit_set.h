// The count-situation report window: one pitcher's report at a time, and one file per pitcher.
#pragma once

#include "ui/ui_kit.h"
#include "log/pitch_log.h"
#include "reports/count_situation.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <string>
#include <vector>

namespace pitch {

class TForm_set : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_set(const pitch::PitchLog& log, QWidget* parent = nullptr);

    QPushButton* Button_set;
    QPlainTextEdit* Memo_set;
    QPushButton* set_close;
    QPushButton* set_save;
    pitch::SaveDialog* SaveDialog_set;

    // The display step: shows the report of the pitcher whose turn it is and pages on.
    void Button_setClick();
    void set_closeClick();
    void FormCreate();
    // Asks for a base name and writes one report file per pitcher, pitcher 1 first. Throws
    // pitch::CannotCreateFile at the first file that cannot be created; the files before it stay.
    void set_saveClick();

    // The tallies and the paging counter; they live as long as the window.
    pitch::CountSituationReport report;

  private:
    const pitch::PitchLog& log_;
};

} // namespace pitch
