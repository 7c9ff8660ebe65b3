// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/program_settings.h"

namespace pitch {

// Builds a fresh QSettings on each call, returned as an unnamed temporary because QSettings cannot
// be copied.
QSettings program_settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("pitchchart"),
                     QStringLiteral("pitchchart"));
}

} // namespace pitch
