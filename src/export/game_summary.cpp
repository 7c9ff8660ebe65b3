// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/game_summary.h"

#include "entry/batters.h"
#include "entry/batters_record.h"
#include "log/codes.h"
#include "reports/pitcher_charts.h"
#include "reports/pitcher_figures.h"
#include "reports/pitcher_line.h"
#include "text/text_file.h"
#include "ui/spray_chart.h"
#include "ui/trend_charts.h"
#include "ui/ui_kit.h"
#include "ui/zone_map.h"

#include <QBuffer>
#include <QChart>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace pitch {
namespace {

// Lays out a whole game on A4 paper: details, pitchers, balls in play, then plate appearances. The
// section painters share one painter and one Pages cursor, measured in device pixels, so each
// section starts where the one before it ended. Pieces that must stay together, such as a row of
// charts, ask for their full height before they are painted, and that is when the page may change.
// The last page gets its number only from the closing finish call. For a file, the same painting
// goes to memory first and reaches the path in one batch.
QFont print_font(double points, bool bold = false) {
    QFont f = ming_font(12, bold);
    f.setPointSizeF(points);
    return f;
}

// Paper colours for the zone map: black text and lines, cells shaded from white to a mid blue that
// still shows when printed in grey.
QPalette paper_palette() {
    QPalette pal;
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(0x1f, 0x5f, 0xa8));
    pal.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
    return pal;
}

