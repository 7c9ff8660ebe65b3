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

// The windows the main menu opens.
enum class ReportWindow { res, edit, tol_ball, set, play_safe, bad_ball, no, fly_out, out_23, short_table };

struct Forms {
    Forms();
    ~Forms();

    std::unique_ptr<TForm_M> Form_M;
    std::unique_ptr<TForm_res> Form_res;
    std::unique_ptr<TForm_edit> Form_edit;
    std::unique_ptr<TForm_logo> Form_logo;
    std::unique_ptr<TForm_set> Form_set;

    QDialog* window(ReportWindow w) const;
};

} // namespace pitch
