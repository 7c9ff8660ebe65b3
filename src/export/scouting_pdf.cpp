// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/scouting_pdf.h"

#include "entry/batters.h"
#include "export/game_summary.h"
#include "text/text_file.h"
#include "ui/spray_chart.h"
#include "ui/ui_kit.h"
#include "ui/zone_map.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace pitch {
namespace {

QFont print_font(double points, bool bold = false) {
    // The 12 is only a starting size. setPointSizeF replaces it and takes fractions, which the 8.5
    // point text below relies on.
    QFont f = ming_font(12, bold);
    f.setPointSizeF(points);
    return f;
}

// One page, painted from the top down.
class PdfPage {
  public:
    // The cursor starts at the top of `area` and only moves down. Nothing in this class starts a
    // new page or stops at the bottom, so callers ask room() before they paint what might not fit.
    // `mm` is device dots to a millimetre, about 11.8 at 300 dpi.
    PdfPage(QPainter& painter, const QRect& area, double mm)
        : painter_(painter), area_(area), mm_(mm), y_(area.top()) {}

    double mm() const { return mm_; }
    int y() const { return y_; }
    // Takes millimetres, while y() and room() give device dots. The fraction is dropped: 3 mm at
    // 300 dpi is 35.4 dots and moves the cursor 35.
    void down(double mm) { y_ += static_cast<int>(mm * mm_); }
    int room() const { return area_.bottom() - y_; }

