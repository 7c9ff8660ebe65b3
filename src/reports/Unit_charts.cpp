// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Unit_charts.h"

#include "reports/pitcher_figures.h"

#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace pitch {
namespace {

// Shows one pitcher's trend charts side by side, each with a button that saves it as a picture.
// FormShow rebuilds the pitcher list and then calls draw, which replaces the charts with ones made
// from the log; this happens at construction, on showing, and on session changes while the window
// is visible. Choosing a pitcher goes straight to draw. Two flags tie this together: filling_
// mutes the choice handler during a rebuild, and follow_mound_ says whether the choice moves on
// with a pitching change.
constexpr std::array<const char*, kTrendCharts.size()> kChartNames{"speed", "strike_rate", "innings"};

} // namespace

TForm_charts::TForm_charts(GameSession& session, QWidget* parent)
    : QDialog(parent), ComboBox_pitcher(new QComboBox(this)), Stack_speed(new QStackedWidget(this)),
      Label_no_speed(new QLabel(QStringLiteral("這位投手的投球沒有記錄球速。"), this)),
      Button_close(make_button(this, "Button_close", "關閉")),
      SaveDialog_chart(new SaveDialog(this, "SaveDialog_chart", QStringLiteral("圖表"), {},
                                      QStringLiteral("PNG 圖片 (*.png)"))),
      log_(session.log()) {
    setObjectName(QStringLiteral("Form_charts"));
    setWindowTitle(QStringLiteral("圖表"));
    setFont(ming_font(16));
    ComboBox_pitcher->setObjectName(QStringLiteral("ComboBox_pitcher"));
    ComboBox_pitcher->setSizeAdjustPolicy(QComboBox::AdjustToContents); // his whole name in sight
    Label_no_speed->setObjectName(QStringLiteral("Label_no_speed"));
    Label_no_speed->setAlignment(Qt::AlignCenter);
    Label_no_speed->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("投手"), this));
    top->addWidget(ComboBox_pitcher);
    top->addStretch();
    auto* grid = new QGridLayout;
    for (std::size_t k = 0; k < kTrendCharts.size(); ++k) {
        auto* view = new QChartView(this);
        view->setObjectName(QStringLiteral("ChartView_%1").arg(kChartNames[k]));
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(300, 300);
        ChartView_[k] = view;
        auto* save = new QPushButton(QStringLiteral("存圖"), this);
        save->setObjectName(QStringLiteral("Button_save_%1").arg(kChartNames[k]));
        Button_save_[k] = save;
        // k is captured by value because the click comes after the loop has ended.
        connect(save, &QPushButton::clicked, this, [this, k] { guarded(this, [&] { save_chart(k); }); });
        const int column = static_cast<int>(k);
        // The speed chart shares its cell with the notice, and draw picks which one shows. draw
        // reaches it as ChartView_[0], so speed must stay first in kTrendCharts.
        if (kTrendCharts[k] == TrendChart::speed) {
            Stack_speed->addWidget(view);
            Stack_speed->addWidget(Label_no_speed);
            grid->addWidget(Stack_speed, 0, column);
        } else {
            grid->addWidget(view, 0, column);
        }
        grid->addWidget(save, 1, column, Qt::AlignRight);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Button_close);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(grid, 1);
    all->addLayout(bottom);
    resize(1000, 470);

    connect(Button_close, &QPushButton::clicked, this, &QDialog::close);
    connect(ComboBox_pitcher, &QComboBox::currentIndexChanged, this, [this] {
        // Clearing and refilling the list changes the index too; without this test the charts
        // would be drawn from a half-built list.
        if (filling_)
            return;
        // Choosing an earlier pitcher stops the following, and choosing the one on the mound
        // resumes it.
        follow_mound_ = pitcher() == log_.pitcher_no;
        draw();
    });
    // Live: every recorded pitch, undo, redo or opened game redraws the charts in sight.
    session.watch([window = QPointer<TForm_charts>(this)] {
        // The QPointer turns null once the dialog is destroyed, so a later change does nothing. A
        // hidden window skips the work, as showEvent catches up.
        if (window && window->isVisible())
            window->FormShow();
    });
    FormShow();
}

std::int32_t TForm_charts::pitcher() const {
    // The number is kept as the item's data, not read from its text; with no item selected this
    // gives 0.
    return ComboBox_pitcher->currentData().toInt();
}

void TForm_charts::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}

void TForm_charts::FormShow() {
    // The pitchers who have pitched and the one on the mound (whose first pitch may be still to come).
    const std::int32_t chosen = follow_mound_ ? log_.pitcher_no : pitcher();
    filling_ = true;
    // The choice had to be read before this, since clearing the list loses it.
    ComboBox_pitcher->clear();
    for (std::int32_t p = 1; p <= log_.pitcher_no; ++p) {
        if (p != log_.pitcher_no && log_.span_of(p).empty())
            continue;
        QString item = QStringLiteral("投手 %1").arg(p);
        if (!log_.pitcher_name[static_cast<std::size_t>(p)].empty())
            item += QStringLiteral("：") + qs(log_.pitcher_name[static_cast<std::size_t>(p)]);
        ComboBox_pitcher->addItem(item, p);
    }
    const int at = ComboBox_pitcher->findData(chosen);
    // The chosen pitcher may be gone after an undo or another game. The last item is the one on
    // the mound, so with 4 chosen and pitcher_no now 2, the choice falls to 2 and following
    // resumes.
    ComboBox_pitcher->setCurrentIndex(at >= 0 ? at : ComboBox_pitcher->count() - 1);
    follow_mound_ = pitcher() == log_.pitcher_no;
    filling_ = false;
    // Called directly because the handler was muted during the refill.
    draw();
}

void TForm_charts::draw() {
    const PitcherCharts data = pitcher_charts(log_, pitcher());
    const SpeedUnit unit = stored_speed_unit();
    for (std::size_t k = 0; k < kTrendCharts.size(); ++k) {
        // Fetched before setChart, after which the view no longer leads to it, and deleted only
        // once it has been replaced.
        QChart* old = ChartView_[k]->chart();
        ChartView_[k]->setChart(make_trend_chart(data, kTrendCharts[k], unit));
        delete old; // the view gives up the chart it held
    }
    const bool measured = data.measured();
    Stack_speed->setCurrentWidget(measured ? static_cast<QWidget*>(ChartView_[0]) : Label_no_speed);
    Button_save_[0]->setEnabled(measured);
    // The other charts share one test: without strike rate data neither can be saved.
    for (std::size_t k = 1; k < kTrendCharts.size(); ++k)
        Button_save_[k]->setEnabled(!data.strike_rate.empty());
}

void TForm_charts::save_chart(std::size_t which) {
    QString report = trend_title(kTrendCharts[which]);
    if (!ComboBox_pitcher->currentText().isEmpty())
        report = ComboBox_pitcher->currentText() + QStringLiteral(" ") + report;
    SaveDialog_chart->setReport(report);
    const std::optional<std::string> chosen = SaveDialog_chart->run();
    // No path was chosen, so nothing is written.
    if (!chosen)
        return;
    // The picture is the view as drawn in the window, so its size follows the window's.
    save_png(ChartView_[which]->grab(), with_suffix(*chosen, QStringLiteral("png")));
}

} // namespace pitch
