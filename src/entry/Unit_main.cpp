#include "entry/Unit_main.h"

#include "entry/pitch_limit.h"
#include "text/cp950.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QValidator>

namespace pitch {
namespace {

// Accepts only names that code page 950 can hold, so every stored name can be written to a Big5 file.
class Cp950Validator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return fits_cp950(input.toStdString()) ? Acceptable : Invalid;
    }
};

QLabel* make_label(QWidget* parent, const char* name, const char* caption) {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QLineEdit* make_box(QWidget* parent, const char* name, const char* text, bool read_only = false) {
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(read_only);
    e->setFixedWidth(60);
    return e;
}

QAction* make_item(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

TForm_M::TForm_M(PitchLog& log, QWidget* parent)
    : QMainWindow(parent), log_(log), pitch_limit_(stored_pitch_limit()) {
    setObjectName(QStringLiteral("Form_M"));
    setWindowTitle(kAppTitle);
    setFont(ming_font(16));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Label9 = make_label(central, "Label9", "投手名字");
    Edit1_name = new QLineEdit(central);
    Edit1_name->setObjectName(QStringLiteral("Edit1_name"));
    Edit1_name->setValidator(new Cp950Validator(Edit1_name));
    RadioGroup_st = new RadioGroup(pitch::RadioGroup_st, central);
    RadioGroup_ball = new RadioGroup(pitch::RadioGroup_ball, central);
    RadioGroup_pos = new RadioGroup(pitch::RadioGroup_pos, central);
    RadioGroup_gb = new RadioGroup(pitch::RadioGroup_gb, central);
    RadioGroup_player = new RadioGroup(pitch::RadioGroup_player, central);
    RadioGroup_bp = new RadioGroup(pitch::RadioGroup_bp, central);
    RadioGroup_bf = new RadioGroup(pitch::RadioGroup_bf, central);
    Button_ok = make_button(central, "Button_ok", "確定");
    Button_next = make_button(central, "Button_next", "下一位");
    Button_run_out = make_button(central, "Button_run_out", "跑壘員出局");
    Button_change = make_button(central, "Button_change", "換投手");
    Label10 = make_label(central, "Label10", "目前好球數");
    Edit_g = make_box(central, "Edit_g", "0");
    Label11 = make_label(central, "Label11", "目前壞球數");
    Edit_b = make_box(central, "Edit_b", "0");
    Label7 = make_label(central, "Label7", "總好球數");
    Edit_tg = make_box(central, "Edit_tg", "0", true);
    Label8 = make_label(central, "Label8", "總壞球數");
    Edit_tb = make_box(central, "Edit_tb", "0", true);
    Label13 = make_label(central, "Label13", "目前出局數");
    Edit_out = make_box(central, "Edit_out", "0");
    Label12 = make_label(central, "Label12", "目前局數");
    Edit_game = make_box(central, "Edit_game", "1");
    Panel_pitcher = new PitcherPanel(central);
    Label_limit = new QLabel(this);
    Label_limit->setObjectName(QStringLiteral("Label_limit"));
    statusBar()->addWidget(Label_limit, 1);
    statusBar()->setSizeGripEnabled(false);

    // Column 1: the pitcher and what he threw; 2: where and strike or ball; 3: the batter; 4: the batted
    // ball; below them the buttons that move the game on. Beside them the pitcher on the mound and the
    // count. The choice groups sit close, so the window fits a 768-pixel screen at 125% scale.
    for (RadioGroup* g : {RadioGroup_st, RadioGroup_ball, RadioGroup_pos, RadioGroup_gb, RadioGroup_player,
                          RadioGroup_bp, RadioGroup_bf})
        static_cast<QGridLayout*>(g->layout())->setVerticalSpacing(2);
    auto* pitcher = new QVBoxLayout;
    pitcher->addWidget(Label9);
    pitcher->addWidget(Edit1_name);
    pitcher->addWidget(RadioGroup_st);
    pitcher->addWidget(RadioGroup_ball);
    pitcher->addStretch();
    auto* where = new QVBoxLayout;
    where->addWidget(RadioGroup_pos);
    where->addWidget(RadioGroup_gb);
    where->addStretch();
    auto* batted = new QVBoxLayout;
    batted->addWidget(RadioGroup_bp);
    batted->addWidget(RadioGroup_bf);
    batted->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addLayout(pitcher);
    groups->addLayout(where);
    groups->addWidget(RadioGroup_player, 0, Qt::AlignTop);
    groups->addLayout(batted);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button_ok, Button_next, Button_run_out, Button_change}) {
        b->setMinimumHeight(36);
        buttons->addWidget(b);
    }
    auto* entry = new QVBoxLayout;
    entry->addLayout(groups);
    entry->addLayout(buttons);

    // The count of this at-bat beside the game's totals, then the outs and the inning.
    auto* counts = new QGridLayout;
    const std::pair<QLabel*, QLineEdit*> boxes[] = {{Label10, Edit_g},   {Label11, Edit_b},
                                                    {Label13, Edit_out}, {Label7, Edit_tg},
                                                    {Label8, Edit_tb},   {Label12, Edit_game}};
    for (int i = 0; i < 6; ++i) {
        counts->addWidget(boxes[i].first, i % 3, (i / 3) * 2, Qt::AlignRight);
        counts->addWidget(boxes[i].second, i % 3, (i / 3) * 2 + 1);
    }
    auto* side = new QVBoxLayout;
    side->addWidget(Panel_pitcher, 1);
    side->addLayout(counts);

    auto* all = new QHBoxLayout(central);
    all->addLayout(entry);
    all->addLayout(side);

    build_menu();

    on_click(Button_ok, this, &TForm_M::Button_okClick);
    on_click(Button_next, this, &TForm_M::Button_nextClick);
    on_click(Button_run_out, this, &TForm_M::Button_run_outClick);
    on_click(Button_change, this, &TForm_M::Button_changeClick);
    // Before his first pitch the panel shows the name and hand as they are being entered.
    connect(Edit1_name, &QLineEdit::textChanged, this, &TForm_M::show_pitcher);
    for (int i = 0; i < RadioGroup_st->count(); ++i)
        connect(RadioGroup_st->item(i), &QAbstractButton::toggled, this, &TForm_M::show_pitcher);
    // A click on the zone map picks that location for the next pitch.
    connect(Panel_pitcher->Map, &ZoneMap::locationClicked, this,
            [this](std::int32_t pos) { RadioGroup_pos->setItemIndex(pos - 1); });

    FormCreate();
    // A fixed border: the window keeps the size its contents need.
    all->setSizeConstraint(QLayout::SetFixedSize);
    setFixedSize(sizeHint());
}

