// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program within the screen it opens on: a laptop of 1366×768 at 125% or 150%
// scale leaves far less room than the windows were laid out for.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace pitch {

// From now on every window (a main window or a dialog) that is shown is fitted to the available area
// of its screen, frame included: shrunk where it is larger, moved where it stands off, and opened at
// the size the user last gave it (remembered under its objectName), within the screen too. Once per
// application; a second call does nothing.
void keep_windows_on_screen();

// Fits one window now, as at its showing: for a window that sizes itself after it is shown.
void fit_to_screen(QWidget& window);

// The room a window of this size may take on its screen: the available area less its frame (a window
// manager's title bar and borders, assumed when the window has none yet).
QRect window_room(const QWidget& window);

} // namespace pitch
