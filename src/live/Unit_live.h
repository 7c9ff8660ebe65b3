// SPDX-License-Identifier: GPL-3.0-or-later
// 即時畫面: turns the live view on and off, and shows the addresses (with their QR codes) to open on a
// phone, how many are watching, and the button that replaces the link.
#pragma once

#include "live/live_view.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace pitch {

// A QR code of a text, `scale` pixels a module, with the quiet zone around it; a null image when the
// text cannot be encoded.
QImage qr_image(const QString& text, int scale);

class TForm_live : public QDialog {
    Q_OBJECT
  public:
    explicit TForm_live(LiveView& view, QWidget* parent = nullptr);

  private:
    void show_view();

    LiveView& view_;
    QCheckBox* CheckBox_live;
    QSpinBox* SpinEdit_port;
    QLabel* Label_problem;
    QLabel* Label_viewers;
    QWidget* Panel_addresses;
    QGridLayout* addresses_;
    QPushButton* Button_new_token;
    QPushButton* Button_close;
    QStringList shown_; // the addresses the panel holds now
};

} // namespace pitch
