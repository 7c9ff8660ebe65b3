// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/spray_chart.h"

#include "log/codes.h"
#include "ui/ui_kit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace pitch {
namespace {

// The part of the field drawn, in feet: foul ground beside the lines and behind the plate included.
constexpr double kLeftFeet = -290, kRightFeet = 290, kBackFeet = -60, kDeepFeet = 420;
constexpr double kBase = 90;          // feet between bases
constexpr double kMound = 60.5;       // feet from home plate to the rubber
// It must stay larger than kMound. Home plate then lies inside the circle, so a ray from the plate
// crosses it once going forward and the square root in paint_field is taken of a positive number.
constexpr double kInfieldRadius = 95; // the grass line, round the rubber

const QColor kGrass(0xcf, 0xe8, 0xc4), kDirt(0xe8, 0xd3, 0xa9), kChalk(Qt::white);

// Outcome colours (hit, out, error) and trajectory shapes (fly, line, ground, bunt), in code order.
const QColor kOutcomeColours[] = {QColor(0xd6, 0x27, 0x28), QColor(0x1f, 0x5f, 0xb4),
                                  QColor(0xf0, 0x8a, 0x00)};
enum class Shape { circle, triangle, square, diamond };
// draw_mark looks a shape up by trajectory - 2, so the first entry belongs to code 2 and the last
// to code 5. The legend relies on the same order.
constexpr Shape kTrajectoryShapes[] = {Shape::circle, Shape::triangle, Shape::square, Shape::diamond};

// The nine fielders' usual places, by their position numbers, in feet.
struct Fielder {
    int number;
    double x, y;
};
// x grows towards first base and y towards centre field, with home plate at 0, 0; the -16 puts
// number 2 behind the plate.
constexpr Fielder kFielders[] = {{1, 0, kMound}, {2, 0, -16},    {3, 70, 95}, {4, 45, 145}, {5, -70, 95},
                                 {6, -45, 145},  {7, -150, 245}, {8, 0, 310}, {9, 150, 245}};

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// The angle is measured from the line through home and second base, positive towards first base.
// That is why the sine gives x and the cosine y: 100 feet at 45 degrees is about (70.7, 70.7).
QPointF polar(const FieldLayout& f, double feet, double degrees) {
    return f.to_pixels(feet * std::sin(radians(degrees)), feet * std::cos(radians(degrees)));
}

// Uses the pen and brush the caller has set. The square's half side is 0.85 r, which gives it an
// area of 2.89 r², near the circle's 3.14 r².
void draw_shape(QPainter& p, Shape shape, QPointF at, double r) {
    switch (shape) {
    case Shape::circle:
        p.drawEllipse(at, r, r);
        return;
    case Shape::triangle:
        p.drawPolygon(QPolygonF{{at + QPointF(0, -r), at + QPointF(r, r * 0.8), at + QPointF(-r, r * 0.8)}});
        return;
    case Shape::square:
        p.drawRect(QRectF(at - QPointF(r * 0.85, r * 0.85), QSizeF(r * 1.7, r * 1.7)));
        return;
    case Shape::diamond:
        p.drawPolygon(
            QPolygonF{{at + QPointF(0, -r), at + QPointF(r, 0), at + QPointF(0, r), at + QPointF(-r, 0)}});
        return;
    }
}

// Neither lookup checks its index: the outcome must be 1 to 3 and the trajectory 2 to 5.
// paint_spray_chart calls this only for marks that are in play.
void draw_mark(QPainter& p, const FieldLayout& f, const SprayMark& m, double r) {
    const QColor colour = kOutcomeColours[static_cast<int>(m.outcome) - 1];
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    draw_shape(p, kTrajectoryShapes[m.trajectory - 2], f.to_pixels(m.x, m.y), r);
}

} // namespace

FieldLayout::FieldLayout(const QRectF& area) {
    const double w = kRightFeet - kLeftFeet, h = kDeepFeet - kBackFeet;
    // The smaller ratio lets the whole 580 by 480 feet fit, and the other direction gets equal
    // margins. An area of 116 by 96 pixels gives 0.2 pixels per foot and puts home plate at (58,
    // 84).
    scale_ = std::min(area.width() / w, area.height() / h);
    const QPointF corner = area.center() - QPointF(w * scale_ / 2, h * scale_ / 2);
    origin_ = corner + QPointF(-kLeftFeet * scale_, kDeepFeet * scale_);
}

QPointF FieldLayout::to_pixels(double x, double y) const {
    // Pixel y grows downwards while field y grows away from the plate, hence the minus sign here
    // and in to_feet.
    return origin_ + QPointF(x * scale_, -y * scale_);
}

