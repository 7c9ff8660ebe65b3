// SPDX-License-Identifier: GPL-3.0-or-later
// The bunts table window: every pitch bunted, whatever the batter's result.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_short : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_short(const PitchLog& log, QWidget* parent = nullptr);
};

} // namespace pitch
