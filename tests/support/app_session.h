// One run of the program as a test sees it: the windows and the game, the splash's timer stopped and
// the main window shown, as after start-up.
#pragma once

#include "app/Unit_logo.h"
#include "app/forms.h"
#include "entry/Unit_main.h"

#include <QTimer>

namespace pitch::testing {

struct Session {
    Forms forms;
    Session() {
        forms.Form_logo->Timer1->stop();
        forms.Form_M->show();
    }
    TForm_M& m() { return *forms.Form_M; }
};

} // namespace pitch::testing
