#pragma once

namespace pitch {
// Starts the program: title, the windows, the splash, then the main window until it closes. Returns 0.
int run_app(int argc, char** argv);
} // namespace pitch
