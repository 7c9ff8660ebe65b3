// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's module's one exported function; its link hides every other symbol.
#include "app/command_line.h"
#include "app/module.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int pitchchart_command_line(int argc, char** argv) {
    const std::optional<int> status = pitch::answer_command_line(argc, argv);
    return status ? *status : pitch::kWindowsNeeded;
}
static_assert(std::is_same_v<decltype(pitchchart_command_line), pitch::ModuleEntry>);
