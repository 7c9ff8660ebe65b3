#include "app/forms.h"

#include "app/Unit_edit.h"
#include "app/Unit_logo.h"
#include "entry/Unit_main.h"
#include "reports/Unit_res.h"
#include "reports/Unit_set.h"
#include "tables/Unit_23_out.h"
#include "tables/Unit_bad_ball.h"
#include "tables/Unit_fly_out.h"
#include "tables/Unit_no.h"
#include "tables/Unit_play.h"
#include "tables/Unit_short.h"
#include "tables/Unit_tol_ball.h"

namespace pitch {

// The order of creation matters: the main window first (it resets the pitch log and is the
// application's main window), then the report windows, which read its log.
Forms::Forms() {
    Form_M = std::make_unique<TForm_M>();
    const PitchLog& log = Form_M->log();
    Form_res = std::make_unique<TForm_res>(log);
    Form_edit = std::make_unique<TForm_edit>();
    Form_logo = std::make_unique<TForm_logo>();
    Form_tol_ball = std::make_unique<TForm_tol_ball>(log);
    Form_set = std::make_unique<TForm_set>(log);
    Form_play_safe = std::make_unique<TForm_play_safe>(log);
    Form_bad_ball = std::make_unique<TForm_bad_ball>(log);
    Form_no = std::make_unique<TForm_no>(log);
    Form_fly_out = std::make_unique<TForm_fly_out>(log);
    Form_23_out = std::make_unique<TForm_23_out>(log);
    Form_short = std::make_unique<TForm_short>(log);
    Form_M->set_forms(this);
}

Forms::~Forms() = default;

QDialog* Forms::window(ReportWindow w) const {
    switch (w) {
    case ReportWindow::edit:
        return Form_edit.get();
    default:
        return nullptr;
    }
    return nullptr;
}

} // namespace pitch
