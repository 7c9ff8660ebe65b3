// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/pitcher_panel.h"

#include "log/codes.h"
#include "ui/ui_kit.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>
#include <array>

namespace pitch {

// Shows the current pitcher's figures, speeds, rest warning and strike zone map in one group box.
// The constructor builds and lays out all the widgets once; the show_ methods then only change
// texts, colours and visibility. The figures last shown are kept in shown_, so that a change of
// either map filter redraws the map without new data from the caller. Colours for a limit state
// come from limit_colours and are put on a label by mark_limit, which serves both the pitch count
// and the speed drop.
LimitColours limit_colours(LimitState state) {
    switch (state) {
    case LimitState::warning:
        return {QColor(0x00, 0x00, 0x00), QColor(0xff, 0xc1, 0x07)}; // black on amber
    case LimitState::alarm:
        return {QColor(0xff, 0xff, 0xff), QColor(0xc6, 0x28, 0x28)}; // white on red
    case LimitState::normal:
        break;
    }
    return {};
}

// Can be called again with any state: going back to normal undoes an earlier mark, since the fill
// is switched off and a fresh palette replaces the coloured one.
void mark_limit(QLabel* label, LimitState state) {
    const bool marked = state != LimitState::normal;
    QPalette pal; // well under the limit: the window's own colours
    if (marked) {
        const LimitColours c = limit_colours(state);
        pal = label->palette();
        pal.setColor(QPalette::WindowText, c.text);
        pal.setColor(QPalette::Window, c.background);
    }
    // A label does not paint its Window colour by itself; without the fill only the text colour
    // would change.
    label->setAutoFillBackground(marked);
    label->setPalette(pal);
}

namespace {

// A label that wraps within the width it is given. Every layout pass asks its height for two widths
// (the panel's width as it would like it and at its least), and Qt lays the whole text out for each
// answer; the answers are kept until the text, the font or the style changes.
class WrappedLabel : public QLabel {
  public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override {
        if (text() != text_) {
            text_ = text();
            forget();
        }
        for (const Kept& k : kept_)
            if (k.width == width)
                return k.height;
        Kept& oldest = kept_[next_];
        next_ = (next_ + 1) % kept_.size();
        oldest = {width, QLabel::heightForWidth(width)};
        return oldest.height;
    }

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            forget();
        QLabel::changeEvent(event);
    }

  private:
    struct Kept {
        int width = -1, height = 0;
    };
    void forget() const { kept_ = {}; }

    mutable std::array<Kept, 2> kept_;
    mutable std::size_t next_ = 0;
    mutable QString text_;
};

} // namespace

