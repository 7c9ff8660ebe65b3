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
// and nothing of it is stored. Throws LibraryError when the library itself fails.
ImportOutcome import_file(Library& library, const QString& path);

// Imports every file `paths` name, telling `done` of each as it goes. True when every one went in.
bool import_paths(Library& library, const QStringList& paths,
                  const std::function<void(const ImportOutcome&)>& done);

} // namespace pitch
