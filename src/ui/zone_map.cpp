// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/zone_map.h"

#include "reports/count_situation.h"
#include "ui/ui_kit.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace pitch {
namespace {

// The cell size only sets the size the widget asks for. Painting and hit testing divide whatever
// area they are given, so the same map scales when drawn into another rectangle.
constexpr int kCellWidth = 60, kCellHeight = 40, kGap = 4;
const QColor kHeat(0xd0, 0x20, 0x20); // a cell all of whose pitches did what was chosen

// Black or white, whichever reads better on `fill` (relative luminance, sRGB weights).
QColor text_on(const QColor& fill) {
    // Weighs the channels by how bright they look. Full kHeat comes to about 0.27 and gets white
    // text, while a half mix of it with white comes to about 0.64 and gets black.
    const double lum = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
    return lum > 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

// Mixes channel by channel: t = 0 gives `from`, t = 1 gives `to`. t has to stay within 0 to 1, or
// a channel may leave the range of a colour.
QColor blend(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * t),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * t),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * t));
}

// Which way the map is drawn, as its tooltip says.
QString drawn_as(bool mirrored) {
    return mirrored ? QStringLiteral("由捕手看過去，左打者：左邊外角、右邊內角")
                    : QStringLiteral("由捕手看過去，右打者：左邊內角、右邊外角");
}

} // namespace

ZoneMap::ZoneMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ZoneMap"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // set_mirrored changes the tooltip only when the direction changes, so the starting one is set
    // here.
    setToolTip(drawn_as(false));
}

// Lanes count from the batter's inside to the outside, not from left to right, so a caption keeps
// its lane when the map is mirrored. The index must be 0 to 2.
QString ZoneMap::lane_caption(int lane) {
    static const QString captions[] = {QStringLiteral("內角"), QStringLiteral("中間"),
                                       QStringLiteral("外角")};
    return captions[lane];
}

QString ZoneMap::height_caption(int height) {
    static const QString captions[] = {QStringLiteral("低"), QStringLiteral("中等高度"),
                                       QStringLiteral("高")};
    return captions[height];
}

ZoneLayout::ZoneLayout(const QRect& area, const QFontMetrics& metrics, bool mirrored)
    : area_(area), side_(side_width(metrics)), top_(top_height(metrics)), mirrored_(mirrored) {}

// Takes the widest height caption, so the cells start at the same x for every row. The added gap
// is taken off again in height_caption_rect, which keeps the right-aligned text clear of the
// cells.
int ZoneLayout::side_width(const QFontMetrics& metrics) {
    int w = 0;
    for (int h = 0; h < 3; ++h)
        w = std::max(w, metrics.horizontalAdvance(ZoneMap::height_caption(h)));
    return w + kGap;
}

int ZoneLayout::top_height(const QFontMetrics& metrics) {
    return metrics.height() + kGap;
}

QRect ZoneLayout::cell_rect(std::int32_t pos) const {
    // Locations run up each lane before moving to the next: 1 to 3 are the inside lane from low to
    // high, 7 to 9 the outside. Location 6 gives (6 - 1) / 3 = lane 1 and (6 - 1) % 3 = height 2,
    // the top middle cell. Mirroring swaps lanes 0 and 2 and leaves the heights alone.
    const int lane = mirrored_ ? 2 - (pos - 1) / 3 : (pos - 1) / 3, height = (pos - 1) % 3;
    // One pixel is held back each way because drawRect paints its right and bottom edges just
    // outside the rectangle. At the width of sizeHint this leaves 180 / 3 = 60 for each cell. In
    // other sizes the remainder of the division stays unused at the right and bottom.
    const int cw = (area_.width() - side_ - 1) / 3, ch = (area_.height() - top_ - 1) / 3;
    return {area_.left() + side_ + lane * cw, area_.top() + top_ + (2 - height) * ch, cw, ch}; // high on top
}

QRect ZoneLayout::lane_caption_rect(int lane) const {
    // Location 3 * lane + 1 is the lowest cell of the lane. Going through cell_rect makes the
    // caption follow its lane when mirrored.
    const QRect cell = cell_rect(3 * lane + 1);
    return {cell.left(), area_.top(), cell.width(), top_};
}

QRect ZoneLayout::height_caption_rect(int height) const {
    // Any lane would do, since only the top and height of the cell are used, and mirroring changes
    // neither.
    const QRect cell = cell_rect(height + 1);
    return {area_.left(), cell.top(), side_ - kGap, cell.height()};
}

// Returns 0 for a point on the captions or in the leftover pixels, which works as "none" because
// locations start at 1.
std::int32_t ZoneLayout::pos_at(QPoint p) const {
    for (std::int32_t pos = 1; pos <= 9; ++pos)
        if (cell_rect(pos).contains(p))
            return pos;
    return 0;
}

QSize ZoneMap::sizeHint() const {
    // The extra pixel matches the one cell_rect holds back, so the cells come out at exactly the
    // preferred size.
    return {ZoneLayout::side_width(fontMetrics()) + 3 * kCellWidth + 1,
            ZoneLayout::top_height(fontMetrics()) + 3 * kCellHeight + 1};
}

