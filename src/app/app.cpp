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
    return exit_status_of([] {
        Forms forms;
        forms.Form_logo->exec();
        protect_game(forms);
        forms.Form_M->show();
        return QApplication::exec();
    });
}

int exit_status_of(const std::function<int()>& run) {
    int status = 1;
    guarded(nullptr, [&] { status = run(); });
    return status;
}

} // namespace pitch