void TForm_M::build_menu() {
    MainMenu_M = menuBar();
    MainMenu_M->setObjectName(QStringLiteral("MainMenu_M"));
    N1 = MainMenu_M->addMenu(QStringLiteral("功能表"));
    N1->setObjectName(QStringLiteral("N1"));
    N_result = make_item(N1, "N_result", "統計表");
    N_tolball = make_item(N1, "N_tolball", "顯示目前所有球數");
    N_set = make_item(N1, "N_set", "配球表");
    N_play_safe = make_item(N1, "N_play_safe", "安打統計表");
    N_bad = make_item(N1, "N_bad", "壞球統計表");
    N_no = make_item(N1, "N_no", "揮棒落空統計表");
    N_fly = make_item(N1, "N_fly", "高飛接殺統計表");
    N_23_out = make_item(N1, "N_23_out", "雙、三殺打統計表");
    N_short = make_item(N1, "N_short", "短打統計表");
    N1->addSeparator();
    N_zone = make_item(N1, "N_zone", "好球帶分布圖");
    N_limit = make_item(N1, "N_limit", "投球數上限…");
    N1->addSeparator();
    N_close = make_item(N1, "N_close", "結束");
    N2 = MainMenu_M->addMenu(QStringLiteral("相關資訊"));
    N2->setObjectName(QStringLiteral("N2"));
    N_edit = make_item(N2, "N_edit", "程式作者");

    on_click(N_result, this, &TForm_M::N_resultClick);
    on_click(N_tolball, this, &TForm_M::N_tolballClick);
    on_click(N_set, this, &TForm_M::N_setClick);
    on_click(N_play_safe, this, &TForm_M::N_play_safeClick);
    on_click(N_bad, this, &TForm_M::N_badClick);
    on_click(N_no, this, &TForm_M::N_noClick);
    on_click(N_fly, this, &TForm_M::N_flyClick);
    on_click(N_23_out, this, &TForm_M::N_23_outClick);
    on_click(N_short, this, &TForm_M::N_shortClick);
    on_click(N_zone, this, &TForm_M::N_zoneClick);
    on_click(N_limit, this, &TForm_M::N_limitClick);
    on_click(N_close, this, &TForm_M::N_closeClick);
    on_click(N_edit, this, &TForm_M::N_editClick);
}

