#include "tables/table_window.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace pitch {
namespace {

constexpr int kRowHeight = 24;
constexpr int kDefaultColumnWidth = 64;
constexpr int kDesignedColumns = 10;
constexpr int kDesignedRows = 5;

// The heading row and the first column are drawn like fixed cells, in the colour of a button face.
class FixedCellsDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() == 0 || index.column() == 0)
            option->backgroundBrush = option->palette.button();
    }
};

QPushButton* make_table_button(QWidget* parent, const char* name, const char* caption, int left,
                               const TableWindowLook& look) {
    QPushButton* b = make_button(parent, name, caption);
    b->setFont(ming_font(19));
    b->setGeometry(left, look.button_top, look.button_width, look.button_height);
    return b;
}

} // namespace

TableWindow::TableWindow(const PitchLog& log, const pitch_table& table, const TableWindowLook& look,
                         const TableWindowNames& names, QWidget* parent)
    : QDialog(parent),
      show_button(make_table_button(this, names.show_button, look.captions[0], look.button_left[0], look)),
      close_button(make_table_button(this, names.close_button, look.captions[1], look.button_left[1], look)),
      save_button(make_table_button(this, names.save_button, look.captions[2], look.button_left[2], look)),
      grid(new QTableWidget(this)),
      dialog(new SaveDialog(this, QString::fromUtf8(names.dialog), QString::fromUtf8(names.caption))),
      log_(log), table_(table), look_(look) {
    setObjectName(QString::fromUtf8(names.window));
    setWindowTitle(QString::fromUtf8(names.caption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // The buttons keep their places in the top row; the grid, 970 x 465 at 31, 84 in the smallest
    // window, takes whatever room the window gains.
    grid->setObjectName(QString::fromUtf8(names.grid));
    grid->setMinimumSize(970, 465);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(31, 84, 31, 23);
    layout->addWidget(grid);
    resize(1032, 572); // the size it returns to from maximised; set, not measured, for a quick start-up
    setWindowState(windowState() | Qt::WindowMaximized);
    grid->setFont(ming_font(16));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setItemDelegate(new FixedCellsDelegate(grid));
    // The headings live in row 0 of the grid itself.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    resize_grid(kDesignedRows, kDesignedColumns);

    on_click(show_button, this, &TableWindow::fill);
    on_click(close_button, this, &TableWindow::close_window);
    on_click(save_button, this, &TableWindow::save);
}

void TableWindow::resize_grid(int rows, int columns) {
    grid->setRowCount(rows);
    grid->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, c < static_cast<int>(look_.column_widths.size()) ? look_.column_widths[c]
                                                                                 : kDefaultColumnWidth);
}

void TableWindow::set_cell(int row, int column, std::string_view text) {
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(qs(text));
        return;
    }
    auto* item = new QTableWidgetItem(qs(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, column, item);
}

void TableWindow::FormActivate() {
    resize_grid(table_.rows_in(log_) + 1, column_count(table_.layout));
    const auto headings = column_headings(table_.layout);
    for (int c = 0; c < static_cast<int>(headings.size()); ++c)
        set_cell(0, c, headings[c]);
}

void TableWindow::fill() {
    const std::vector<TableRow> rows = build_table_rows(table_, log_, pair);
    const int needed_rows = static_cast<int>(rows.size()) + 1;
    const int needed_columns = column_count(table_.layout);
    if (grid->rowCount() < needed_rows || grid->columnCount() < needed_columns)
        resize_grid(std::max(grid->rowCount(), needed_rows), std::max(grid->columnCount(), needed_columns));
    {
        // The grid is drawn afresh once it is filled; a change signal for each of the thousands of cells
        // of a full game would only slow the fill down.
        const QSignalBlocker quiet(grid->model());
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
                set_cell(r + 1, c, rows[r][c]);
    }
    grid->viewport()->update();
}

void TableWindow::save() {
    const std::optional<std::string> chosen = dialog->run();
    if (!chosen)
        return;
    write_table_file(*chosen + std::string(table_.file_name), table_, build_table_rows(table_, log_, pair));
}

void TableWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

} // namespace pitch
