// SPDX-License-Identifier: GPL-3.0-or-later
// The swings-and-misses table window.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_no : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_no(const PitchLog& log, QWidget* parent = nullptr);
};

} // namespace pitch