void TForm_M::FormCreate() {
    log_.reset();
    show_log();
}

PitchInput TForm_M::read_input() const {
    PitchInput in;
    in.ball = RadioGroup_ball->itemIndex() + 1;
    in.pos = RadioGroup_pos->itemIndex() + 1;
    in.gb = RadioGroup_gb->itemIndex() + 1;
    in.player = RadioGroup_player->itemIndex() + 1;
    in.bp = RadioGroup_bp->itemIndex() + 1;
    in.bf = RadioGroup_bf->itemIndex() + 1;
    in.hand = RadioGroup_st->itemIndex() + 1;
    in.name = Edit1_name->text().toStdString();
    return in;
}

// Every box and "確定" follow the log, whatever changed it.
void TForm_M::show_log() {
    Edit_tg->setText(QString::number(log_.strike_total));
    Edit_tb->setText(QString::number(log_.ball_total));
    Edit_g->setText(QString::number(log_.strike_now));
    Edit_b->setText(QString::number(log_.ball_now));
    Edit_out->setText(QString::number(log_.out_n));
    Edit_game->setText(QString::number(log_.inning_no));
    Button_ok->setEnabled(!log_.atbat_over);
    show_pitcher();
}

void TForm_M::show_pitcher() {
    const PitcherFigures f =
        current_pitcher_figures(log_, Edit1_name->text().toStdString(), RadioGroup_st->itemIndex() + 1);
    const LimitState state = limit_state(f.pitches, pitch_limit_);
    Panel_pitcher->show_figures(f, state);
    // The status bar says it too, and only at the limit: no box ever stands in the way of entry.
    const bool alarm = state == LimitState::alarm;
    mark_limit(Label_limit, alarm ? state : LimitState::normal);
    Label_limit->setText(alarm ? QStringLiteral("投球數已達上限（%1 球）").arg(pitch_limit_) : QString());
}

void TForm_M::Button_okClick() {
    const RecordResult r = record_pitch(log_, read_input());
    if (r != RecordResult::recorded) {
        show_message(this, QString::fromUtf8(refusal_text(r)));
        return;
    }
    show_log();
}

void TForm_M::Button_nextClick() {
    if (!log_.atbat_over)
        return;
    next_batter(log_);
    show_log();
}

void TForm_M::Button_run_outClick() {
    runner_out(log_);
    show_log();
}

void TForm_M::Button_changeClick() {
    if (!change_pitcher(log_)) {
        show_message(this, QString::fromUtf8(kPitcherLimitText));
        return;
    }
    Edit1_name->clear();
    show_log();
}

void TForm_M::open(const QAction* item) {
    if (open_window_)
        open_window_(*item);
}

void TForm_M::N_resultClick() {
    open(N_result);
}
void TForm_M::N_tolballClick() {
    open(N_tolball);
}
void TForm_M::N_setClick() {
    open(N_set);
}
void TForm_M::N_play_safeClick() {
    open(N_play_safe);
}
void TForm_M::N_badClick() {
    open(N_bad);
}
void TForm_M::N_noClick() {
    open(N_no);
}
void TForm_M::N_flyClick() {
    open(N_fly);
}
void TForm_M::N_23_outClick() {
    open(N_23_out);
}
void TForm_M::N_shortClick() {
    open(N_short);
}
void TForm_M::N_zoneClick() {
    open(N_zone);
}

void TForm_M::N_limitClick() {
    TForm_limit dialog(pitch_limit_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    pitch_limit_ = dialog.limit();
    store_pitch_limit(pitch_limit_);
    show_pitcher();
}

void TForm_M::N_editClick() {
    open(N_edit);
}

void TForm_M::N_closeClick() {
    if (exit_)
        exit_();
    else
        close();
}

} // namespace pitch