void ZoneMap::set_counts(const std::array<int, 9>& counts) {
    if (counts == counts_)
        return;
    counts_ = counts;
    update();
}

void paint_zone_map(QPainter& painter, const QRect& area, const std::array<int, 9>& counts,
                    const QPalette& pal, bool mirrored, const std::array<int, 9>* of) {
    const ZoneLayout layout(area, painter.fontMetrics(), mirrored);
    painter.save(); // the pen changes below; a page goes on painting after the map
    painter.setPen(pal.color(QPalette::WindowText));
    for (int i = 0; i < 3; ++i) {
        painter.drawText(layout.lane_caption_rect(i), Qt::AlignCenter, ZoneMap::lane_caption(i));
        painter.drawText(layout.height_caption_rect(i), Qt::AlignRight | Qt::AlignVCenter,
                         ZoneMap::height_caption(i));
    }
    // The busiest cell gets the full highlight colour, the others their share of it, so the spread
    // shows whatever the number of pitches.
    const int busiest = *std::max_element(counts.begin(), counts.end());
    // Without `of`, colours run from the palette's base to its highlight and compare cells with
    // each other. With `of`, they run from white to kHeat and show each cell's own share.
    const QColor empty = of ? QColor(Qt::white) : pal.color(QPalette::Base),
                 full = pal.color(QPalette::Highlight);
    for (std::int32_t pos = 1; pos <= 9; ++pos) {
        const QRect cell = layout.cell_rect(pos);
        const int n = counts[static_cast<std::size_t>(pos - 1)];
        const int whole = of ? (*of)[static_cast<std::size_t>(pos - 1)] : busiest;
        // Three pitches in a cell give t = 0.25 when the busiest has 12, or t = 0.75 when `of`
        // holds 4 for that cell. A total of zero keeps the empty colour and avoids dividing by
        // zero. The number printed is the count in both cases.
        const QColor fill = whole > 0 ? blend(empty, of ? kHeat : full, double(n) / whole) : empty;
        painter.fillRect(cell, fill);
        painter.setPen(pal.color(QPalette::Mid));
        painter.drawRect(cell);
        painter.setPen(text_on(fill));
        painter.drawText(cell, Qt::AlignCenter, QString::number(n));
    }
    painter.restore();
}

void ZoneMap::set_mirrored(bool mirrored) {
    if (mirrored == mirrored_)
        return;
    mirrored_ = mirrored;
    setToolTip(drawn_as(mirrored));
    update();
}

void ZoneMap::set_shares(const std::optional<std::array<int, 9>>& of) {
    if (of == of_)
        return;
    of_ = of;
    update();
}

void ZoneMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_zone_map(painter, rect(), counts_, palette(), mirrored_, of_ ? &*of_ : nullptr);
}

void ZoneMap::mousePressEvent(QMouseEvent* e) {
    // Location 0 reads as false, so a press outside the cells emits nothing.
    if (const std::int32_t pos = pos_at(e->position().toPoint()))
        emit locationClicked(pos);
    QWidget::mousePressEvent(e);
}

namespace {

// While its list is open, the keys are the list's: no shortcut of the window fires. Enter chooses the
// item here, where Qt's own list would choose it and then let the window's Enter record a pitch too.
class ListKeys : public QObject {
  public:
    explicit ListKeys(QComboBox* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes
        // the key an ordinary key press for the list.
        if (e->type() != QEvent::ShortcutOverride)
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The view's current row is the highlighted one, not yet the box's choice. With no
            // current row the list closes and the choice stays.
            if (const QModelIndex at = box_->view()->currentIndex(); at.isValid())
                box_->setCurrentIndex(at.row());
            box_->hidePopup();
        }
        e->accept();
        return true;
    }

  private:
    QComboBox* box_;
};

} // namespace

namespace {

// A choice box that never takes the keyboard, with its items.
template <typename Labels>
QComboBox* make_filter_box(QWidget* parent, const char* name, const char* accessible, const Labels& labels) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (std::string_view label : labels)
        box->addItem(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
    box->setFocusPolicy(Qt::NoFocus);
    // The filter sits on the list's view, which gets the keys while the list is open, and belongs
    // to the box, which deletes it.
    box->view()->installEventFilter(new ListKeys(box));
    box->setAccessibleName(QString::fromUtf8(accessible));
    return box;
}

} // namespace

QComboBox* make_side_filter(QWidget* parent, const char* name) {
    return make_filter_box(parent, name, "好球帶分布：打者", side_filter_labels);
}

namespace {

// The items of the type, count and result choices, in that order.
std::array<std::vector<std::string_view>, 3> filter_items() {
    std::array<std::vector<std::string_view>, 3> items;
    items[0].push_back(kAllTypes);
    items[0].insert(items[0].end(), labels::ball.begin(), labels::ball.end());
    items[1].push_back(kAllCounts);
    for (const CountSituation& c : count_situations)
        items[1].push_back(c.title);
    for (const ResultFilter& r : result_filters)
        items[2].push_back(r.label);
    return items;
}

// The filter of the item chosen in each of the three choices.
ZoneFilter filter_of(SideFilter side, int type, int count, int result) {
    // A box with nothing selected reports -1, which is taken as item 0. The count is then shifted
    // past its "all" item: item 0 becomes situation -1, meaning no limit, and item 3 becomes
    // situation 2.
    return {side, std::max(0, type), std::max(0, count) - 1, std::max(0, result)};
}

} // namespace

