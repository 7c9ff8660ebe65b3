#include "entry/Unit_main.h"

#include "entry/Unit_keys.h"
#include "text/cp950.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>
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

// While a name is typed, the keys of the scheme act as they would in any text box: letters and digits
// are typed, the others do nothing (the key card's key still opens the card); Esc or Enter hand the
// keyboard back to the entry.
class NameBoxKeys : public QObject {
  public:
    NameBoxKeys(QLineEdit* box, std::function<void()> leave) : QObject(box), leave_(std::move(leave)) {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const EntryKey* key = find_entry_key(static_cast<QKeyEvent*>(event)->keyCombination());
        if (!key || key->command == KeyCommand::key_card)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept(); // the box takes the key: no shortcut fires
            return true;
        }
        if (key->command == KeyCommand::leave_name_box || key->command == KeyCommand::enter) {
            leave_();
            return true;
        }
        // An Alt key of the scheme would type its letter into the name: it does nothing here.
        return key->keys.constFirst()[0].keyboardModifiers() & Qt::AltModifier;
    }

  private:
    std::function<void()> leave_;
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

TForm_M::TForm_M(PitchLog& log, QWidget* parent) : QMainWindow(parent), log_(log) {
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

    // Column 1: the pitcher and what he threw; 2: where and strike or ball; 3: the batter;
    // 4: the batted ball; below: the count and the buttons that move the game on.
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

    auto* counts = new QGridLayout;
    // The count of this at-bat and the outs on the first row, game totals and the inning below.
    const std::pair<QLabel*, QLineEdit*> boxes[] = {{Label10, Edit_g},   {Label11, Edit_b},
                                                    {Label13, Edit_out}, {Label7, Edit_tg},
                                                    {Label8, Edit_tb},   {Label12, Edit_game}};
    for (int i = 0; i < 6; ++i) {
        counts->addWidget(boxes[i].first, i / 3, (i % 3) * 2, Qt::AlignRight);
        counts->addWidget(boxes[i].second, i / 3, (i % 3) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button_ok, Button_next, Button_run_out, Button_change}) {
        b->setMinimumHeight(36);
        buttons->addWidget(b);
    }

    auto* top = new QHBoxLayout;
    top->addLayout(pitcher);
    top->addLayout(where);
    top->addWidget(RadioGroup_player, 0, Qt::AlignTop);
    top->addLayout(batted);
    auto* all = new QVBoxLayout(central);
    all->addLayout(top);
    all->addLayout(counts);
    all->addLayout(buttons);

    build_menu();
    bind_keys();

    on_click(Button_ok, this, &TForm_M::Button_okClick);
    on_click(Button_next, this, &TForm_M::Button_nextClick);
    on_click(Button_run_out, this, &TForm_M::Button_run_outClick);
    on_click(Button_change, this, &TForm_M::Button_changeClick);

    FormCreate();
    // A fixed border: the window keeps the size its contents need.
    all->setSizeConstraint(QLayout::SetFixedSize);
    setFixedSize(sizeHint());
    Edit1_name->setFocus(); // the first thing to enter is the pitcher's name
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
    N_close = make_item(N1, "N_close", "結束");
    N2 = MainMenu_M->addMenu(QStringLiteral("相關資訊"));
    N2->setObjectName(QStringLiteral("N2"));
    N_keys = make_item(N2, "N_keys", "按鍵說明");
    N_keys->setShortcuts(command_key(KeyCommand::key_card).keys);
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
    on_click(N_close, this, &TForm_M::N_closeClick);
    on_click(N_keys, this, &TForm_M::N_keysClick);
    on_click(N_edit, this, &TForm_M::N_editClick);
}

// Every key of the scheme acts anywhere in the window but in the name box, and shows itself beside
// the choice it makes and on the button it presses.
void TForm_M::bind_keys() {
    QStringList name_tips;
    for (const EntryKey& key : entry_keys()) {
        const QString tip = key_name(key) + QStringLiteral("：") + key.does;
        if (key.mark) {
            const int item = key.choose[static_cast<int>(*key.mark)];
            group(*key.mark)->setItemKey(item, key_name(key), tip);
        }
        switch (key.command) {
        case KeyCommand::enter:
            Button_ok->setToolTip(tip);
            Button_next->setToolTip(tip);
            break;
        case KeyCommand::run_out:
            Button_run_out->setToolTip(tip);
            break;
        case KeyCommand::change_pitcher:
            Button_change->setToolTip(tip);
            break;
        case KeyCommand::name_box:
        case KeyCommand::leave_name_box:
            name_tips << tip;
            break;
        default:
            break;
        }
        // The name box reads its own keys; the key card's key belongs to its menu item.
        if (key.command == KeyCommand::leave_name_box || key.command == KeyCommand::key_card)
            continue;
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(key.keys);
        shortcut->setAutoRepeat(false); // a key held down must not record pitch after pitch
        connect(shortcut, &QShortcut::activated, this, [this, &key] { press(key); });
    }
    Edit1_name->setToolTip(name_tips.join(u'\n'));
    new NameBoxKeys(Edit1_name, [this] { focus_next_step(); });
}

RadioGroup* TForm_M::group(KeyGroup g) const {
    RadioGroup* const groups[kKeyGroups] = {RadioGroup_st,     RadioGroup_ball, RadioGroup_pos, RadioGroup_gb,
                                            RadioGroup_player, RadioGroup_bp,   RadioGroup_bf};
    return groups[static_cast<int>(g)];
}

void TForm_M::press(const EntryKey& key) {
    for (int g = 0; g < kKeyGroups; ++g)
        if (key.choose[g] >= 0)
            group(static_cast<KeyGroup>(g))->setItemIndex(key.choose[g]);
    switch (key.command) {
    case KeyCommand::enter:
        (log_.atbat_over ? Button_next : Button_ok)->click();
        break;
    case KeyCommand::run_out:
        Button_run_out->click();
        break;
    case KeyCommand::change_pitcher:
        Button_change->click();
        break;
    case KeyCommand::name_box:
        Edit1_name->setFocus(Qt::ShortcutFocusReason);
        break;
    default:
        break;
    }
}

void TForm_M::focus_next_step() {
    (log_.atbat_over ? Button_next : Button_ok)->setFocus(Qt::OtherFocusReason);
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
    // The keyboard follows the game: "下一位" once an at-bat has ended, then "確定" again.
    if (log_.atbat_over || Button_next->hasFocus())
        focus_next_step();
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
    Edit1_name->setFocus(Qt::OtherFocusReason); // the new pitcher's name comes next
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
void TForm_M::N_keysClick() {
    if (!Form_keys)
        Form_keys = new TForm_keys(this);
    Form_keys->show();
    Form_keys->raise();
    Form_keys->activateWindow();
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