FieldSpot FieldLayout::to_feet(QPointF p) const {
    // The inverse of to_pixels, rounded to whole feet. With 0.2 pixels per foot and home at (58,
    // 84), a click at (78, 44) gives (100, 200); one pixel is then five feet, so a spot is no
    // finer than the drawing.
    const QPointF d = (p - origin_) / scale_;
    return {static_cast<std::int32_t>(std::lround(d.x())), static_cast<std::int32_t>(std::lround(-d.y())),
            true};
}

// Painted from back to front: fair ground, dirt, infield grass, lines, then bases. Each layer
// covers part of the one before, so the order matters.
void paint_field(QPainter& p, const QRectF& area, const QPalette& palette) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const FieldLayout f(area);
    // The fair ground to the fence.
    QPainterPath fair;
    fair.moveTo(f.to_pixels(0, 0));
    for (int d = -45; d <= 45; ++d)
        fair.lineTo(polar(f, fence_feet(d), d));
    fair.closeSubpath();
    p.setPen(QPen(palette.color(QPalette::WindowText), 2));
    p.setBrush(kGrass);
    p.drawPath(fair);
    // The infield: dirt to the grass line, grass inside the diamond.
    QPainterPath dirt;
    dirt.moveTo(f.to_pixels(0, 0));
    for (int d = -45; d <= 45; ++d) {
        // Where the circle round the rubber crosses the ray from home plate at angle d.
        const double c = std::cos(radians(d));
        // The distance r along the ray solves r² - 2·kMound·c·r + kMound² = kInfieldRadius², and
        // the plus sign picks the crossing in front of the plate. Straight ahead r is 60.5 + 95 =
        // 155.5 feet; along a foul line it is about 127.6.
        const double r =
            kMound * c + std::sqrt(kInfieldRadius * kInfieldRadius - kMound * kMound * (1 - c * c));
        dirt.lineTo(polar(f, r, d));
    }
    dirt.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kDirt);
    p.drawPath(dirt);
    // First and third base lie at 45 degrees, so each coordinate is 90 / √2, about 63.6 feet, and
    // second base is twice that, about 127.3, straight ahead.
    const double diagonal = kBase / std::numbers::sqrt2;
    const QPointF home = f.to_pixels(0, 0), first = f.to_pixels(diagonal, diagonal),
                  second = f.to_pixels(0, 2 * diagonal), third = f.to_pixels(-diagonal, diagonal);
    p.setBrush(kGrass);
    p.drawPolygon(QPolygonF{{home, first, second, third}});
    // The foul lines, the bases and the rubber.
    p.setPen(QPen(kChalk, std::max(1.0, f.scale() * 2)));
    p.drawLine(home, polar(f, fence_feet(-45), -45));
    p.drawLine(home, polar(f, fence_feet(45), 45));
    // Five feet across, but at least three pixels, so that the bases can still be seen on a small
    // field: at 0.2 pixels per foot they would otherwise be one pixel wide.
    const double base = std::max(3.0, 5 * f.scale());
    p.setPen(QPen(palette.color(QPalette::WindowText), 1));
    p.setBrush(kChalk);
    for (QPointF b : {first, second, third})
        p.drawRect(QRectF(b - QPointF(base / 2, base / 2), QSizeF(base, base)));
    p.drawPolygon(QPolygonF{{home + QPointF(-base / 2, 0), home + QPointF(base / 2, 0),
                             home + QPointF(base / 2, base / 2), home + QPointF(0, base),
                             home + QPointF(-base / 2, base / 2)}});
    p.drawEllipse(f.to_pixels(0, kMound), base / 2, base / 2);
    p.restore();
}

