// SPDX-License-Identifier: GPL-3.0-or-later
// The windows live in a module of the package's own, which the program loads only to show them (or to
// draw a PDF), so that the command line starts without the window libraries.
#pragma once

namespace pitch {

// The module's one exported function, its name in it, and the module's file name.
using WindowsEntry = int(int argc, char** argv);
inline constexpr char kWindowsEntryName[] = "pitchchart_windows";
inline constexpr char kWindowsModuleName[] = "pitchchart-windows.so";

// Loads the windows' module and runs its entry with the program's arguments; its status. The module is
// taken beside the program (a build tree), else from the package's library folder at a fixed place from
// the program (an installed one); never through a search path or the environment. One that cannot be
// loaded (missing, damaged, memory short) ends the program with status 1 and its reason on standard error.
int run_windows(int argc, char** argv);

} // namespace pitch
