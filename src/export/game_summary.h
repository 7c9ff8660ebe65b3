// SPDX-License-Identifier: GPL-3.0-or-later
// The printed summary of a game for the dugout: the game's details, each pitcher's line and zone map,
// and the pitches of every plate appearance in order, on A4 pages. One painting serves the printer,
// the print preview and the PDF file.
#pragma once

#include "log/pitch_log.h"

#include <QString>
#include <functional>
#include <string>

class QPagedPaintDevice;
class QPainter;

namespace pitch {

// Paints the summary on `device` (a printer or a PDF writer), set to A4 portrait first, starting a new
// page as each fills.
void paint_game_summary(QPagedPaintDevice& device, const PitchLog& log);

// Writes the summary as a PDF to `path`, replacing a file there whole or not at all; throws
// CannotCreateFile.
void write_summary_pdf(const std::string& path, const PitchLog& log);

// Paints on `device` (set to A4 portrait first) through one painter, ended before it is let go: the end
// writes the last page, and memory that runs out there throws from here, never from a destructor.
void paint_pages(QPagedPaintDevice& device, const std::function<void(QPainter&)>& paint);

// A PDF of the program's at 300 dpi, titled "<program> title", painted by `paint` and written in one
// batch (a failed write leaves no half file).
void write_pdf(const std::string& path, const QString& title,
               const std::function<void(QPagedPaintDevice&)>& paint);

} // namespace pitch
