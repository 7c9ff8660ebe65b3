#include "app/app.h"

#include "app/Unit_logo.h"
#include "app/forms.h"
#include "app/resume.h"
#include "entry/Unit_main.h"
#include "ui/ui_kit.h"

#include <QApplication>

namespace pitch {

int run_app(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kAppTitle);
    try {
        Forms forms;
        forms.Form_logo->exec();
        protect_game(forms);
        forms.Form_M->show();
        return QApplication::exec();
    } catch (const std::exception& e) {
        show_error(nullptr, e);
        return 1;
    }
}

} // namespace pitch
