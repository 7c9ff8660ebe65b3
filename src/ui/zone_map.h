// SPDX-License-Identifier: GPL-3.0-or-later
// A 3×3 picture of where a pitcher's pitches crossed the plate: columns inside, middle, outside; rows
// high, medium, low. Each cell is shaded by its share of his pitches and shows its count.
#pragma once

#include "reports/pitcher_figures.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QToolButton>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

class QActionGroup;
class QPainter;

namespace pitch {

// Where each part of a zone map stands in `area`, for captions measured by `metrics`. Lanes run 0
// inside, 1 middle, 2 outside; heights 0 low, 1 medium, 2 high, as in the location code
// 3 × lane + height + 1. As the catcher sees it, inside is on the left for a right-handed batter; a
// `mirrored` map, for left-handed batters, has it on the right, as the location keys do.
class ZoneLayout {
  public:
    ZoneLayout(const QRect& area, const QFontMetrics& metrics, bool mirrored = false);

    QRect cell_rect(std::int32_t pos) const;
    QRect lane_caption_rect(int lane) const;
    QRect height_caption_rect(int height) const;
    // The location code of the cell under a point, 0 outside the cells.
    std::int32_t pos_at(QPoint p) const;

    // The room the captions take beside and above the cells.
    static int side_width(const QFontMetrics& metrics);
    static int top_height(const QFontMetrics& metrics);

  private:
    QRect area_;
    int side_, top_;
    bool mirrored_;
};

// Draws a zone map into `area` with the painter's font: captions in the palette's text colour, each cell
// shaded by its share of the busiest cell and showing its count. The widget and the printed summary
// both draw through this; the painter is left as it was.
// With `of`, a cell is shaded instead by its count's share of `of` in that cell, from white to red.
void paint_zone_map(QPainter& painter, const QRect& area, const std::array<int, 9>& counts,
                    const QPalette& palette, bool mirrored = false, const std::array<int, 9>* of = nullptr);

class ZoneMap : public QWidget {
    Q_OBJECT
  public:
    explicit ZoneMap(QWidget* parent = nullptr);

    // Pitches by location code - 1.
    void set_counts(const std::array<int, 9>& counts);
    // Shaded by each count's share of these (see paint_zone_map); nothing: by the busiest cell.
    void set_shares(const std::optional<std::array<int, 9>>& of);
    // Drawn for left-handed batters: inside on the right (see ZoneLayout).
    void set_mirrored(bool mirrored);
    bool mirrored() const { return mirrored_; }
    int count(std::int32_t pos) const { return counts_[static_cast<std::size_t>(pos - 1)]; }

    // Where each part is drawn at the present size (see ZoneLayout).
    QRect cell_rect(std::int32_t pos) const { return layout().cell_rect(pos); }
    QRect lane_caption_rect(int lane) const { return layout().lane_caption_rect(lane); }
    QRect height_caption_rect(int height) const { return layout().height_caption_rect(height); }
    static QString lane_caption(int lane);
    static QString height_caption(int height);
    // The location code of the cell under a point, 0 outside the cells.
    std::int32_t pos_at(QPoint p) const { return layout().pos_at(p); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    void locationClicked(std::int32_t pos);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    ZoneLayout layout() const { return ZoneLayout(rect(), fontMetrics(), mirrored_); }

    std::array<int, 9> counts_{};
    std::optional<std::array<int, 9>> of_;
    bool mirrored_ = false;
};

// The labels of the figures that every view of a pitcher shows alike, filled from his figures.
struct FigureLabels {
    QLabel *strike_rate, *first_pitch, *batters, *whiffs, *hits, *vs_left, *vs_right;
};
void show_figure_labels(const FigureLabels& labels, const PitcherFigures& f);

// The choice of batters a zone map counts, 全部 / 對左打 / 對右打. A click changes it; it never takes
// the keyboard, so pitch keys keep working after it.
QComboBox* make_side_filter(QWidget* parent, const char* name);
SideFilter side_filter_of(const QComboBox* box);
// Shows on `map` the counts of `f` for the batters `side` keeps, drawn as the catcher sees left-handed
// batters when it keeps only those.
void show_zone(ZoneMap* map, const PitcherFigures& f, SideFilter side);

// The choices of a zone map beyond the side: pitch type, count situation and what the pitch did. Like
// the side's box, they never take the keyboard.
struct ZoneFilterBoxes {
    QComboBox* side = nullptr;
    QComboBox* type = nullptr;
    QComboBox* count = nullptr;
    QComboBox* result = nullptr;

    ZoneFilter filter() const;
    std::array<QComboBox*, 4> all() const { return {side, type, count, result}; }
};
ZoneFilterBoxes make_zone_filters(QWidget* parent);

// The same choices but the side in one small button's menu (篩選), where three boxes leave no room: the
// main window's panel. It never takes the keyboard.
class ZoneFilterButton : public QToolButton {
    Q_OBJECT
  public:
    explicit ZoneFilterButton(QWidget* parent = nullptr);

    // The choices made, with the side given.
    ZoneFilter filter(SideFilter side) const;
    // Chooses item `item` of menu `which` (0 type, 1 count, 2 result), as a click on it does.
    void choose(int which, int item);

  signals:
    void changed();

  private:
    std::array<QActionGroup*, 3> groups_{};
};
// Shows on `map` the pitches of `f` the filter keeps; shaded by their share where a result is chosen.
void show_zone(ZoneMap* map, const PitcherFigures& f, const ZoneFilter& filter);
// "對左打，滑球，球數落後，揮棒落空": the choices made, for a heading; the side alone when no other is.
QString zone_filter_text(const ZoneFilter& filter);

} // namespace pitch