PitcherPanel::PitcherPanel(QWidget* parent) : QGroupBox(QStringLiteral("目前投手"), parent) {
    setObjectName(QStringLiteral("PitcherPanel"));
    auto value = [this](const char* name) {
        auto* l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("100.0%")) + 2);
        return l;
    };
    Label_name = new QLabel(this);
    Label_name->setObjectName(QStringLiteral("Label_name"));
    Label_hand = new QLabel(this);
    Label_hand->setObjectName(QStringLiteral("Label_hand"));
    Label_rest = new QLabel(this);
    Label_rest->setObjectName(QStringLiteral("Label_rest"));
    Label_rest->setStyleSheet(QStringLiteral("color: #c00000;"));
    // Beside his name; it never widens the panel.
    Label_rest->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label_rest->hide();
    Label_pitches = value("Label_pitches");
    Label_strikes = value("Label_strikes");
    Label_balls = value("Label_balls");
    Label_strike_rate = value("Label_strike_rate");
    Label_first_pitch = value("Label_first_pitch");
    Label_batters = value("Label_batters");
    Label_whiffs = value("Label_whiffs");
    Label_hits = value("Label_hits");
    Label_vs_left = value("Label_vs_left");
    Label_vs_right = value("Label_vs_right");
    Label_line = new WrappedLabel(this);
    Label_line->setObjectName(QStringLiteral("Label_line"));
    Label_line->setAccessibleName(QStringLiteral("投手成績"));
    // A smaller face and the panel's width, wrapping within it: the main window stays inside a
    // 768-pixel screen at 125%.
    Label_line->setFont(ming_font(12));
    Label_line->setWordWrap(true);
    Label_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    Label_speed = new QLabel(this);
    Label_speed->setObjectName(QStringLiteral("Label_speed"));
    Label_speed->setFont(ming_font(12));
    Label_speed_drop = new QLabel(this);
    Label_speed_drop->setObjectName(QStringLiteral("Label_speed_drop"));
    Label_speed_drop->setMargin(2);
    mark_limit(Label_speed_drop, LimitState::warning);
    Label_speed_drop->hide();
    ComboBox_side = make_side_filter(this, "ComboBox_side");
    Button_zone_filter = new ZoneFilterButton(this);
    const auto show_map = [this] { show_zone(Map_zone, shown_, zone_filter()); };
    connect(ComboBox_side, &QComboBox::currentIndexChanged, this, show_map);
    connect(Button_zone_filter, &ZoneFilterButton::changed, this, show_map);
    Map_zone = new ZoneMap(this);
    Map_zone->setObjectName(QStringLiteral("Map_zone"));
    connect(Map_zone, &ZoneMap::locationClicked, this, &PitcherPanel::locationClicked);
    Label_pitches->setMargin(2);

    auto* who = new QHBoxLayout;
    who->addWidget(Label_name);    // takes the room left while no warning shows
    who->addWidget(Label_rest, 1); // else the warning does
    who->addWidget(Label_speed_drop);
    who->addWidget(Label_hand);
    // Two figures a row: caption, value.
    auto* figures = new QGridLayout;
    const std::pair<const char*, QLabel*> rows[] = {
        {"投球數", Label_pitches},     {"好球", Label_strikes},         {"壞球", Label_balls},
        {"好球率", Label_strike_rate}, {"首球好球", Label_first_pitch}, {"面對打者", Label_batters},
        {"揮空", Label_whiffs},        {"被安打", Label_hits}};
    for (int i = 0; i < 8; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(rows[i].first), this);
        rows[i].second->setAccessibleName(caption->text());
        figures->addWidget(caption, i / 2, (i % 2) * 2);
        figures->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
    figures->setVerticalSpacing(2); // room for his line below
    figures->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("首球好球")) + 4);
    // The splits by the batter's side, a row each: caption, pitches and strike rate.
    const std::pair<const char*, QLabel*> splits[] = {{"對左打", Label_vs_left}, {"對右打", Label_vs_right}};
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(splits[i].first), this);
        splits[i].second->setAccessibleName(caption->text());
        figures->addWidget(caption, 4 + i, 0);
        figures->addWidget(splits[i].second, 4 + i, 1, 1, 3);
    }
    auto* all = new QVBoxLayout(this);
    all->setSpacing(2);
    all->addLayout(who);
    all->addLayout(figures);
    all->addWidget(Label_line);
    // His speeds share the row of the map's filter: the main window fits 768 pixels at 125%.
    auto* speed = new QHBoxLayout;
    speed->addWidget(Label_speed, 1);
    speed->addWidget(ComboBox_side);
    speed->addWidget(Button_zone_filter);
    all->addLayout(speed);
    all->addWidget(Map_zone, 0, Qt::AlignHCenter);
    all->addStretch();
}

void PitcherPanel::show_figures(const PitcherFigures& f, LimitState state) {
    Label_name->setText(qs(f.name));
    Label_hand->setText(qs(pitch::RadioGroup_st.label(f.hand)));
    Label_pitches->setText(QString::number(f.pitches));
    Label_strikes->setText(QString::number(f.strikes));
    Label_balls->setText(QString::number(f.balls));
    show_figure_labels({Label_strike_rate, Label_first_pitch, Label_batters, Label_whiffs, Label_hits,
                        Label_vs_left, Label_vs_right},
                       f);
    // Drawn with the filters as they are set now, so new figures do not reset the scorer's choice.
    show_zone(Map_zone, f, zone_filter());
    // show_map draws from this when a filter changes; without it the map would go back to older
    // figures.
    shown_ = f;

    // Only the pitch count carries the limit's colours. It is marked on every call, so the colour
    // also clears when a pitcher under the limit is shown.
    mark_limit(Label_pitches, state);
}

ZoneFilter PitcherPanel::zone_filter() const {
    // Joins the two controls: the side chosen in the combo box is handed to the button, which
    // returns the complete filter.
    return Button_zone_filter->filter(side_filter_of(ComboBox_side));
}

void PitcherPanel::show_line(const PitcherLine& line) {
    Label_line->setText(qs(line_text(line)));
}

void PitcherPanel::show_speed(const SpeedFigures& f, SpeedUnit unit) {
    Label_speed->setText(qs(speed_text(f, unit)));
    // The tooltip names the pitch type that the speeds belong to.
    Label_speed->setToolTip(qs(RadioGroup_ball.label(f.type)));
    const std::string drop = drop_text(f, unit);
    Label_speed_drop->setText(qs(drop));
    // An empty text means there is no drop to report, and hiding the label then keeps an empty
    // amber patch out of the row.
    Label_speed_drop->setVisible(!drop.empty());
}

void PitcherPanel::show_rest(const QString& warning) {
    Label_rest->setText(warning);
    // Hiding the label on an empty warning gives its room back to the name beside it.
    Label_rest->setVisible(!warning.isEmpty());
}

} // namespace pitch
