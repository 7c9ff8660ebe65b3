// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the program as a test sees it: the windows and the game, the main window shown as after
// start-up.
#pragma once

#include "app/forms.h"
#include "entry/Unit_main.h"

namespace pitch::testing {

struct Session {
    Forms forms;
    Session() { forms.Form_M->show(); }
    TForm_M& m() { return *forms.Form_M; }
};

} // namespace pitch::testing
