// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/import.h"

#include "entry/game.h"
#include "entry/game_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <memory>
#include <new>

namespace pitch {

QStringList game_files_in(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            files << path;
            continue;
        }
        QStringList found;
        // System: a FIFO, a device and a link that leads nowhere (or in a loop) are listed too, so that
        // reading refuses each with its reason instead of the import passing over it without a word.
        QDirIterator it(path, {QStringLiteral("*.pitchgame")}, QDir::Files | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        files << found;
    }
    return files;
}

namespace {

ImportOutcome import_file_in_memory(Library& library, const QString& path) {
    GameFile file = read_game_file(path.toStdString());
    if (!file.read())
        return {path, QString::fromStdString(file.unreadable)};
    const ReadGame& read = file.game;
    if (!read.ok())
        return {path, QString::fromStdString(read.error)};
    if (read.actions.empty())
        return {path, QStringLiteral("比賽檔沒有任何動作")};
    auto log = std::make_unique<PitchLog>();
    Game(*log).load(read.actions);
    const std::string id = read.id;
    // The file's text and actions are let go before the library needs memory of its own: only the log is
    // stored.
    file = GameFile{};
    try {
        library.store(id, *log, QFileInfo(path).absoluteFilePath());
    } catch (const LibraryError& e) {
        if (e.lost())
            throw;
        return {path, e.text()}; // this game's transaction was rolled back; the next may go in
    }
    return {path, {}};
}

} // namespace

// Memory that runs out while the game is played or stored refuses that file as reading does (a store
// under way is rolled back), never an abort.
ImportOutcome import_file(Library& library, const QString& path) {
    try {
        return import_file_in_memory(library, path);
    } catch (const std::bad_alloc&) {
        return {path, QString::fromUtf8(kOutOfMemory.data(), qsizetype(kOutOfMemory.size()))};
    }
}

bool import_files(Library& library, const QStringList& files,
                  const std::function<void(const ImportOutcome&)>& done, const std::function<bool()>& go_on) {
    bool all = true;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (go_on && !go_on())
            return false;
        try {
            const ImportOutcome outcome = import_file(library, files[i]);
            all = all && outcome.ok();
            done(outcome);
        } catch (const LibraryError& e) {
            done({files[i], e.text()});
            for (qsizetype k = i + 1; k < files.size(); ++k)
                done({files[k], kNotImported});
            throw;
        }
    }
    return all;
}

bool import_paths(Library& library, const QStringList& paths,
                  const std::function<void(const ImportOutcome&)>& done) {
    return import_files(library, game_files_in(paths), done);
}

} // namespace pitch
