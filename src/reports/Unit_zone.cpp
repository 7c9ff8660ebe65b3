// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Unit_zone.h"

#include "reports/pitcher_figures.h"
#include "ui/zone_map.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <numeric>

namespace pitch {
namespace {

constexpr int kMapsPerRow = 3; // what a 1366-pixel screen holds at 125% scale

// His number and name, and the pitches his map holds.
QString caption_of(std::int32_t p, const PitcherFigures& f, const std::array<int, 9>& counts) {
    QString text = QStringLiteral("投手 %1").arg(p);
    if (!f.name.empty())
        text += QStringLiteral("：") + qs(f.name);
    return text + QStringLiteral("（%1 球）").arg(std::accumulate(counts.begin(), counts.end(), 0));
}

} // namespace

TForm_zone::TForm_zone(const PitchLog& log, QWidget* parent)
    : QDialog(parent), ScrollBox_zone(new QScrollArea(this)), Panel_maps(nullptr),
      filters_(make_zone_filters(this)), zone_save(make_button(this, "zone_save", "存檔")),
      zone_close(make_button(this, "zone_close", "關閉")),
      SaveDialog_zone(new SaveDialog(this, "SaveDialog_zone", QStringLiteral("好球帶分布圖"), {},
                                     QStringLiteral("PNG 圖片 (*.png)"))),
      log_(log) {
    setObjectName(QStringLiteral("Form_zone"));
    setWindowTitle(QStringLiteral("好球帶分布圖"));
    setFont(ming_font(16));
    ScrollBox_zone->setObjectName(QStringLiteral("ScrollBox_zone"));
    ScrollBox_zone->setWidgetResizable(true);

    auto* buttons = new QHBoxLayout;
    for (QComboBox* box : filters_.all())
        buttons->addWidget(box);
    buttons->addStretch();
    buttons->addWidget(zone_save);
    buttons->addWidget(zone_close);
    auto* all = new QVBoxLayout(this);
    all->addWidget(ScrollBox_zone);
    all->addLayout(buttons);
    resize(880, 520);

    on_click(zone_save, this, &TForm_zone::zone_saveClick);
    on_click(zone_close, this, &TForm_zone::zone_closeClick);
    for (QComboBox* box : filters_.all())
        connect(box, &QComboBox::currentIndexChanged, this, &TForm_zone::FormShow);
    FormShow();
}

void TForm_zone::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}

void TForm_zone::FormShow() {
    // A fresh picture each time: the game may have gone on since the last showing.
    Panel_maps = new QWidget;
    Panel_maps->setObjectName(QStringLiteral("Panel_maps"));
    Panel_maps->setAutoFillBackground(true); // the saved picture gets the window's background
    auto* grid = new QGridLayout(Panel_maps);
    const ZoneFilter filter = filters_.filter();
    auto* heading =
        new QLabel(QStringLiteral("好球帶分布圖（%1）").arg(zone_filter_text(filter)), Panel_maps);
    heading->setObjectName(QStringLiteral("Label_heading"));
    heading->setContentsMargins(0, 0, 0, 8);
    grid->addWidget(heading, 0, 0, 1, kMapsPerRow);
    int shown = 0;
    for (std::int32_t p = 1; p <= log_.pitcher_no; ++p) {
        const PitcherFigures f = pitcher_figures(log_, p);
        if (f.pitches == 0)
            continue; // a pitcher number skipped by two changes in a row has nothing to show
        auto* map = new ZoneMap(Panel_maps);
        map->setObjectName(QStringLiteral("ZoneMap_%1").arg(p));
        const std::array<int, 9> counts = zone_counts(f, filter).counts;
        show_zone(map, f, filter);
        auto* name = new QLabel(caption_of(p, f, counts), Panel_maps);
        name->setAlignment(Qt::AlignHCenter);
        name->setContentsMargins(0, 0, 0, 12); // apart from the map below
        const int row = 1 + shown / kMapsPerRow * 2, column = shown % kMapsPerRow;
        grid->addWidget(map, row, column, Qt::AlignHCenter);
        grid->addWidget(name, row + 1, column);
        ++shown;
    }
    if (shown == 0)
        grid->addWidget(new QLabel(QStringLiteral("尚未記錄任何投球。"), Panel_maps), 1, 0);
    // The maps keep their size and gather at the top left.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(kMapsPerRow, 1);
    grid->setVerticalSpacing(8);
    ScrollBox_zone->setWidget(Panel_maps); // the scroll box deletes the picture it held
}

void TForm_zone::zone_saveClick() {
    const std::optional<std::string> chosen = SaveDialog_zone->run();
    if (!chosen)
        return;
    // The whole picture, also the part scrolled out of sight, without the empty room a large window
    // leaves beside it.
    const QPixmap picture =
        Panel_maps->grab(QRect(QPoint(), Panel_maps->sizeHint().boundedTo(Panel_maps->size())));
    save_png(picture, with_suffix(*chosen, QStringLiteral("png")));
}

void TForm_zone::zone_closeClick() {
    close();
}

} // namespace pitch
