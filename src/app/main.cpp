// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"
#include "app/windows_module.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = pitch::answer_command_line(argc, argv))
        return *status;
    return pitch::run_windows(argc, argv);
}
