// SPDX-License-Identifier: GPL-3.0-or-later
// The hits table window.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_play_safe : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_play_safe(const PitchLog& log, QWidget* parent = nullptr);
};

} // namespace pitch
