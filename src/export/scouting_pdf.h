// SPDX-License-Identifier: GPL-3.0-or-later
// The scouting pages of an opponent's batters on A4: one page a batter, with his results by pitch type
// and by count situation, the pitches he saw by location, his balls in play and his plate appearances.
#pragma once

#include "season/scouting.h"

#include <string>
#include <vector>

class QPagedPaintDevice;

namespace pitch {

// One batter's page: who he is and his plate appearances over the chosen games.
struct ScoutingPage {
    std::string opponent;
    OpponentBatter batter;
    std::vector<PlateAppearance> appearances;
};

// Paints one page per batter on `device` (set to A4 portrait first).
void paint_scouting(QPagedPaintDevice& device, const std::vector<ScoutingPage>& pages);

// Writes the pages as a PDF to `path`, replacing a file there whole or not at all; throws
// CannotCreateFile.
void write_scouting_pdf(const std::string& path, const std::vector<ScoutingPage>& pages);

} // namespace pitch
