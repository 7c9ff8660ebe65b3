// SPDX-License-Identifier: GPL-3.0-or-later
// The field drawn to scale: home plate, the bases, the infield arc, the foul lines, the fence and the
// nine fielders' usual places. The spray chart marks on it where the balls put in play went; the small
// field of the main window takes a click as the spot where the ball went.
#pragma once

#include "reports/spray.h"

#include <QPalette>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <vector>

class QPainter;

namespace pitch {

// Feet on the field against pixels in `area`: the field keeps its shape, centred in the area.
class FieldLayout {
  public:
    explicit FieldLayout(const QRectF& area);

    QPointF to_pixels(double x, double y) const;
    // The spot in whole feet under a point.
    FieldSpot to_feet(QPointF p) const;
    double scale() const { return scale_; } // pixels per foot

  private:
    QPointF origin_; // home plate
    double scale_;
};

// Draws the field into `area` with the painter's font; the painter is left as it was.
void paint_field(QPainter& painter, const QRectF& area, const QPalette& palette);

// Draws the field and the marks in `area`, with a legend of outcomes and trajectories under the field.
// The marks are drawn where place_marks put them; a mark not in play is skipped.
void paint_spray_chart(QPainter& painter, const QRectF& area, const std::vector<SprayMark>& marks,
                       const QPalette& palette);

class SprayChart : public QWidget {
    Q_OBJECT
  public:
    explicit SprayChart(QWidget* parent = nullptr);

    // Places the marks (see place_marks) and shows them.
    void set_marks(std::vector<SprayMark> marks);
    const std::vector<SprayMark>& marks() const { return marks_; }

    QSize sizeHint() const override { return {480, 480}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::vector<SprayMark> marks_;
};

// The small field beside the direction choice: a click marks where the ball went. It never takes the
// keyboard from the entry.
class FieldSpotBox : public QWidget {
    Q_OBJECT
  public:
    explicit FieldSpotBox(QWidget* parent = nullptr);

    void set_spot(FieldSpot spot);
    FieldSpot spot() const { return spot_; }
    // Where a spot is drawn at the present size.
    QPointF pixel_of(FieldSpot spot) const;

    QSize sizeHint() const override { return {116, 96}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    void spotClicked(FieldSpot spot);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    FieldSpot spot_;
};

} // namespace pitch
