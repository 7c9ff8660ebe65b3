// SPDX-License-Identifier: GPL-3.0-or-later
// The balls table window (intentional balls are not listed).
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_bad_ball : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_bad_ball(const PitchLog& log, QWidget* parent = nullptr);
};

} // namespace pitch
