// SPDX-License-Identifier: GPL-3.0-or-later
// The caught-flies table window (sacrifice flies are not listed).
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_fly_out : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_fly_out(const PitchLog& log, QWidget* parent = nullptr);
};

} // namespace pitch
