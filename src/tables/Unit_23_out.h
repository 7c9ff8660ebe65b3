// SPDX-License-Identifier: GPL-3.0-or-later
// The double and triple plays table window.
#pragma once

#include "tables/table_window.h"

namespace pitch {

class TForm_23_out : public TableWindow {
    Q_OBJECT
  public:
    explicit TForm_23_out(const PitchLog& log, QWidget* parent = nullptr);
};

} // namespace pitch
