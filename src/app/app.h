#pragma once

namespace pitch {
// Starts the program: title, the windows, the splash, then the main window until it closes. Returns the
// event loop's status, or 1 after an error that ended the program.
int run_app(int argc, char** argv);
} // namespace pitch
