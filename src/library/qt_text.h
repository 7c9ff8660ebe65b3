// SPDX-License-Identifier: GPL-3.0-or-later
// The program's title and its UTF-8 texts as Qt's strings. Here, with the lowest code built on Qt Core,
// so that the command line (which knows no windows) and the windows share them.
#pragma once

#include <QString>
#include <string_view>

namespace pitch {

inline const QString kAppTitle = QStringLiteral("投手狀態表");

// A UTF-8 text as Qt's.
inline QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace pitch
