// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/Unit_res.h"

#include "text/text_file.h"
#include "ui/screen_fit.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pitch {
namespace {

QLabel* make_label(QWidget* parent, const QString& name, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setFont(ming_font(24, true));
    return label;
}

QStringList condition_names() {
    QStringList names;
    for (const ResCondition& c : res_conditions)
        names << qs(c.name);
    return names;
}

// The width a text area needs to show the widest data line that a block can hold for these codes (a
// label with a full game's count) beside its scroll bar.
int width_for_lines(const QPlainTextEdit* memo, const CodeGroup& codes) {
    const QFontMetrics metrics(memo->font());
    int widest = 0;
    for (std::int32_t code = 1; code <= codes.size(); ++code)
        widest = std::max(widest, metrics.horizontalAdvance(
                                      qs(res_data_line(codes.label(code), kMaxPitches, kMaxPitches))));
    const int margins =
        2 * static_cast<int>(std::ceil(memo->document()->documentMargin())) + 2 * memo->frameWidth();
    return widest + margins + memo->verticalScrollBar()->sizeHint().width() + memo->cursorWidth();
}

} // namespace

TForm_res::TForm_res(const PitchLog& log, QWidget* parent) : QDialog(parent), res(log), log_(log) {
    setObjectName(QStringLiteral("Form_res"));
    setWindowTitle(QStringLiteral("統計表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* client = new QWidget(this);
    Label2 = make_label(client, QStringLiteral("Label2"), QStringLiteral("球種"));
    Label2->setFixedSize(51, 24);
    Label3 = make_label(client, QStringLiteral("Label3"), QStringLiteral("球進壘位置"));
    Label3->setFixedSize(126, 24);
    Memo_ball = make_memo(client, "Memo_ball");
    Memo_ball->setMinimumSize(250, 350);
    Memo_pos = make_memo(client, "Memo_pos");
    Memo_pos->setMinimumSize(250, 350);
    RadioGroup_res = new RadioGroup(QStringLiteral("RadioGroup_res"), QStringLiteral("條件選擇"),
                                    condition_names(), 1, client);
    RadioGroup_res->setFont(ming_font(19));
    RadioGroup_res->setFixedSize(185, 153);
    // Narrow side margins, so the longest item keeps its last character in the group's width.
    const QMargins m = RadioGroup_res->layout()->contentsMargins();
    RadioGroup_res->layout()->setContentsMargins(4, m.top(), 0, m.bottom());
    Button_ok = new QPushButton(QStringLiteral("確定"), client);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setFont(ming_font(19));
    Button_ok->setFixedSize(100, 50);
    SaveDialog_play = new SaveDialog(this, QStringLiteral("SaveDialog_play"), windowTitle(),
                                     QStringLiteral("data"), QStringLiteral("*.txt"));

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addMenu(QStringLiteral("功能表"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = N1->addAction(QStringLiteral("存檔"));
    N2->setObjectName(QStringLiteral("N2"));
    N3 = N1->addAction(QStringLiteral("離開"));
    N3->setObjectName(QStringLiteral("N3"));

    // In the smallest client area, 767 x 434, every control stands at its designed place; the two text
    // areas share whatever room the window gains.
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(8, 16, 30, 36);
    grid->setHorizontalSpacing(22);
    grid->setVerticalSpacing(8);
    grid->addWidget(Label2, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(Label3, 0, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(Memo_ball, 1, 0);
    grid->addWidget(Memo_pos, 1, 1);
    auto* button_row = new QHBoxLayout;
    button_row->addSpacing(8);
    button_row->addWidget(Button_ok);
    button_row->addStretch();
    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 8, 0, 0);
    side->setSpacing(15);
    side->addWidget(RadioGroup_res);
    side->addLayout(button_row);
    side->addStretch();
    grid->addLayout(side, 0, 2, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    // The menu bar sits above the client area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(client);

    move(18, 70);

    setTabOrder(Memo_ball, Button_ok);
    setTabOrder(Button_ok, Memo_pos);
    setTabOrder(Memo_pos, RadioGroup_res->item(0));

    on_click(Button_ok, this, &TForm_res::Button_okClick);
    on_click(N2, this, &TForm_res::N2Click);
    on_click(N3, this, &TForm_res::N3Click);
    FormCreate();
}

void TForm_res::showEvent(QShowEvent* event) {
    if (!widened_) {
        widened_ = true;
        const int gain =
            std::max(width_for_lines(Memo_ball, RadioGroup_ball), width_for_lines(Memo_pos, RadioGroup_pos)) -
            Memo_ball->minimumWidth();
        resize(minimumSizeHint() + QSize(2 * std::max(gain, 0), 0));
        fit_to_screen(*this);
    }
    QDialog::showEvent(event);
}

void TForm_res::FormCreate() {
    res.res_ball.fill(0);
    res.res_pos.fill(0);
}

void TForm_res::Button_okClick() {
    const ResBlock block = next_block();
    show_lines(Memo_ball, block.ball);
    show_lines(Memo_pos, block.pos);
}

ResBlock TForm_res::next_block() {
    const std::int32_t c = RadioGroup_res->itemIndex() + 1;
    res_cond = c;
    const std::int32_t p = res_pitcher_no[c];
    ResBlock block = res.build_res(c, p);
    res_pitcher_no[c] = p >= log_.pitcher_no ? 1 : p + 1;
    Button_ok->setText(QStringLiteral("顯示下一位"));
    return block;
}

void TForm_res::N2Click() {
    save_condition(std::nullopt);
}

namespace {
Page page_of(ResBlock block) {
    return Page{std::move(block.ball), std::move(block.pos)};
}
} // namespace

void TForm_res::save_condition(std::optional<Page> first, LastPage last) {
    const std::int32_t c = RadioGroup_res->itemIndex() + 1;
    // The title names the condition whose files this save writes.
    SaveDialog_play->setReport(windowTitle() + QStringLiteral("（") + RadioGroup_res->itemText(c - 1) +
                               QStringLiteral("）"));
    const std::optional<std::string> base = SaveDialog_play->run();
    if (!base) {
        if (first)
            show_page({Memo_ball, Memo_pos}, *first); // what the display step showed
        return;
    }

    // Pitcher 1's block under this condition stays as displayed, typed changes included; any other
    // display is replaced by it.
    if (res_cond != c || res_pitcher_no[c] != 2) {
        res_pitcher_no[c] = 1;
        if (first)
            first = page_of(next_block());
        else
            Button_okClick();
    }
    // One batch: the files reach the disk together, with one flush; a failure keeps the files before it.
    FileBatch batch;
    const auto write = [&](int k, const Page& block) {
        batch.add(res_file_name(*base, c, k, log_.pitcher_name[k], "ball"), block[0]);
        batch.add(res_file_name(*base, c, k, log_.pitcher_name[k], "pos"), block[1]);
    };
    save_pages(
        {Memo_ball, Memo_pos}, log_.pitcher_no, write, [this] { return page_of(next_block()); }, first, last);
    batch.commit();
}

void TForm_res::save_every_condition() {
    for (int item = 0; item < RadioGroup_res->count(); ++item) {
        RadioGroup_res->setItemIndex(item);
        if (isVisible()) {
            Memo_ball->clear();
            Memo_pos->clear();
            Button_okClick();
            N2Click();
        } else {
            // The display step's block goes to the save without filling text areas that no one sees; they
            // are filled once, with the last condition's last display.
            save_condition(page_of(next_block()),
                           item + 1 < RadioGroup_res->count() ? LastPage::replaced : LastPage::shown);
        }
    }
}

void TForm_res::keep_paging_in_range() {
    for (std::int32_t& next : res_pitcher_no)
        next = paging_in_range(next, log_);
}

void TForm_res::N3Click() {
    close();
}

} // namespace pitch
