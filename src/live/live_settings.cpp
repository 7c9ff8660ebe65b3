// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/live_settings.h"

#include "ui/ui_kit.h"

#include <QRandomGenerator>
#include <array>

namespace pitch {

// Makes and checks the live view's token, and loads and saves its settings in the program's
// settings store. Loading repairs what it reads: an unusable port falls back to the default, and
// an unusable token is replaced by a new one.
QString new_live_token() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QString token;
    // Padding to 8 digits keeps the length at 4 * 8 = 32, which is_live_token demands: 0x2a
    // becomes 0000002a.
    for (quint32 w : words)
        token += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return token;
}

bool is_live_token(const QString& text) {
    if (text.size() != 32)
        return false;
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

LiveSettings stored_live_settings() {
    QSettings s = program_settings();
    LiveSettings live;
    live.enabled = s.value(QStringLiteral("live/enabled"), false).toBool();
    bool ok = false;
    const int port = s.value(QStringLiteral("live/port"), kDefaultLivePort).toInt(&ok);
    // Text that is no number, 0 and 70000 all give the default.
    live.port = ok && port >= 1 && port <= 65535 ? port : kDefaultLivePort;
    const QString token = s.value(QStringLiteral("live/token")).toString();
    if (is_live_token(token)) {
        live.token = token.toLower();
    } else {
        // Saved at once, so the next load finds this same token.
        live.token = new_live_token();
        s.setValue(QStringLiteral("live/token"), live.token);
    }
    return live;
}

void store_live_settings(const LiveSettings& live) {
    QSettings s = program_settings();
    s.setValue(QStringLiteral("live/enabled"), live.enabled);
    s.setValue(QStringLiteral("live/port"), live.port);
    s.setValue(QStringLiteral("live/token"), live.token);
}

} // namespace pitch
