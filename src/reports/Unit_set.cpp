#include "reports/Unit_set.h"

#include "text/text_file.h"

namespace pitch {

namespace {

QPushButton* make_button(QWidget* parent, const char* name, const char* caption, int x, int y) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setGeometry(x, y, 116, 50);
    b->setFont(ming_font(19));
    return b;
}

} // namespace

TForm_set::TForm_set(const PitchLog& log, QWidget* parent)
    : QDialog(parent), Button_set(make_button(this, "Button_set", "顯示", 488, 208)),
      Memo_set(new QPlainTextEdit(this)), set_close(make_button(this, "set_close", "結束", 488, 336)),
      set_save(make_button(this, "set_save", "存檔", 488, 272)),
      SaveDialog_set(new SaveDialog(this, "SaveDialog_set")), log_(log) {
    setObjectName("Form_set");
    setWindowTitle(QStringLiteral("配球表"));
    setFixedSize(632, 453);
    move(106, 74);

    Memo_set->setObjectName("Memo_set");
    Memo_set->setGeometry(48, 16, 417, 401);
    Memo_set->setFont(ming_font(16));
    Memo_set->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_set->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_set->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo_set->setTabChangesFocus(true);
    setTabOrder(Button_set, Memo_set);
    setTabOrder(Memo_set, set_close);
    setTabOrder(set_close, set_save);

    on_click(Button_set, this, &TForm_set::Button_setClick);
    on_click(set_close, this, &TForm_set::set_closeClick);
    on_click(set_save, this, &TForm_set::set_saveClick);
    FormCreate();
}

void TForm_set::FormCreate() {
    report.clear_tallies();
}

void TForm_set::Button_setClick() {
    show_lines(Memo_set, report.display_step(log_));
    Button_set->setText(QStringLiteral("顯示下一位"));
}

void TForm_set::set_closeClick() {
    close();
}

void TForm_set::set_saveClick() {
    const std::optional<std::string> base = SaveDialog_set->run();
    if (!base)
        return;
    // Bring pitcher 1's report into the box. Counter 2 means the last step showed pitcher 1: the box
    // is then written as the user left it, typed changes included.
    if (report.set_pitcher_no != 2) {
        const int steps = log_.pitcher_no - report.set_pitcher_no + 2;
        for (int k = 0; k < steps; ++k)
            Button_setClick();
    }
    for (std::int32_t i = 1; i <= log_.pitcher_no; ++i) {
        write_lines_file(count_situation_file_name(*base, i, log_.pitcher_name[i]), memo_lines(Memo_set));
        Button_setClick();
    }
}

} // namespace pitch
