// The windows of the run, created once at start-up in a fixed order and kept until the program ends.
#pragma once

#include <QDialog>
#include <memory>

namespace pitch {

class TForm_M;
class TForm_res;
class TForm_edit;
class TForm_logo;
class TForm_set;
class TForm_tol_ball;
class TForm_play_safe;
class TForm_bad_ball;
class TForm_no;
class TForm_fly_out;
class TForm_23_out;
class TForm_short;

// The windows the main menu opens.
enum class ReportWindow { res, edit, tol_ball, set, play_safe, bad_ball, no, fly_out, out_23, short_table };

struct Forms {
    Forms();
    ~Forms();

    std::unique_ptr<TForm_M> Form_M;
    std::unique_ptr<TForm_res> Form_res;
    std::unique_ptr<TForm_edit> Form_edit;
    std::unique_ptr<TForm_logo> Form_logo;
    std::unique_ptr<TForm_tol_ball> Form_tol_ball;
    std::unique_ptr<TForm_set> Form_set;
    std::unique_ptr<TForm_play_safe> Form_play_safe;
    std::unique_ptr<TForm_bad_ball> Form_bad_ball;
    std::unique_ptr<TForm_no> Form_no;
    std::unique_ptr<TForm_fly_out> Form_fly_out;
    std::unique_ptr<TForm_23_out> Form_23_out;
    std::unique_ptr<TForm_short> Form_short;

    QDialog* window(ReportWindow w) const;
};

} // namespace pitch
