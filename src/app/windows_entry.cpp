// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' module's one exported function; its link hides every other symbol.
#include "app/app.h"
#include "app/module.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int pitchchart_windows(int argc, char** argv) {
    return pitch::run_app(argc, argv);
}
static_assert(std::is_same_v<decltype(pitchchart_windows), pitch::ModuleEntry>);
