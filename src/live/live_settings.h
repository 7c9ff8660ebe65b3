// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's settings, under [live] in the program's settings file: whether it is on, its port and
// the token every address carries.
#pragma once

#include <QString>

namespace pitch {

inline constexpr int kDefaultLivePort = 8130;

struct LiveSettings {
    bool enabled = false;
    int port = kDefaultLivePort;
    QString token; // 32 lowercase hex digits
};

// A new token: 32 lowercase hex digits from the system's random source.
QString new_live_token();
// Whether a text is a token the view takes (32 hex digits, either case).
bool is_live_token(const QString& text);

// The settings as stored. A missing or unusable token (not 32 hex digits) is replaced by a new one,
// which is stored at once, so every address stays the same between runs; a port outside 1..65535 is
// the default.
LiveSettings stored_live_settings();
void store_live_settings(const LiveSettings& settings);

} // namespace pitch