// The pages being painted: a cursor down the printable area, a new page (with its number at the foot)
// when the next piece does not fit.
class Pages {
  public:
    // The area starts at (0, 0) because the painter's origin is the corner inside the margins. mm_
    // turns millimetres into pixels: at 300 dpi it is about 11.8, so 8 mm makes 94 pixels.
    Pages(QPagedPaintDevice& device, QPainter& painter)
        : device_(device), painter_(painter),
          area_(QPoint(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size()),
          mm_(device.logicalDpiX() / 25.4) {
        area_.setBottom(area_.bottom() - static_cast<int>(8 * mm_)); // room for the page number
        y_ = area_.top();
    }

    double mm() const { return mm_; }
    int left() const { return area_.left(); }
    int width() const { return area_.width(); }
    int y() const { return y_; }
    void down(int h) { y_ += h; }

    // Starts a new page unless `h` more fits on this one.
    void need(int h) {
        // A piece taller than a whole page is let through at the top of a page; without the second
        // test it would leave an empty page behind and still not fit.
        if (y_ + h <= area_.bottom() || y_ == area_.top())
            return;
        // The number has to be painted before newPage, since a finished page can no longer be
        // painted on.
        number_page();
        device_.newPage();
        y_ = area_.top();
    }
    void finish() { number_page(); }

    // One line of text in `font`, on a new page when it does not fit; long text is cut with "…".
    void line(const QString& text, const QFont& font, int indent = 0) {
        painter_.setFont(font);
        const QFontMetrics m = painter_.fontMetrics();
        need(m.height());
        const int w = width() - indent;
        painter_.drawText(QRect(left() + indent, y_, w, m.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          m.elidedText(text, Qt::ElideRight, w));
        y_ += m.height();
    }

  private:
    void number_page() {
        painter_.setFont(print_font(8));
        // Starts 3 mm below the shortened area, inside the 8 mm strip the constructor kept free.
        const QRect foot(area_.left(), area_.bottom() + static_cast<int>(3 * mm_), area_.width(),
                         painter_.fontMetrics().height());
        painter_.drawText(foot, Qt::AlignCenter, QStringLiteral("第 %1 頁").arg(++page_));
    }

    QPagedPaintDevice& device_;
    QPainter& painter_;
    QRect area_;
    double mm_;
    int y_ = 0;
    int page_ = 0;
};

QString pitcher_heading(const PitcherFigures& f, std::int32_t p) {
    QString heading = QStringLiteral("第 %1 位投手 %2").arg(p).arg(qs(f.name));
    if (const std::string_view hand = RadioGroup_st.label(f.hand); !hand.empty())
        heading += QStringLiteral("（%1）").arg(qs(hand));
    return heading + QStringLiteral(" %1 球").arg(f.pitches);
}

// The pitcher's figures, as the main window's panel gives them, a few to a line.
QStringList figure_lines(const PitcherFigures& f) {
    return {QStringLiteral("投球數 %1  好球 %2  壞球 %3  好球率 %4")
                .arg(f.pitches)
                .arg(f.strikes)
                .arg(f.balls)
                .arg(qs(strike_rate_text(f.strikes, f.pitches))),
            QStringLiteral("首球好球 %1  面對打者 %2  揮空 %3  被安打 %4")
                .arg(qs(first_pitch_text(f)))
                .arg(f.batters)
                .arg(f.whiffs)
                .arg(f.hits),
            QStringLiteral("對左打 %1").arg(qs(split_text(f.vs_left))),
            QStringLiteral("對右打 %1").arg(qs(split_text(f.vs_right)))};
}

void paint_details(Pages& pages, const PitchLog& log) {
    pages.line(kAppTitle + QStringLiteral("　比賽摘要"), print_font(16, true));
    pages.down(static_cast<int>(2 * pages.mm()));
    bool any = false;
    for (const GameInfoField& f : game_info_fields) {
        const std::string& value = log.info.*f.value;
        if (value.empty())
            continue;
        any = true;
        // Notes may run over several lines: each its own.
        const QStringList lines = qs(value).split(u'\n');
        // Only the first line carries the caption; the others start with blanks in its place. An
        // empty line inside the notes still takes up a line.
        for (qsizetype k = 0; k < lines.size(); ++k)
            pages.line((k == 0 ? qs(f.caption) + QStringLiteral("：") : QStringLiteral("　　")) + lines[k],
                       print_font(10));
    }
    if (!any)
        pages.line(QStringLiteral("（未填比賽資料）"), print_font(10));
    pages.line(QStringLiteral("共 %1 球，%2 局").arg(log.pitch_n).arg(log.inning_no), print_font(10));
}

// His trend charts in a row under his figures and map, laid out as on screen and scaled to the paper.
void paint_charts(Pages& pages, QPainter& painter, const PitchLog& log, std::int32_t p) {
    const PitcherCharts data = pitcher_charts(log, p);
    const SpeedUnit unit = stored_speed_unit();
    const int gap = static_cast<int>(2 * pages.mm());
    // Three charts and two gaps share the width: 2126 pixels with gaps of 23 give charts 693 wide
    // and 554 high. The 5 to 4 shape matches the 360 by 288 size passed to paint_chart.
    const int w = (pages.width() - 2 * gap) / 3, h = w * 4 / 5;
    // Must come before any target is worked out: a new page moves the cursor back to the top, and
    // the whole row shares that one y.
    pages.need(h + gap);
    pages.down(gap);
    int x = pages.left();
    for (TrendChart which : kTrendCharts) {
        const QRect target(x, pages.y(), w, h);
        // The note fills the chart's place, so the charts beside it keep their positions.
        if (which == TrendChart::speed && !data.measured()) {
            painter.setFont(print_font(9));
            painter.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("未記錄球速"));
        } else {
            const std::unique_ptr<QChart> chart(make_trend_chart(data, which, unit));
            paint_chart(painter, target, *chart, QSizeF(360, 288));
        }
        x += w + gap;
    }
    pages.down(h);
}

void paint_pitchers(Pages& pages, QPainter& painter, const PitchLog& log) {
    pages.down(static_cast<int>(4 * pages.mm()));
    pages.line(QStringLiteral("投手"), print_font(13, true));
    const int map_w = static_cast<int>(62 * pages.mm()), map_h = static_cast<int>(38 * pages.mm());
    const QPalette paper = paper_palette();
    for (std::int32_t p = 1; p <= log.pitcher_no; ++p) {
        const PitcherFigures f = pitcher_figures(log, p);
        if (f.pitches == 0)
            continue; // a pitcher brought in who has not thrown yet
        pages.need(map_h + static_cast<int>(3 * pages.mm()));
        // Read after need, which may have moved the cursor to a new page, and before the text
        // lines move it further down.
        const int top = pages.y() + static_cast<int>(2 * pages.mm());
        pages.down(static_cast<int>(2 * pages.mm()));
        pages.line(pitcher_heading(f, p), print_font(11, true));
        for (const QString& l : figure_lines(f) + qs(line_text(pitcher_line(log, p))).split(u'\n'))
            pages.line(l, print_font(10), static_cast<int>(3 * pages.mm()));
        painter.setFont(print_font(8));
        const QRect map(pages.left() + pages.width() - map_w, top, map_w, map_h);
        paint_zone_map(painter, map, f.locations, paper);
        // Goes on below whichever reaches lower, text or map: if the text ends 30 mm under top, 8
        // mm more are added for the 38 mm map; if it ends below the map, nothing is.
        pages.down(std::max(0, top + map_h - pages.y()));
        paint_charts(pages, painter, log, p);
    }
}

// Where the balls put in play went, the whole game on one chart; nothing where none was.
void paint_spray(Pages& pages, QPainter& painter, const PitchLog& log) {
    const std::vector<SprayMark> marks = spray_marks(log, SprayFilter{});
    if (marks.empty())
        return;
    const int chart_w = static_cast<int>(120 * pages.mm()), chart_h = static_cast<int>(115 * pages.mm());
    pages.down(static_cast<int>(4 * pages.mm()));
    // The extra 10 mm is for the heading, so that it lands on the same page as its chart.
    pages.need(chart_h + static_cast<int>(10 * pages.mm()));
    pages.line(QStringLiteral("擊球分布（%1 球擊出）").arg(marks.size()), print_font(13, true));
    painter.setFont(print_font(9));
    const QRectF chart(pages.left() + (pages.width() - chart_w) / 2.0, pages.y(), chart_w, chart_h);
    paint_spray_chart(painter, chart, marks, paper_palette());
    pages.down(chart_h);
}

// The batters' record: each plate appearance by slot, its pitches in order.
void paint_plate_appearances(Pages& pages, const PitchLog& log) {
    pages.down(static_cast<int>(4 * pages.mm()));
    pages.line(QStringLiteral("打者紀錄"), print_font(13, true));
    for (const std::string& line : batters_record(log)) {
        // A line without a leading space opens a slot and is set bold, larger and with a gap
        // above; indented lines belong to the slot before them.
        const bool slot_line = !line.starts_with(' ');
        if (slot_line)
            pages.down(static_cast<int>(1.5 * pages.mm()));
        pages.line(qs(line), print_font(slot_line ? 10 : 9, slot_line));
    }
}

} // namespace

