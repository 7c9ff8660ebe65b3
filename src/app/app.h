#pragma once

#include <functional>

namespace pitch {
// Starts the program: title, the windows, the splash, then the main window until it closes. Returns the
// event loop's status, or 1 after an error that ended the program.
int run_app(int argc, char** argv);

// The status a run of the program ends with: what `run` returns, or 1 when an error ends it (the error
// is shown in a message box first).
int exit_status_of(const std::function<int()>& run);
} // namespace pitch
