#include "app/forms.h"

#include "app/Unit_edit.h"
#include "app/Unit_logo.h"
#include "entry/Unit_main.h"
#include "reports/Unit_res.h"
#include "reports/Unit_set.h"

namespace pitch {

// The order of creation matters: the main window first (it resets the pitch log and is the
// application's main window), then the report windows, which read its log.
Forms::Forms() {
    Form_M = std::make_unique<TForm_M>();
    const PitchLog& log = Form_M->log();
    Form_res = std::make_unique<TForm_res>(log);
    Form_edit = std::make_unique<TForm_edit>();
    Form_logo = std::make_unique<TForm_logo>();
    Form_set = std::make_unique<TForm_set>(log);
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
}

} // namespace pitch
