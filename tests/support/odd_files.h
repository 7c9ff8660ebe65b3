// SPDX-License-Identifier: GPL-3.0-or-later
// Things other than a file standing where the program reads one: a reader must refuse each without
// waiting or reading without end.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace pitch::testing {

enum class OddFile { fifo, link_to_dev_zero, folder };

// Puts one at `path`; false when that cannot be done.
inline bool put_odd_file(OddFile kind, const QString& path) {
    switch (kind) {
    case OddFile::fifo:
        return ::mkfifo(path.toStdString().c_str(), 0600) == 0;
    case OddFile::link_to_dev_zero:
        return QFile::link("/dev/zero", path);
    case OddFile::folder:
        return QDir().mkdir(path);
    }
    return false;
}

} // namespace pitch::testing