void paint_spray_chart(QPainter& p, const QRectF& area, const std::vector<SprayMark>& marks,
                       const QPalette& palette) {
    p.save();
    // Measured before the font is made small for the fielders' numbers, because the legend is
    // written in the caller's font.
    const QFontMetricsF metrics(p.font());
    const double line = metrics.height() + 4, legend = 2 * line;
    // The legend takes two text lines from the bottom. An area lower than that leaves a field of
    // height zero, not a negative one.
    const QRectF field(area.left(), area.top(), area.width(), std::max(0.0, area.height() - legend));
    paint_field(p, field, palette);
    // Must be built from the same rectangle that paint_field was given; otherwise fielders and
    // marks would not line up with the drawn field.
    const FieldLayout f(field);
    // paint_field restores the painter on its way out, so its antialiasing is gone and has to be
    // asked for again.
    p.setRenderHint(QPainter::Antialiasing);
    // The fielders, faint, so the marks stand out over them.
    QFont small = p.font();
    small.setPixelSize(std::max(9, static_cast<int>(f.scale() * 16)));
    p.setFont(small);
    const double seat = std::max(6.0, 10 * f.scale());
    for (const Fielder& fielder : kFielders) {
        const QPointF at = f.to_pixels(fielder.x, fielder.y);
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(at, seat, seat);
        p.drawText(QRectF(at - QPointF(seat, seat), QSizeF(2 * seat, 2 * seat)), Qt::AlignCenter,
                   QString::number(fielder.number));
    }
    const double r = std::max(3.5, 6 * f.scale());
    std::array<int, 3> counts{};
    // Marks are drawn in list order, so a later one covers an earlier one at the same place. The
    // counts take in just the marks drawn, which keeps the legend in step with the picture.
    for (const SprayMark& m : marks)
        if (m.in_play()) {
            draw_mark(p, f, m, r);
            ++counts[static_cast<std::size_t>(static_cast<int>(m.outcome) - 1)];
        }
    // The legend: the colours with how many balls each, then the shapes.
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double key = metrics.height() * 0.35;
    // x is the centre of a key. After each text it moves on so that key + 12 pixels stay free
    // before the edge of the next key. The text pen is set after draw because draw sets a pen of
    // its own.
    const auto legend_row = [&](double y, int n, const auto& draw, const auto& text) {
        double x = area.left() + key + 4;
        for (int i = 0; i < n; ++i) {
            draw(i, QPointF(x, y + line / 2));
            const QString t = text(i);
            p.setPen(palette.color(QPalette::WindowText));
            p.drawText(QRectF(x + key + 4, y, metrics.horizontalAdvance(t) + 2, line), Qt::AlignVCenter, t);
            x += key + 4 + metrics.horizontalAdvance(t) + 2 * key + 12;
        }
    };
    const double y0 = field.bottom();
    legend_row(
        y0, 3,
        [&](int i, QPointF at) {
            p.setPen(QPen(kOutcomeColours[i].darker(140), 1));
            p.setBrush(kOutcomeColours[i]);
            p.drawEllipse(at, key, key);
        },
        [&](int i) {
            return qs(spray_outcome_labels[static_cast<std::size_t>(i)]) +
                   QStringLiteral(" %1").arg(counts[static_cast<std::size_t>(i)]);
        });
    // Shape i stands for trajectory code i + 2, and its label is at i + 1 in the table. The shapes
    // are hollow because colour tells the outcome, not the trajectory.
    legend_row(
        y0 + line, 4,
        [&](int i, QPointF at) {
            p.setPen(QPen(palette.color(QPalette::WindowText), 1));
            p.setBrush(Qt::NoBrush);
            draw_shape(p, kTrajectoryShapes[i], at, key);
        },
        [](int i) { return qs(labels::bf[static_cast<std::size_t>(i + 1)]); });
    p.restore();
}

SprayChart::SprayChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SprayChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SprayChart::set_marks(std::vector<SprayMark> marks) {
    // Must come before the move, which hands the placed marks to the widget and leaves the
    // parameter without them.
    place_marks(marks);
    marks_ = std::move(marks);
    update();
}

void SprayChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_spray_chart(p, QRectF(rect()), marks_, palette());
}

FieldSpotBox::FieldSpotBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Field_spot"));
    setAccessibleName(QStringLiteral("擊球落點"));
    setToolTip(QStringLiteral("點一下球落地或被接到的地方"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Emits no signal, so setting a spot from code is not taken for a click. A spot whose set flag is
// false removes the dot.
void FieldSpotBox::set_spot(FieldSpot spot) {
    spot_ = spot;
    update();
}

QPointF FieldSpotBox::pixel_of(FieldSpot spot) const {
    // The layout is worked out anew from the present rectangle here, in painting and in clicks, so
    // the three agree after a resize.
    return FieldLayout(QRectF(rect())).to_pixels(spot.x, spot.y);
}

void FieldSpotBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_field(p, QRectF(rect()), palette());
    if (!spot_.set)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // The first outcome colour serves as the marker for any spot; it does not say that the ball
    // was a hit.
    p.setBrush(kOutcomeColours[0]);
    p.drawEllipse(pixel_of(spot_), 4, 4);
}

void FieldSpotBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // The drawing reaches a little past the fence, well inside what a pitch line may hold.
    const FieldSpot spot = FieldLayout(QRectF(rect())).to_feet(e->position());
    // Stored before the signal goes out, so a slot that reads spot() already gets the new one.
    set_spot(spot);
    emit spotClicked(spot);
}

} // namespace pitch
