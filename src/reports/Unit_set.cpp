// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Unit_set.h"

#include "text/text_file.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pitch {

namespace {

QPushButton* make_set_button(QWidget* parent, const char* name, const char* caption) {
    QPushButton* b = make_button(parent, name, caption);
    b->setFixedSize(116, 50);
    b->setFont(ming_font(19));
    return b;
}

} // namespace

TForm_set::TForm_set(const PitchLog& log, QWidget* parent)
    : QDialog(parent), Button_set(make_set_button(this, "Button_set", "顯示")),
      Memo_set(make_memo(this, "Memo_set")), set_close(make_set_button(this, "set_close", "結束")),
      set_save(make_set_button(this, "set_save", "存檔")),
      SaveDialog_set(new SaveDialog(this, "SaveDialog_set", "配球表")), log_(log) {
    setObjectName("Form_set");
    setWindowTitle(QStringLiteral("配球表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    // In the smallest window, 632 x 453, the text box stands at 48, 16 (417 x 401) and the buttons at
    // 488 and 208, 272, 336 from the top; the text box takes whatever room the window gains.
    Memo_set->setMinimumSize(417, 401);
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 192, 0, 0);
    buttons->setSpacing(14);
    buttons->addWidget(Button_set);
    buttons->addWidget(set_save);
    buttons->addWidget(set_close);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(48, 16, 28, 36);
    layout->setSpacing(23);
    layout->addWidget(Memo_set);
    layout->addLayout(buttons);
    resize(632, 453); // set, not measured: measuring texts at start-up loads fonts
    move(106, 74);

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
    show_page({Memo_set}, next_page());
}

void TForm_set::show_and_save() {
    if (isVisible()) {
        Button_setClick();
        set_saveClick();
    } else {
        save_report(next_page()); // without filling a text box that no one sees
    }
}

void TForm_set::keep_paging_in_range() {
    report.set_pitcher_no = paging_in_range(report.set_pitcher_no, log_);
}

void TForm_set::set_closeClick() {
    close();
}

void TForm_set::set_saveClick() {
    save_report(std::nullopt);
}

Page TForm_set::next_page() {
    Button_set->setText(QStringLiteral("顯示下一位"));
    return Page{report.display_step(log_)};
}

void TForm_set::save_report(std::optional<Page> first) {
    const std::optional<std::string> base = SaveDialog_set->run();
    if (!base) {
        if (first)
            show_page({Memo_set}, *first); // what the display step showed
        return;
    }
    // Bring pitcher 1's report into the box. Counter 2 means the last step showed pitcher 1: the box
    // is then written as the user left it, typed changes included. The steps before the last one show
    // nothing that anyone sees or saves.
    if (report.set_pitcher_no != 2) {
        const int steps = log_.pitcher_no - report.set_pitcher_no + 2;
        for (int k = 1; k < steps; ++k)
            report.display_step(log_);
        if (first)
            first = next_page();
        else
            Button_setClick();
    }
    // One batch: the files reach the disk together, with one flush; a failure keeps the files before it.
    FileBatch batch;
    save_pages(
        {Memo_set}, log_.pitcher_no,
        [&](int i, const Page& page) {
            batch.add(count_situation_file_name(*base, i, log_.pitcher_name[i]), page[0]);
        },
        [this] { return next_page(); }, first);
    batch.commit();
}

} // namespace pitch
