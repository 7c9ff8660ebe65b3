// SPDX-License-Identifier: GPL-3.0-or-later
// The program is a small launcher: the command line and the windows live in modules of the package's
// own, which it loads by their path. Its own global scope is then the launcher, libc and the loader alone,
// so that each symbol a module's libraries look up searches those few objects before the module's own.
// Plain C library calls only: the launcher links neither Qt nor the C++ library.
#pragma once

namespace pitch {

// A module's one exported function, called with the program's arguments.
using ModuleEntry = int(int argc, char** argv);

struct Module {
    const char* file_name;
    const char* entry_name;
    const char* called; // in the message that refuses it
};

inline constexpr Module kCommandLineModule{"pitchchart-command-line.so", "pitchchart_command_line",
                                           "命令列模組"};
inline constexpr Module kWindowsModule{"pitchchart-windows.so", "pitchchart_windows", "視窗模組"};

// What the command line's entry returns for what it leaves to the windows' module (no exit status is
// negative).
inline constexpr int kWindowsNeeded = -1;

// Loads `module` and runs its entry with the program's arguments; its status. The module is taken beside
// the program (a build tree), else from the package's library folder at a fixed place from the program
// (an installed one); never through a search path or the environment. One that cannot be loaded
// (missing, damaged, cut short, memory short) ends the program with status 1 and its reason on standard
// error.
int run_module(const Module& module, int argc, char** argv);

} // namespace pitch
