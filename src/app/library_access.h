// SPDX-License-Identifier: GPL-3.0-or-later
// The season library as the program's windows reach it: opened when first needed (a save, an import, a
// question), never at start-up; the games saved, finished and imported go in; the menu's import,
// rebuild and settings. A local library that is not a database any more is kept aside under a dated
// name and the rebuild offered.
#pragma once

#include "library/library.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace pitch {

class GameSession;

class LibraryAccess {
  public:
    explicit LibraryAccess(QWidget* window) : window_(window) {}

    // Runs `use` on the library, opening it first if need be. When the library cannot be used, tells
    // the user why and returns false (for a damaged local library after keeping it aside and offering
    // the rebuild). A quiet use (a check made while the scorer enters pitches) tells nothing and
    // leaves a damaged library for the next use that may speak.
    bool with(const std::function<void(Library&)>& use, bool quiet = false);
    // Puts the session's game in the library (after a save or a finished game); a failure is told, the
    // game file and the journal are not touched.
    void store(const GameSession& session);

    // The menu: files or a whole folder into the library, with a progress dialog for a long import.
    void import_games();
    // The library emptied and filled again from a folder of game files, in one transaction.
    void rebuild();
    // "比賽庫設定…".
    void settings();

  private:
    void kept_aside(const LibraryError& e);
    void rebuild_from(const QString& folder);

    QWidget* window_;
    std::unique_ptr<Library> library_;
};

} // namespace pitch
