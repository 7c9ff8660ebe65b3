// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/Unit_live.h"

#include "ui/ui_kit.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>
#include <memory>
#include <qrencode.h>

namespace pitch {

// Draws QR codes and runs the dialog through which the user controls a LiveView. The controls only
// call into the view; what they show comes back the other way, when the view's changed signal runs
// show_view. That method reads the running state, the problem and the viewer count afresh each
// time, but rebuilds the address rows only when the list differs from the one on show. The dialog
// holds the view by reference, so the view must outlive it.
QImage qr_image(const QString& text, int scale) {
    const QByteArray utf8 = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits, and 8-bit mode takes the
    // UTF-8 bytes as they are. The deleter frees the code on every return.
    const std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1), QRcode_free);
    if (!code)
        return {};
    const int quiet = 4; // modules of white around the code, which readers need
    // A code 21 modules wide at scale 4 gives (21 + 8) * 4 = 116 pixels a side.
    const int side = (code->width + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    // Only the lowest bit of a module's byte tells dark from light. Each dark module becomes a
    // square of scale by scale pixels, shifted by the quiet zone: at scale 4, module (0, 0) starts
    // at pixel (16, 16).
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, qRgb(0, 0, 0));
    return image;
}

TForm_live::TForm_live(LiveView& view, QWidget* parent)
    : QDialog(parent), view_(view), CheckBox_live(new QCheckBox(QStringLiteral("開啟即時畫面"), this)),
      SpinEdit_port(new QSpinBox(this)), Label_problem(new QLabel(this)), Label_viewers(new QLabel(this)),
      Panel_addresses(new QWidget(this)), addresses_(new QGridLayout(Panel_addresses)),
      Button_new_token(new QPushButton(QStringLiteral("換新連結"), this)),
      Button_close(new QPushButton(QStringLiteral("關閉"), this)) {
    setObjectName(QStringLiteral("Form_live"));
    setWindowTitle(QStringLiteral("即時畫面"));
    CheckBox_live->setObjectName(QStringLiteral("CheckBox_live"));
    SpinEdit_port->setObjectName(QStringLiteral("SpinEdit_port"));
    Label_problem->setObjectName(QStringLiteral("Label_problem"));
    Label_viewers->setObjectName(QStringLiteral("Label_viewers"));
    Panel_addresses->setObjectName(QStringLiteral("Panel_addresses"));
    Button_new_token->setObjectName(QStringLiteral("Button_new_token"));
    Button_close->setObjectName(QStringLiteral("Button_close"));

    SpinEdit_port->setRange(1, 65535);
    SpinEdit_port->setValue(view_.settings().port);
    Label_problem->setStyleSheet(QStringLiteral("color: #c62828;"));
    Label_problem->setWordWrap(true);
    Button_new_token->setToolTip(QStringLiteral("產生新的連結：所有已開啟的畫面與舊連結立即失效"));

    auto* port_row = new QHBoxLayout;
    port_row->addWidget(CheckBox_live);
    port_row->addStretch();
    port_row->addWidget(new QLabel(QStringLiteral("連接埠"), this));
    port_row->addWidget(SpinEdit_port);
    auto* hint = new QLabel(QStringLiteral("在同一個網路上的手機或平板，用相機掃描條碼或輸入網址即可觀看。"
                                           "網址中的代碼就是通行證，只給自己的球隊。"),
                            this);
    hint->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Label_viewers);
    buttons->addStretch();
    buttons->addWidget(Button_new_token);
    buttons->addWidget(Button_close);
    auto* all = new QVBoxLayout(this);
    all->addLayout(port_row);
    all->addWidget(Label_problem);
    all->addWidget(hint);
    all->addWidget(Panel_addresses);
    all->addLayout(buttons);
    // Ties the dialog to its size hint, so it grows and shrinks as address rows come and go.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // Unlike toggled, clicked is not emitted by setChecked, so a refresh in show_view does not
    // call back into the view.
    connect(CheckBox_live, &QCheckBox::clicked, this,
            [this](bool on) { guarded(this, [&] { view_.set_enabled(on); }); });
    // The signal also comes when the box merely loses focus; the comparison keeps an unchanged
    // port from being set again.
    connect(SpinEdit_port, &QSpinBox::editingFinished, this, [this] {
        if (SpinEdit_port->value() != view_.settings().port)
            guarded(this, [&] { view_.set_port(SpinEdit_port->value()); });
    });
    connect(Button_new_token, &QPushButton::clicked, this,
            [this] { guarded(this, [&] { view_.renew_token(); }); });
    connect(Button_close, &QPushButton::clicked, this, &QDialog::close);
    connect(&view_, &LiveView::changed, this, &TForm_live::show_view);
    show_view();
}

void TForm_live::show_view() {
    const bool on = view_.running();
    // The box follows what is really running, not what was clicked.
    CheckBox_live->setChecked(on);
    Label_problem->setText(view_.problem());
    Label_problem->setVisible(!view_.problem().isEmpty());
    Label_viewers->setText(on ? QStringLiteral("觀看人數：%1").arg(view_.viewers())
                              : QStringLiteral("即時畫面未開啟"));
    Button_new_token->setEnabled(on);
    const QStringList urls = on ? view_.addresses() : QStringList();
    // Leaves the rows and their QR codes alone when, say, only the viewer count changed.
    if (urls == shown_)
        return;
    shown_ = urls;
    // Deleting a layout item does not delete its widget, which belongs to the panel, so both go
    // here.
    while (QLayoutItem* item = addresses_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < urls.size(); ++i) {
        auto* qr = new QLabel(Panel_addresses);
        qr->setObjectName(QStringLiteral("Image_qr%1").arg(i + 1));
        qr->setPixmap(QPixmap::fromImage(qr_image(urls[i], 4)));
        auto* url = new QLabel(urls[i], Panel_addresses);
        url->setObjectName(QStringLiteral("Label_address%1").arg(i + 1));
        url->setTextInteractionFlags(Qt::TextSelectableByMouse);
        url->setFont(key_font(14));
        addresses_->addWidget(qr, i, 0);
        addresses_->addWidget(url, i, 1);
    }
}

} // namespace pitch
