// SPDX-License-Identifier: GPL-3.0-or-later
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

// Builds the grid late and fetches the rows from the log each time they are asked for. Showing the
// window creates the grid; showEvent then writes any rows kept from a hidden save before
// FormActivate fits the grid to the log. The show and save buttons each build their own rows,
// while show_and_save puts one build in both grid and file. Every build goes through pair_, so it
// ends up with the count before the last listed pitch.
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
        // Set after the base call, which fills the brush from the model and would overwrite this
        // one.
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

// The log, table and look are kept by reference and must outlive the window. The look_ member is
// initialised last, so the buttons are built from the look parameter.
TableWindow::TableWindow(const PitchLog& log, const pitch_table& table, const TableWindowLook& look,
                         const TableWindowNames& names, QWidget* parent)
    : QDialog(parent),
      show_button_(make_table_button(this, names.show_button, look.captions[0], look.button_left[0], look)),
      close_button_(make_table_button(this, names.close_button, look.captions[1], look.button_left[1], look)),
      save_button_(make_table_button(this, names.save_button, look.captions[2], look.button_left[2], look)),
      dialog_(new SaveDialog(this, QString::fromUtf8(names.dialog), QString::fromUtf8(names.caption))),
      grid_name_(QString::fromUtf8(names.grid)), log_(log), table_(table), look_(look) {
    setObjectName(QString::fromUtf8(names.window));
    setWindowTitle(QString::fromUtf8(names.caption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    // The top margin clears the buttons, which end at 58 (8 + 50) or 66 (16 + 50). With the size
    // below, the grid gets 1032 - 62 = 970 by 572 - 107 = 465.
    layout->setContentsMargins(31, 84, 31, 23);
    resize(1032, 572); // the size it returns to from maximised; set, not measured, for a quick start-up
    setWindowState(windowState() | Qt::WindowMaximized);

    on_click(show_button_, this, &TableWindow::fill);
    on_click(close_button_, this, &TableWindow::close_window);
    on_click(save_button_, this, &TableWindow::save);
}

QTableWidget* TableWindow::grid() {
    if (grid_)
        return grid_;
    // The buttons keep their places in the top row; the grid, 970 x 465 at 31, 84 in the smallest
    // window, takes whatever room the window gains.
    grid_ = new QTableWidget(this);
    grid_->setObjectName(grid_name_);
    grid_->setMinimumSize(970, 465);
    layout()->addWidget(grid_);
    grid_->setFont(ming_font(16));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setItemDelegate(new FixedCellsDelegate(grid_));
    // The headings live in row 0 of the grid itself.
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setMinimumSectionSize(kRowHeight);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // resize_grid calls grid() again, which returns at once only because grid_ is already set.
    resize_grid(kDesignedRows, kDesignedColumns);
    return grid_;
}

// The grid has to exist before the base call, which lays the window out and leads to showEvent.
// Hiding never builds one.
void TableWindow::setVisible(bool visible) {
    if (visible)
        grid();
    QDialog::setVisible(visible);
}

void TableWindow::resize_grid(int rows, int columns) {
    grid();
    grid_->setRowCount(rows);
    grid_->setColumnCount(columns);
    // A full table's columns 10 to 12 and a short table's column 10 lie past the look's ten widths
    // and get 64.
    for (int c = 0; c < columns; ++c)
        grid_->setColumnWidth(c, c < static_cast<int>(look_.column_widths.size()) ? look_.column_widths[c]
                                                                                  : kDefaultColumnWidth);
}

// Uses grid_ directly, so the caller must have built the grid and made it large enough. A new item
// belongs to the grid once it is set.
void TableWindow::set_cell(int row, int column, std::string_view text) {
    if (QTableWidgetItem* item = grid_->item(row, column)) {
        item->setText(qs(text));
        return;
    }
    auto* item = new QTableWidgetItem(qs(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid_->setItem(row, column, item);
}

void TableWindow::FormActivate() {
    // The count comes from the log's counter without building rows: 120 listed pitches give 121
    // grid rows. Shrinking drops the cells below.
    resize_grid(table_.rows_in(log_) + 1, column_count(table_.layout));
    const auto headings = column_headings(table_.layout);
    for (int c = 0; c < static_cast<int>(headings.size()); ++c)
        set_cell(0, c, headings[c]);
}

void TableWindow::fill() {
    fill_grid(build_table_rows(table_, log_, pair_));
}

void TableWindow::fill_grid(const std::vector<TableRow>& rows) {
    grid();
    const int needed_rows = static_cast<int>(rows.size()) + 1;
    const int needed_columns = column_count(table_.layout);
    // Only grows the grid, and does so before signals are blocked, since the view must hear of new
    // rows and columns.
    if (grid_->rowCount() < needed_rows || grid_->columnCount() < needed_columns)
        resize_grid(std::max(grid_->rowCount(), needed_rows), std::max(grid_->columnCount(), needed_columns));
    {
        // The grid is drawn afresh once it is filled; a change signal for each of the thousands of cells
        // of a full game would only slow the fill down.
        const QSignalBlocker quiet(grid_->model());
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
                set_cell(r + 1, c, rows[r][c]);
    }
    grid_->viewport()->update();
}

void TableWindow::save() {
    // The rows are built before the dialog opens, so pair_ changes even when the user cancels.
    save_rows(build_table_rows(table_, log_, pair_));
}

// The table's file name is joined without a separator, so choosing "/tmp/g1" gives "/tmp/g1"
// followed directly by that name.
void TableWindow::save_rows(const std::vector<TableRow>& rows) {
    const std::optional<std::string> chosen = dialog_->run();
    if (chosen)
        write_table_file(*chosen + std::string(table_.file_name), table_, rows);
}

void TableWindow::show_and_save() {
    std::vector<TableRow> rows = build_table_rows(table_, log_, pair_);
    if (isVisible()) {
        fill_grid(rows);
    } else {
        if (unshown_rows_) // a second batch while hidden: the grid holds what the first one showed
            fill_grid(*unshown_rows_);
        // A copy, because the save below still needs the rows. Keeping it first means a cancelled
        // or failed save still leaves them for the next showing.
        unshown_rows_ = rows;
    }
    save_rows(rows);
}

void TableWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Events from the window system, such as a restore from minimised, leave the grid as it is.
    if (event->spontaneous())
        return;
    if (unshown_rows_) {
        fill_grid(*unshown_rows_);
        unshown_rows_.reset();
    }
    // Comes after the kept rows so that the log's present count decides the final size.
    FormActivate();
}

} // namespace pitch
