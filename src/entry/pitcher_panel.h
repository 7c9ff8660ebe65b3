// SPDX-License-Identifier: GPL-3.0-or-later
// The pitcher on the mound at a glance, on the main window: name and hand, his figures, and where his
// pitches went.
#pragma once

#include "reports/pitcher_figures.h"
#include "reports/pitcher_line.h"
#include "reports/pitcher_speed.h"
#include "ui/zone_map.h"

#include <QGroupBox>
#include <QLabel>

namespace pitch {

class PitcherPanel : public QGroupBox {
    Q_OBJECT
  public:
    explicit PitcherPanel(QWidget* parent = nullptr);

    // Shows the figures; the pitch count takes the colour of where it stands against the limit.
    void show_figures(const PitcherFigures& f, LimitState state);
    // His line (innings, batters, strikeouts, walks, ...) under the figures.
    void show_line(const PitcherLine& line);
    // His speeds in the unit chosen, and in amber when his most-thrown type is losing speed.
    void show_speed(const SpeedFigures& f, SpeedUnit unit);
    // Says in red beside his name that he must still rest today ("需休息至 2026-12-18"); an empty text
    // hides it.
    void show_rest(const QString& warning);

  signals:
    // A click on a cell of the zone map: that location, 1-9.
    void locationClicked(std::int32_t pos);

  private:
    // What the map's choices keep.
    ZoneFilter zone_filter() const;
    QLabel* Label_name;
    QLabel* Label_hand;
    QLabel* Label_rest; // he must still rest on the game's date
    QLabel* Label_pitches;
    QLabel* Label_strikes;
    QLabel* Label_balls;
    QLabel* Label_strike_rate;
    QLabel* Label_first_pitch;
    QLabel* Label_batters;
    QLabel* Label_whiffs;
    QLabel* Label_hits;
    QLabel* Label_vs_left;                // his pitches and strike rate against left-handed batters
    QLabel* Label_vs_right;               // and against right-handed ones
    QLabel* Label_line;                   // his line: innings, batters, strikeouts, walks, ...
    QLabel* Label_speed;                  // average and top speed of his most-thrown type
    QLabel* Label_speed_drop;             // "球速下降 4 km/h", in amber; hidden unless he is losing speed
    QComboBox* ComboBox_side;             // which batters the map counts
    ZoneFilterButton* Button_zone_filter; // the map's pitch type, count and result
    ZoneMap* Map_zone;
    PitcherFigures shown_; // what the map shows again when the filter changes
};

// The colours of a pitch count near and at the limit, as a text colour on a background of its own so
// they read on light and dark desktops alike.
struct LimitColours {
    QColor text, background;
};
LimitColours limit_colours(LimitState state);
// Gives a label the colours of a state; normal gives it back the window's own.
void mark_limit(QLabel* label, LimitState state);

} // namespace pitch
