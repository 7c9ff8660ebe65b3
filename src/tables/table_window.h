// The grid window that every pitch table shares: a show, a close and a save button, the grid and the save
// dialog. Each table's unit is a thin subclass that names the controls and handlers.
#pragma once

#include "ui/ui_kit.h"
#include "tables/pitch_table.h"

#include <QDialog>
#include <array>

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
    // Sizes the grid to the log (a heading row and one row per listed pitch) and writes the headings;
    // the data cells keep their text. Runs each time the window is shown.
    void FormActivate();

  protected:
    TableWindow(const PitchLog& log, const pitch_table& table, const TableWindowLook& look,
                const TableWindowNames& names, QWidget* parent);

    // Writes the table's rows into the grid from row 1 on. On a window that was never shown (the exit
    // batch) the grid grows to hold them.
    void fill();
    // Asks for a path and writes the table, built afresh from the log, to it + the table's file name.
    // Cancelling writes nothing; throws CannotCreateFile when the file cannot be written.
    void save();
    // Ends the window's modal showing.
    void close_window() { close(); }

    void showEvent(QShowEvent* event) override;

    QPushButton* const show_button;
    QPushButton* const close_button;
    QPushButton* const save_button;
    QTableWidget* const grid;
    SaveDialog* const dialog;
    count_pair pair; // strikes and balls of the last row built

  private:
    void set_cell(int row, int column, std::string_view text);
    void resize_grid(int rows, int columns);

    const PitchLog& log_;
    const pitch_table& table_;
    const TableWindowLook& look_;
};

} // namespace pitch
