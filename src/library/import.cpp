#include "library/import.h"

#include "entry/game.h"
#include "entry/game_files.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <memory>

namespace pitch {

QStringList game_files_in(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            files << path;
            continue;
        }
        QStringList found;
        QDirIterator it(path, {QStringLiteral("*.pitchgame")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        files << found;
    }
    return files;
}

ImportOutcome import_file(Library& library, const QString& path) {
    const GameFile file = read_game_file(path.toStdString());
    if (!file.read())
        return {path, QString::fromStdString(file.unreadable)};
    const ReadGame& read = file.game;
    if (!read.ok())
        return {path, QString::fromStdString(read.error)};
    if (read.actions.empty())
        return {path, QStringLiteral("比賽檔沒有任何動作")};
    auto log = std::make_unique<PitchLog>();
    Game game(*log);
    game.load(read.actions);
    library.store(read.id, *log, QFileInfo(path).absoluteFilePath());
    return {path, {}};
}

bool import_paths(Library& library, const QStringList& paths,
                  const std::function<void(const ImportOutcome&)>& done) {
    bool all = true;
    for (const QString& file : game_files_in(paths)) {
        const ImportOutcome outcome = import_file(library, file);
        all = all && outcome.ok();
        done(outcome);
    }
    return all;
}

} // namespace pitch
