// SPDX-License-Identifier: GPL-3.0-or-later
// The pitch record window: every pitch of the game.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_tol_ball : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_tol_ball(const PitchLog& log, QWidget* parent = nullptr);
};

} // namespace pitch
