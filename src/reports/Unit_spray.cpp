// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Unit_spray.h"

#include "entry/batters.h"
#include "reports/pitcher_figures.h"
#include "ui/zone_map.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace pitch {
namespace {

// The choice's value, or 0 (all) before any is made.
std::int32_t chosen(const QComboBox* box) {
    // A box without items has index -1. The constructor's first fill_choices reads the filter in
    // that state, so it starts from 0 for pitcher and batter.
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

QComboBox* make_choice(QWidget* parent, const char* name, const char* accessible) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QString::fromUtf8(accessible));
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

} // namespace

// The pitcher number is used directly as the index into pitcher_name, so the caller keeps p within
// the log's pitchers. Without a name, pitcher 2 reads just "投手 2".
QString spray_pitcher_text(const PitchLog& log, std::int32_t p) {
    if (p <= 0)
        return QStringLiteral("全部投手");
    QString text = QStringLiteral("投手 %1").arg(p);
    if (const std::string& name = log.pitcher_name[static_cast<std::size_t>(p)]; !name.empty())
        text += QStringLiteral("：") + qs(name);
    return text;
}

QString spray_batter_text(const PitchLog& log, std::int32_t slot) {
    if (slot <= 0)
        return QStringLiteral("全部打者");
    return qs(batter_text(slot, log.lineup[static_cast<std::size_t>(slot)]));
}

// Members are initialized in the order the header declares them, so Panel_spray must stay declared
// ahead of the heading and chart that take it as parent.
TForm_spray::TForm_spray(const PitchLog& log, QWidget* parent)
    : QDialog(parent), Panel_spray(new QWidget(this)), Label_heading(new QLabel(Panel_spray)),
      Chart_spray(new SprayChart(Panel_spray)),
      ComboBox_pitcher(make_choice(this, "ComboBox_pitcher", "投手")),
      ComboBox_batter(make_choice(this, "ComboBox_batter", "打者")),
      ComboBox_side(make_side_filter(this, "ComboBox_side")),
      spray_save(make_button(this, "spray_save", "存檔")),
      spray_close(make_button(this, "spray_close", "關閉")),
      SaveDialog_spray(new SaveDialog(this, "SaveDialog_spray", QStringLiteral("擊球分布圖"), {},
                                      QStringLiteral("PNG 圖片 (*.png)"))),
      log_(log) {
    setObjectName(QStringLiteral("Form_spray"));
    setWindowTitle(QStringLiteral("擊球分布圖"));
    setFont(ming_font(16));
    ComboBox_side->setAccessibleName(QStringLiteral("擊球分布：打者左右"));
    Panel_spray->setObjectName(QStringLiteral("Panel_spray"));
    Panel_spray->setAutoFillBackground(true); // the saved picture gets the window's background
    Label_heading->setObjectName(QStringLiteral("Label_heading"));
    Label_heading->setWordWrap(true);
    auto* picture = new QVBoxLayout(Panel_spray);
    picture->addWidget(Label_heading);
    picture->addWidget(Chart_spray, 1);

    auto* choices = new QHBoxLayout;
    for (QComboBox* box : {ComboBox_pitcher, ComboBox_batter, ComboBox_side})
        choices->addWidget(box);
    choices->addStretch();
    choices->addWidget(spray_save);
    choices->addWidget(spray_close);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Panel_spray, 1);
    all->addLayout(choices);
    resize(640, 620); // inside 1366×768 at 125% scale

    on_click(spray_save, this, &TForm_spray::spray_saveClick);
    connect(spray_close, &QPushButton::clicked, this, &QDialog::close);
    for (QComboBox* box : {ComboBox_pitcher, ComboBox_batter, ComboBox_side})
        connect(box, &QComboBox::currentIndexChanged, this, &TForm_spray::FormShow);
    // Filling the boxes sends no change signal, so the first drawing needs its own FormShow call,
    // after the fill.
    fill_choices();
    FormShow();
}

SprayFilter TForm_spray::filter() const {
    return {chosen(ComboBox_pitcher), chosen(ComboBox_batter), side_filter_of(ComboBox_side)};
}

// The log may have changed while the window was hidden, so the choices are refilled first and the
// chart is then drawn from the filter they give.
void TForm_spray::showEvent(QShowEvent* e) {
    fill_choices();
    FormShow();
    QDialog::showEvent(e);
}

void TForm_spray::fill_choices() {
    // The filter is read before any box is cleared, because clearing loses the choices that are to
    // be kept.
    const SprayFilter was = filter();
    const auto fill = [](QComboBox* box, std::int32_t last, std::int32_t keep, const auto& text) {
        // Without the blocker, clear and setCurrentIndex would each run FormShow on boxes that are
        // still half filled.
        const QSignalBlocker quiet(box);
        box->clear();
        for (std::int32_t k = 0; k <= last; ++k)
            box->addItem(text(k), k);
        // findData gives -1 when the kept value is gone, and max turns that into item 0, all. With
        // pitcher 3 chosen and only 2 left, the items are 0 to 2, so the choice falls back to all
        // pitchers.
        box->setCurrentIndex(std::max(0, box->findData(keep)));
    };
    // Before the first pitch the last number is 0, so the box offers only the item for all
    // pitchers.
    fill(ComboBox_pitcher, log_.pitch_n > 0 ? log_.pitcher_no : 0, was.pitcher,
         [this](std::int32_t p) { return spray_pitcher_text(log_, p); });
    fill(ComboBox_batter, kLineupSlots, was.slot,
         [this](std::int32_t s) { return spray_batter_text(log_, s); });
}

void TForm_spray::FormShow() {
    const SprayFilter f = filter();
    std::vector<SprayMark> marks = spray_marks(log_, f);
    Label_heading->setText(QStringLiteral("擊球分布圖（%1，%2，%3）：%4 球擊出")
                               .arg(spray_pitcher_text(log_, f.pitcher), spray_batter_text(log_, f.slot),
                                    qs(side_filter_labels[static_cast<std::size_t>(f.side)]))
                               .arg(marks.size()));
    // The marks are moved out here, so the heading must take their count beforehand.
    Chart_spray->set_marks(std::move(marks));
}

void TForm_spray::spray_saveClick() {
    const std::optional<std::string> chosen = SaveDialog_spray->run();
    if (!chosen)
        return;
    // Only the panel is grabbed, at its present size on screen, so the picture holds heading and
    // chart but not the choices and buttons below.
    save_png(Panel_spray->grab(), with_suffix(*chosen, QStringLiteral("png")));
}

} // namespace pitch
