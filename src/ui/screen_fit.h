// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program within the screen it opens on: a laptop of 1366×768 at 125% or 150%
// scale leaves far less room than the windows were laid out for.
#pragma once

#include <QRect>
#include <QSize>

class QMainWindow;
class QWidget;

namespace pitch {

// From now on every window (a main window or a dialog) that is shown is fitted to the available area
// of its screen, frame included: shrunk where it is larger, moved where it stands off, and opened at
// the size the user last gave it (remembered under its objectName), within the screen too. Once per
// application; a second call does nothing.
void keep_windows_on_screen();

// Fits one window now, as at its showing: for a window that sizes itself after it is shown.
void fit_to_screen(QWidget& window);

// A fixed border: the main window keeps the size its contents need. On a screen too small for them (150%
// scale on 1366×768) they scroll, in a scroll area under `scroll_name`, inside a window the screen holds.
void fix_size_or_scroll(QMainWindow& window, const char* scroll_name);

// The room a window of this size may take on its screen: the available area less its frame (a window
// manager's title bar and borders, assumed when the window has none yet).
QRect window_room(const QWidget& window);

} // namespace pitch
