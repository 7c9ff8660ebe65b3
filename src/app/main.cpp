// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher: the command line's module answers what it can; what needs windows, the windows' module.
#include "app/module.h"

int main(int argc, char** argv) {
    const int status = pitch::run_module(pitch::kCommandLineModule, argc, argv);
    return status == pitch::kWindowsNeeded ? pitch::run_module(pitch::kWindowsModule, argc, argv) : status;
}