    // One line in `font` from `indent` (mm), cut with "…" when it is too long.
    void line(const QString& text, const QFont& font, double indent = 0, int width = 0) {
        painter_.setFont(font);
        const QFontMetrics m = painter_.fontMetrics();
        const int left = area_.left() + static_cast<int>(indent * mm_);
        // A `width` above 0 is in dots, unlike the indent; 0 means as far as the right edge of the
        // area.
        const int w = width > 0 ? width : area_.right() - left;
        painter_.drawText(QRect(left, y_, w, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          m.elidedText(text, Qt::ElideRight, w));
        y_ += m.height();
    }

    // A table of tallies: a heading row, then one row per label; the first column holds the labels.
    void table(const QStringList& headings, const std::vector<std::pair<QString, ResultTally>>& rows) {
        painter_.setFont(print_font(8.5));
        // Measured once in the regular weight and used for the bold heading row too, so all rows
        // have the same height.
        const QFontMetrics m = painter_.fontMetrics();
        const int label_w = static_cast<int>(30 * mm_);
        // What the label column leaves is shared equally: ten headings on a 180 mm page would get
        // 15 mm each. There must be at least one heading, or this divides by zero.
        const int cell_w = (area_.width() - label_w) / static_cast<int>(headings.size());
        const auto row = [&](const QString& label, const QStringList& cells, bool bold) {
            painter_.setFont(print_font(8.5, bold));
            painter_.drawText(QRect(area_.left(), y_, label_w, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              label);
            for (qsizetype c = 0; c < cells.size(); ++c)
                painter_.drawText(
                    QRect(area_.left() + label_w + static_cast<int>(c) * cell_w, y_, cell_w, m.height()),
                    Qt::AlignRight | Qt::AlignVCenter, cells[c]);
            y_ += m.height();
        };
        row(QString(), headings, true);
        painter_.drawLine(area_.left(), y_, area_.right(), y_);
        for (const auto& [label, t] : rows) {
            QStringList cells;
            // Cells follow the order of tally_columns, from which the caller builds the headings
            // too; that keeps each number under its own title.
            for (const TallyColumn& c : tally_columns)
                cells << QString::number(t.*c.value);
            row(label, cells, false);
        }
    }

  private:
    QPainter& painter_;
    QRect area_;
    double mm_;
    int y_;
};

QPalette paper_palette() {
    QPalette pal;
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(0x1f, 0x5f, 0xa8));
    pal.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    return pal;
}

// Paints one batter on one page from the top down; parts near the foot are shortened or left out
// when room runs out. The map and the spray chart are placed from x = 0 and not from the page's
// own left edge, so the page's area must start there and be `width` dots wide.
void paint_batter(QPainter& painter, PdfPage& page, int width, const ScoutingPage& p) {
    const BatterScouting s = scout_batter(p.appearances);
    std::vector<std::string> games;
    // Counts a game each time the id differs from the one before, so appearances of one game must
    // stand together: ids A, A, B give 2 games, but A, B, A would give 3.
    for (const PlateAppearance& pa : p.appearances)
        if (games.empty() || games.back() != pa.game_id)
            games.push_back(pa.game_id);
    page.line(QStringLiteral("對手分析：%1").arg(qs(p.opponent)), print_font(10));
    QString who = qs(batter_label(p.batter));
    if (p.batter.slot > 0)
        who = QStringLiteral("第 %1 棒 ").arg(p.batter.slot) + who;
    page.line(who, print_font(16, true));
    QString span = QStringLiteral("%1 場比賽，%2 打席，%3 球")
                       .arg(games.size())
                       .arg(p.appearances.size())
                       .arg(s.total.pitches);
    // front() and back() need at least one appearance. They give the first and last dates only
    // when the appearances come in date order.
    if (!p.appearances.empty())
        span +=
            QStringLiteral("（%1 至 %2）").arg(qs(p.appearances.front().date), qs(p.appearances.back().date));
    page.line(span, print_font(10));
    page.down(3);

    QStringList headings;
    for (const TallyColumn& c : tally_columns)
        headings << qs(c.title);
    std::vector<std::pair<QString, ResultTally>> by_type;
    // Types he never saw get no row. The index is kept from the full array, since it also picks
    // the label. The total is added after the loop, so the table has a row even when no type does.
    for (std::size_t t = 0; t < s.by_type.size(); ++t)
        if (s.by_type[t].pitches > 0)
            by_type.emplace_back(qs(labels::ball[t]), s.by_type[t]);
    by_type.emplace_back(QStringLiteral("合計"), s.total);
    page.line(QStringLiteral("依球種"), print_font(11, true));
    page.table(headings, by_type);
    page.down(3);
    std::vector<std::pair<QString, ResultTally>> by_situation;
    // Unlike the types, a situation with no pitches keeps its row, so this table has the same rows
    // for every batter.
    for (std::size_t k = 0; k < s.by_situation.size(); ++k)
        by_situation.emplace_back(qs(count_situations[k].title), s.by_situation[k]);
    page.line(QStringLiteral("依球數狀況"), print_font(11, true));
    page.table(headings, by_situation);
    page.down(3);

    // The zone map of the pitches he saw beside his balls in play.
    const int top = page.y();
    // `top` was taken before this line moved the cursor, so the heading of the right-hand list
    // stands level with this one.
    page.line(QStringLiteral("他看到的球（全部）"), print_font(11, true));
    const int map_w = static_cast<int>(62 * page.mm()), map_h = static_cast<int>(38 * page.mm());
    // line() leaves its heading font on the shared painter, so the small size is set again before
    // the map is painted.
    painter.setFont(print_font(8));
    paint_zone_map(painter, QRect(0, page.y(), map_w, map_h), s.seen.locations, paper_palette());
    const int after_map = page.y() + map_h;
    const int right = static_cast<int>(70 * page.mm());
    // A second cursor over the right-hand part, from 70 mm, which leaves 8 mm clear beside the 62
    // mm map. Its lines are cut at its own edges and do not move `page`, which still stands at the
    // top of the map.
    PdfPage in_play(painter, QRect(right, top, width - right, after_map - top), page.mm());
    in_play.line(QStringLiteral("擊出的球（%1）").arg(s.in_play.size()), print_font(11, true));
    for (const BallInPlay& b : s.in_play) {
        // The list ends where the map does, to keep clear of what follows below. The heading has
        // already given the full number of balls in play.
        if (in_play.room() < static_cast<int>(5 * page.mm()))
            break;
        QString text = qs(RadioGroup_bp.label(b.direction)) + u' ' + qs(RadioGroup_bf.label(b.trajectory)) +
                       u' ' + qs(RadioGroup_player.label(b.result));
        if (b.spot.set)
            text += QStringLiteral("（%1, %2 呎）").arg(b.spot.x).arg(b.spot.y);
        in_play.line(text, print_font(8.5));
    }
    // Dots are turned back into millimetres because down() takes those. The cursor lands 3 mm
    // below the map however long the list was.
    page.down((after_map - page.y()) / page.mm() + 3);
    // His spray chart under the map and the list.
    const int chart_h = static_cast<int>(70 * page.mm());
    // The chart is painted only when more than 90 mm is left: 70 for itself and 20 so that some
    // plate appearances still fit under it.
    if (!s.in_play.empty() && page.room() > chart_h + static_cast<int>(20 * page.mm())) {
        painter.setFont(print_font(7));
        paint_spray_chart(painter, QRectF(0, page.y(), 90 * page.mm(), chart_h), spray_marks(s.in_play),
                          paper_palette());
        page.down(70 + 3);
    }

    page.line(QStringLiteral("打席"), print_font(11, true));
    for (std::size_t k = 0; k < p.appearances.size(); ++k) {
        const PlateAppearance& pa = p.appearances[k];
        // An appearance takes two lines, for which 9 mm is asked. With less, one closing line says
        // how many were not painted: stopping at k = 15 of 20 gives 5.
        if (page.room() < static_cast<int>(9 * page.mm())) {
            page.line(QStringLiteral("……另有 %1 個打席").arg(p.appearances.size() - k), print_font(8.5));
            break;
        }
        page.line(QStringLiteral("%1　第 %2 局　投手 %3：%4")
                      .arg(qs(pa.date))
                      .arg(pa.inning)
                      .arg(qs(pitchers_text(pa)), qs(ending_of(pa))),
                  print_font(9, true));
        page.line(qs(pitches_text(pa)), print_font(8.5), 4);
    }
}

} // namespace

void paint_scouting(QPagedPaintDevice& device, const std::vector<ScoutingPage>& pages) {
    paint_pages(device, [&](QPainter& painter) {
        // Worked out inside the callback because paint_pages sets the A4 layout before calling it;
        // outside, the size could be that of another paper. Only the size is taken, as the
        // painter's origin is already the corner of the printable area.
        const QRect area(QPoint(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
        const double mm = device.logicalDpiX() / 25.4;
        for (std::size_t k = 0; k < pages.size(); ++k) {
            // The device begins with a page open, so a new one is asked for only from the second
            // batter on; otherwise the first sheet would be blank.
            if (k > 0)
                device.newPage();
            // The lowest 8 mm are kept from the batter's page: the page number takes the last 5,
            // leaving 3 clear above it.
            PdfPage page(painter, area.adjusted(0, 0, 0, -static_cast<int>(8 * mm)), mm);
            paint_batter(painter, page, area.width(), pages[k]);
            painter.setFont(print_font(8));
            painter.drawText(
                QRect(0, area.bottom() - static_cast<int>(5 * mm), area.width(), static_cast<int>(5 * mm)),
                Qt::AlignCenter, QStringLiteral("第 %1 頁").arg(k + 1));
        }
    });
}

void write_scouting_pdf(const std::string& path, const std::vector<ScoutingPage>& pages) {
    // write_pdf paints into memory first and turns to the file afterwards, so a failure while
    // painting leaves a file already at `path` as it was.
    write_pdf(path, QStringLiteral("對手分析"), [&](QPagedPaintDevice& pdf) { paint_scouting(pdf, pages); });
}

} // namespace pitch
