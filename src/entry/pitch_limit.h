// SPDX-License-Identifier: GPL-3.0-or-later
// The pitch limit per game, kept between runs, and the small dialog that sets it.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <QSpinBox>

namespace pitch {

// The limit as last set (100 before it ever was; 0 means none).
int stored_pitch_limit();
void store_pitch_limit(int limit);
// Whether the scorer ever set the limit himself (until then the rest rules' daily maximum may give it).
bool pitch_limit_set();
inline constexpr int kMaxPitchLimit = 999;

class TForm_limit : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_limit(int limit, QWidget* parent = nullptr);

    int limit() const { return SpinEdit_limit->value(); }

  private:
    QSpinBox* SpinEdit_limit;
};

} // namespace pitch