ZoneFilterBoxes make_zone_filters(QWidget* parent) {
    const auto items = filter_items();
    return {make_side_filter(parent, "ComboBox_side"),
            make_filter_box(parent, "ComboBox_type", "好球帶分布：球種", items[0]),
            make_filter_box(parent, "ComboBox_count", "好球帶分布：球數", items[1]),
            make_filter_box(parent, "ComboBox_result", "好球帶分布：結果", items[2])};
}

ZoneFilterButton::ZoneFilterButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("Button_zone_filter"));
    setText(QStringLiteral("篩選"));
    setAccessibleName(QStringLiteral("好球帶分布：球種、球數、結果"));
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    const auto items = filter_items();
    const char* titles[] = {"球種", "球數", "結果"};
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        QMenu* sub = menu->addMenu(QString::fromUtf8(titles[g]));
        groups_[g] = new QActionGroup(this);
        for (std::size_t i = 0; i < items[g].size(); ++i) {
            QAction* a = sub->addAction(qs(items[g][i]));
            a->setCheckable(true);
            // One item per group is checked from the start, and an exclusive group never loses its
            // checked item, so filter() can use checkedAction() without a null test.
            a->setChecked(i == 0);
            a->setData(static_cast<int>(i));
            groups_[g]->addAction(a);
        }
        connect(groups_[g], &QActionGroup::triggered, this, [this] {
            // The text starts with the side, which this button does not choose, so the part before
            // the first separator is cut off. With all three groups on their first item nothing
            // remains and the tooltip is empty.
            setToolTip(zone_filter_text(filter(SideFilter::all)).section(QStringLiteral("，"), 1));
            emit changed();
        });
    }
    setMenu(menu);
}

ZoneFilter ZoneFilterButton::filter(SideFilter side) const {
    const auto chosen = [this](std::size_t g) { return groups_[g]->checkedAction()->data().toInt(); };
    return filter_of(side, chosen(0), chosen(1), chosen(2));
}

void ZoneFilterButton::choose(int which, int item) {
    // Triggering takes the same path as a click in the menu, so the tooltip is updated and
    // changed() is emitted. `which` is 0 for type, 1 for count and 2 for result; neither index is
    // checked.
    groups_[static_cast<std::size_t>(which)]->actions()[item]->trigger();
}

ZoneFilter ZoneFilterBoxes::filter() const {
    return filter_of(side_filter_of(side), type->currentIndex(), count->currentIndex(),
                     result->currentIndex());
}

void show_zone(ZoneMap* map, const PitcherFigures& f, const ZoneFilter& filter) {
    const ZoneCounts z = zone_counts(f, filter);
    map->set_counts(z.counts);
    // Shares are used only when a result is chosen. Otherwise they are cleared, and the map goes
    // back to comparing each cell with the busiest.
    map->set_shares(filter.result > 0 ? std::optional(z.of) : std::nullopt);
    map->set_mirrored(filter.side == SideFilter::left);
}

// The side is always named, the other parts only when they narrow the filter. The offsets differ:
// ball 1 is the first entry of its table, situation 0 is the first of its own, and result indexes
// its table directly.
QString zone_filter_text(const ZoneFilter& filter) {
    QString text = qs(side_filter_labels[static_cast<std::size_t>(filter.side)]);
    if (filter.ball > 0)
        text += QStringLiteral("，") + qs(labels::ball[static_cast<std::size_t>(filter.ball - 1)]);
    if (filter.situation >= 0)
        text += QStringLiteral("，") + qs(count_situations[static_cast<std::size_t>(filter.situation)].title);
    if (filter.result > 0)
        text += QStringLiteral("，") + qs(result_filters[static_cast<std::size_t>(filter.result)].label);
    return text;
}

SideFilter side_filter_of(const QComboBox* box) {
    // The box's items must stand in the order of the SideFilter values, since the index is cast
    // straight to one.
    return static_cast<SideFilter>(std::max(0, box->currentIndex()));
}

// Sets counts and direction only; the map's shares stay as they are.
void show_zone(ZoneMap* map, const PitcherFigures& f, SideFilter side) {
    map->set_counts(zone_counts(f, side));
    map->set_mirrored(side == SideFilter::left);
}

// Every label pointer must be set, as none is tested before use.
void show_figure_labels(const FigureLabels& l, const PitcherFigures& f) {
    l.strike_rate->setText(qs(strike_rate_text(f.strikes, f.pitches)));
    l.first_pitch->setText(qs(first_pitch_text(f)));
    l.batters->setText(QString::number(f.batters));
    l.whiffs->setText(QString::number(f.whiffs));
    l.hits->setText(QString::number(f.hits));
    l.vs_left->setText(qs(split_text(f.vs_left)));
    l.vs_right->setText(qs(split_text(f.vs_right)));
}

} // namespace pitch
