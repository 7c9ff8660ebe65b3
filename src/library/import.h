// SPDX-License-Identifier: GPL-3.0-or-later
// Game files into the library: one file, or every game file of a folder. Reading never changes a file.
#pragma once

#include "library/library.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace pitch {

// What became of one file: stored, or refused and why (the line that stopped the reading, and its reason).
struct ImportOutcome {
    QString path;
    QString refused; // empty when the game went in

    bool ok() const { return refused.isEmpty(); }
};

// The files that `paths` name: a file as given, a folder as its .pitchgame files (its subfolders'
// included), in name order.
QStringList game_files_in(const QStringList& paths);

// Reads the game file and stores its game under its identity, replacing the game stored under it. A
// file that does not read whole (cut short, damaged, of a newer version, holding no action) is refused
// and nothing of it is stored; so is one whose game the library refuses (its transaction rolled back,
// the reason in Chinese). Throws LibraryError when the library itself is lost.
ImportOutcome import_file(Library& library, const QString& path);

// Why a file was not imported when the library was lost before its turn.
inline const QString kNotImported = QStringLiteral("未匯入：比賽庫已無法使用");

// Imports the files in order, telling `done` of each as it goes, while `go_on` (when given) says so. A
// file whose game fails to store is refused with the reason and the next goes on; when the library itself
// is lost (LibraryError::lost(): its disk, its file, the server), that file and every one after it are told
// as not imported and the error is thrown. True when every one went in.
bool import_files(Library& library, const QStringList& files,
                  const std::function<void(const ImportOutcome&)>& done,
                  const std::function<bool()>& go_on = {});
// The same for every file `paths` name (game_files_in).
bool import_paths(Library& library, const QStringList& paths,
                  const std::function<void(const ImportOutcome&)>& done);

} // namespace pitch
