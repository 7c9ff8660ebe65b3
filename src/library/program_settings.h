// SPDX-License-Identifier: GPL-3.0-or-later
// The program's settings file. Here, in the lowest part of the program built on Qt Core, so that the
// library (which knows no windows) and the windows open the same file the same way.
#pragma once

#include <QSettings>

namespace pitch {

// The program's own settings file (~/.config/pitchchart/pitchchart.conf), whatever the application
// object is called (tests point the user settings folder elsewhere, so they never touch a real user's).
QSettings program_settings();

} // namespace pitch