void paint_pages(QPagedPaintDevice& device, const std::function<void(QPainter&)>& paint) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 12), QPageLayout::Millimeter));
    auto painter = std::make_unique<QPainter>(&device);
    painter->setRenderHint(QPainter::Antialiasing);
    try {
        paint(*painter);
        painter->end();
    } catch (...) {
        // Its destructor would end it again and throw where nothing may: the painter is let go unended,
        // and the device it painted on is thrown away with the failed file.
        (void)painter.release();
        throw;
    }
}

void paint_game_summary(QPagedPaintDevice& device, const PitchLog& log) {
    paint_pages(device, [&](QPainter& painter) {
        Pages pages(device, painter);
        paint_details(pages, log);
        paint_pitchers(pages, painter, log);
        paint_spray(pages, painter, log);
        paint_plate_appearances(pages, log);
        pages.finish();
    });
}

void write_pdf(const std::string& path, const QString& title,
               const std::function<void(QPagedPaintDevice&)>& paint) {
    QByteArray bytes;
    {
        // Writer and buffer live only in this block, so bytes holds the finished document when it
        // is read below. The paint function has to end its painter before it returns, as the
        // writer is destroyed right after.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        // Set before painting, because the painters read the resolution to turn millimetres into
        // pixels.
        pdf.setResolution(300);
        pdf.setTitle(kAppTitle + u' ' + title);
        pdf.setCreator(kAppTitle);
        paint(pdf);
    }
    FileBatch batch;
    batch.add_bytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    batch.commit();
}

void write_summary_pdf(const std::string& path, const PitchLog& log) {
    write_pdf(path, QStringLiteral("比賽摘要"),
              [&](QPagedPaintDevice& pdf) { paint_game_summary(pdf, log); });
}

} // namespace pitch
