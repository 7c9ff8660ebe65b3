// SPDX-License-Identifier: GPL-3.0-or-later
// The grid window that every pitch table shares: a show, a close and a save button, the grid and the save
// dialog. Each table's unit is a thin subclass that names the controls and handlers.
#pragma once

#include "tables/pitch_table.h"
#include "ui/ui_kit.h"

#include <QDialog>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QPushButton;
class QTableWidget;

namespace pitch {

// What differs between the pitch record window and the six outcome windows.
struct TableWindowLook {
    std::array<const char*, 3> captions; // show, close, save buttons
    std::array<int, 3> button_left;
    int button_top;
    int button_width;
    int button_height;
    std::array<int, 10> column_widths; // the columns after these are 64 wide
};

inline constexpr TableWindowLook kRecordLook{
    {"顯示球數記錄", "結束", "儲存"},           {32, 208, 384}, 8, 150, 50,
    {64, 65, 65, 191, 157, 74, 184, 98, 95, 78}};
inline constexpr TableWindowLook kOutcomeLook{
    {"顯示", "結束", "存檔"}, {32, 168, 304}, 16, 100, 50, {64, 65, 65, 191, 157, 74, 184, 110, 98, 78}};

// The designer names of one window, its instance name and its caption.
struct TableWindowNames {
    const char* window;
    const char* caption;
    const char* show_button;
    const char* close_button;
    const char* save_button;
    const char* grid;
    const char* dialog;
};

class TableWindow : public QDialog {
    Q_OBJECT
  public:
    // What the exit batch runs: the display step, then the save (which asks for a path; cancelling writes
    // nothing; throws CannotCreateFile when the file cannot be written), from one build of the rows. A
    // window that is not on screen gets the rows into its grid when it is next shown: filling thousands of
    // cells that no one sees is most of a hidden window's save.
    void show_and_save();

  protected:
    TableWindow(const PitchLog& log, const pitch_table& table, const TableWindowLook& look,
                const TableWindowNames& names, QWidget* parent);

    // The grid is built for the window's first showing: a table window that only the exit batch uses
    // never needs one, and building a grid is most of building the window.
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;

  private:
    QTableWidget* grid();
    // Sizes the grid to the log (a heading row and one row per listed pitch) and writes the headings;
    // the data cells keep their text. Runs each time the window is shown.
    void FormActivate();
    // The display step: writes the table's rows into the grid from row 1 on.
    void fill();
    // Asks for a path and writes the table, built afresh from the log, to it + the table's file name.
    void save();
    void close_window() { close(); }

    void fill_grid(const std::vector<TableRow>& rows);
    void save_rows(const std::vector<TableRow>& rows);
    void set_cell(int row, int column, std::string_view text);
    void resize_grid(int rows, int columns);

    QPushButton* const show_button_;
    QPushButton* const close_button_;
    QPushButton* const save_button_;
    SaveDialog* const dialog_;
    QTableWidget* grid_ = nullptr; // built by grid()
    const QString grid_name_;
    count_pair pair_; // strikes and balls of the last row built
    // Rows the exit batch built while the window was hidden, for the grid at its next showing.
    std::optional<std::vector<TableRow>> unshown_rows_;

    const PitchLog& log_;
    const pitch_table& table_;
    const TableWindowLook& look_;
};

} // namespace pitch
