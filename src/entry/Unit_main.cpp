// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/Unit_main.h"

#include "entry/batters.h"
#include "entry/name_box.h"
#include "entry/pitch_limit.h"
#include "season/Unit_roster.h"
#include "ui/screen_fit.h"

#include "text/dates.h"
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace pitch {
namespace {

// What must not be missed in the status bar.
const QString kWarning = QStringLiteral("color: #c00000; font-weight: bold;");

// A box that shows a count: the game sets it, the keyboard never lands in it.
QLineEdit* make_box(QWidget* parent, const char* name, const char* text) {
    auto* e = new QLineEdit(QString::fromUtf8(text), parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFixedWidth(48);
    return e;
}

} // namespace

TForm_M::TForm_M(GameSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session), pitch_limit_(stored_pitch_limit()),
      own_limit_(pitch_limit_set()) {
    setObjectName(QStringLiteral("Form_M"));
    setWindowTitle(kAppTitle);
    setFont(ming_font(16));
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Label9 = make_label(central, "Label9", "投手名字");
    Edit1_name = new QLineEdit(central);
    Edit1_name->setObjectName(QStringLiteral("Edit1_name"));
    // The reason stays until the text in the box is a name that can be taken.
    Edit1_name->setValidator(new NameValidator(Edit1_name, [this](const NameVerdict& v) {
        if (v.held)
            name_why_ = v.why;
        show_name_problem(v.why);
    }));
    Label_speed_unit = make_label(central, "Label_speed_unit", "球速 km/h");
    Edit_speed = new QLineEdit(central);
    Edit_speed->setObjectName(QStringLiteral("Edit_speed"));
    Edit_speed->setAccessibleName(QStringLiteral("球速"));
    Edit_speed->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Edit_speed));
    Edit_speed->setFixedWidth(Edit_speed->fontMetrics().horizontalAdvance(QStringLiteral("Alt+K")) + 16);
    RadioGroup_st = new RadioGroup(pitch::RadioGroup_st, central);
    RadioGroup_ball = new RadioGroup(pitch::RadioGroup_ball, central);
    RadioGroup_pos = new RadioGroup(pitch::RadioGroup_pos, central);
    RadioGroup_gb = new RadioGroup(pitch::RadioGroup_gb, central);
    RadioGroup_player = new RadioGroup(pitch::RadioGroup_player, central);
    RadioGroup_bp = new RadioGroup(pitch::RadioGroup_bp, central);
    RadioGroup_bf = new RadioGroup(pitch::RadioGroup_bf, central);
    Field_spot = new FieldSpotBox(central);
    Button_ok = make_button(central, "Button_ok", "確定");
    Button_next = make_button(central, "Button_next", "下一位");
    Button_run_out = make_button(central, "Button_run_out", "跑壘員出局");
    Button_change = make_button(central, "Button_change", "換投手");
    Label10 = make_label(central, "Label10", "目前好球數");
    Edit_g = make_box(central, "Edit_g", "0");
    Label11 = make_label(central, "Label11", "目前壞球數");
    Edit_b = make_box(central, "Edit_b", "0");
    Label7 = make_label(central, "Label7", "總好球數");
    Edit_tg = make_box(central, "Edit_tg", "0");
    Label8 = make_label(central, "Label8", "總壞球數");
    Edit_tb = make_box(central, "Edit_tb", "0");
    Label13 = make_label(central, "Label13", "目前出局數");
    Edit_out = make_box(central, "Edit_out", "0");
    Label12 = make_label(central, "Label12", "目前局數");
    Edit_game = make_box(central, "Edit_game", "1");
    Label_batter = make_label(central, "Label_batter", "");
    Label_batter->setFont(ming_font(16, true));
    Panel_pitcher = new PitcherPanel(central);
    Panel_pitcher->setObjectName(QStringLiteral("Panel_pitcher"));
    // The status bar: why the name box refused an edit, the pitch limit reached, a pitcher who must rest.
    StatusBar_M = statusBar();
    StatusBar_M->setObjectName(QStringLiteral("StatusBar_M"));
    StatusBar_M->setSizeGripEnabled(false);
    Label_status = add_status_label(StatusBar_M, "Label_status");
    Label_limit = add_status_label(StatusBar_M, "Label_limit");
    Label_rest = add_status_label(StatusBar_M, "Label_rest_warning");
    Label_rest->setStyleSheet(kWarning);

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
    // The radar's speed under strike or ball, where the column has room to spare.
    auto* speed = new QHBoxLayout;
    speed->addWidget(Label_speed_unit);
    speed->addWidget(Edit_speed);
    speed->addStretch();
    where->addLayout(speed);
    where->addStretch();
    auto* batted = new QVBoxLayout;
    batted->addWidget(RadioGroup_bp);
    batted->addWidget(RadioGroup_bf);
    batted->addWidget(Field_spot, 0, Qt::AlignHCenter);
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
    side->addWidget(Label_batter);
    side->addWidget(Panel_pitcher, 1);
    side->addLayout(counts);

    auto* all = new QHBoxLayout(central);
    all->addLayout(entry);
    all->addLayout(side);

    build_menu();
    bind_keys();
    set_speed_unit(stored_speed_unit());

    on_click(Button_ok, this, &TForm_M::Button_okClick);
    on_click(Button_next, this, &TForm_M::Button_nextClick);
    on_click(Button_run_out, this, &TForm_M::Button_run_outClick);
    on_click(Button_change, this, &TForm_M::Button_changeClick);
    // Before his first pitch the panel shows the name and hand as they are being entered.
    connect(Edit1_name, &QLineEdit::textChanged, this, &TForm_M::show_pitcher);
    for (int i = 0; i < RadioGroup_st->count(); ++i)
        connect(RadioGroup_st->item(i), &QAbstractButton::toggled, this, &TForm_M::show_pitcher);
    // A click on the zone map picks that location for the next pitch.
    connect(Panel_pitcher, &PitcherPanel::locationClicked, this, [this](std::int32_t pos) {
        RadioGroup_pos->setItemIndex(pos - 1);
        chosen_ = true;
    });
    // A spot clicked on the small field chooses the direction of its sector; the scorer may change it.
    connect(Field_spot, &FieldSpotBox::spotClicked, this, [this](FieldSpot spot) {
        RadioGroup_bp->setItemIndex(sector_of(spot) - 1);
        chosen_ = true;
    });
    // A choice clicked (or pressed with the space bar) is a choice of this pitch, as a pitch key is.
    for (RadioGroup* g :
         {RadioGroup_ball, RadioGroup_pos, RadioGroup_gb, RadioGroup_player, RadioGroup_bp, RadioGroup_bf})
        for (int i = 0; i < g->count(); ++i)
            connect(g->item(i), &QAbstractButton::clicked, this, [this] { chosen_ = true; });
    // Used by mouse or by their Alt keys: they never keep the keyboard from the entry.
    Button_run_out->setFocusPolicy(Qt::NoFocus);
    Button_change->setFocusPolicy(Qt::NoFocus);

    FormCreate();
    fix_size_or_scroll(*this, "ScrollBox_M");
    Edit1_name->setFocus(); // the first thing to enter is the pitcher's name
}

TForm_M::~TForm_M() {
    Edit1_name->setValidator(nullptr);
}

void TForm_M::build_menu() {
    MainMenu_M = menuBar();
    MainMenu_M->setObjectName(QStringLiteral("MainMenu_M"));
    N1 = MainMenu_M->addMenu(QStringLiteral("功能表"));
    N1->setObjectName(QStringLiteral("N1"));
    N_limit = make_item(N1, "N_limit", "投球數上限…");
    N_speed_unit = N1->addMenu(QStringLiteral("球速單位"));
    N_speed_unit->setObjectName(QStringLiteral("N_speed_unit"));
    N_speed_kmh = make_item(N_speed_unit, "N_speed_kmh", "km/h");
    N_speed_mph = make_item(N_speed_unit, "N_speed_mph", "mph");
    auto* units = new QActionGroup(this);
    for (QAction* a : {N_speed_kmh, N_speed_mph}) {
        a->setCheckable(true);
        units->addAction(a);
    }
    // The unit chosen is kept for the next start; the window's own start only reads it.
    for (const auto& [item, unit] :
         {std::pair{N_speed_kmh, SpeedUnit::kmh}, std::pair{N_speed_mph, SpeedUnit::mph}})
        connect(item, &QAction::triggered, this, [this, unit] {
            store_speed_unit(unit);
            set_speed_unit(unit);
        });
    N_close = make_item(N1, "N_close", "結束");
    N_game = MainMenu_M->addMenu(QStringLiteral("比賽"));
    N_game->setObjectName(QStringLiteral("N_game"));
    N_undo = make_item(N_game, "N_undo", "復原");
    N_undo->setShortcuts(QKeySequence::Undo);
    N_redo = make_item(N_game, "N_redo", "重做");
    N_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    N2 = MainMenu_M->addMenu(QStringLiteral("相關資訊"));
    N2->setObjectName(QStringLiteral("N2"));

    on_click(N_limit, this, &TForm_M::N_limitClick);
    on_click(N_close, this, &TForm_M::N_closeClick);
    on_click(N_undo, this, &TForm_M::N_undoClick);
    on_click(N_redo, this, &TForm_M::N_redoClick);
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
        case KeyCommand::speed_box:
            Edit_speed->setToolTip(tip);
            Edit_speed->setPlaceholderText(key_name(key));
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
    new NameBoxKeys(Edit1_name, [this](bool) { focus_next_step(); });
    // Enter in the speed box records the pitch (or calls the next batter); the keyboard goes back to
    // the entry unless the speed was refused.
    new NameBoxKeys(Edit_speed, [this](bool enter) {
        if (enter)
            press(command_key(KeyCommand::enter));
        if (!enter || Edit_speed->text().isEmpty())
            focus_next_step();
    });
}

RadioGroup* TForm_M::group(KeyGroup g) const {
    RadioGroup* const groups[kKeyGroups] = {RadioGroup_st,     RadioGroup_ball, RadioGroup_pos, RadioGroup_gb,
                                            RadioGroup_player, RadioGroup_bp,   RadioGroup_bf};
    return groups[static_cast<int>(g)];
}

void TForm_M::press(const EntryKey& key) {
    // An open list or menu reads its own keys: Enter there chooses in it, never records a pitch.
    if (QApplication::activePopupWidget())
        return;
    for (int g = 0; g < kKeyGroups; ++g)
        if (key.choose[g] >= 0) {
            group(static_cast<KeyGroup>(g))
                ->setItemIndex(chosen_item(key, static_cast<KeyGroup>(g), left_batter_));
            chosen_ |= static_cast<KeyGroup>(g) != KeyGroup::st;
        }
    switch (key.command) {
    case KeyCommand::enter:
        // Enter alone after a pitch would record it again: a pitch needs a choice of its own first.
        if (log().atbat_over)
            Button_next->click();
        else if (chosen_)
            Button_ok->click();
        else
            Label_status->setText(QStringLiteral("請先選擇這一球"));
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
    case KeyCommand::speed_box:
        Edit_speed->setFocus(Qt::ShortcutFocusReason);
        Edit_speed->selectAll();
        break;
    case KeyCommand::switch_side:
        enter(side_action(
            batter_up(log(), pitching_hand(log(), RadioGroup_st->itemIndex() + 1)).bats == 'L' ? 'R' : 'L'));
        break;
    default:
        break;
    }
}

void TForm_M::focus_next_step() {
    (log().atbat_over ? Button_next : Button_ok)->setFocus(Qt::OtherFocusReason);
}

void TForm_M::FormCreate() {
    // The window starts on the empty game. A new session is that already: loading it again would only
    // build, zero and copy another log.
    if (session_.game().can_undo() || session_.game().can_redo())
        session_.load({});
    // The title follows the game's file whoever saved it.
    session_.observe([window = QPointer<TForm_M>(this)](GameEvent) {
        if (window)
            window->show_game_file();
    });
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
    if (in.bp != kNone) // a spot left on the field once the direction went back to 無 is no spot
        in.spot = Field_spot->spot();
    return in;
}

// Every box and "確定" follow the log, whatever changed it.
void TForm_M::show_log() {
    const PitchLog& l = log();
    Edit_tg->setText(QString::number(l.strike_total));
    Edit_tb->setText(QString::number(l.ball_total));
    Edit_g->setText(QString::number(l.strike_now));
    Edit_b->setText(QString::number(l.ball_now));
    Edit_out->setText(QString::number(l.out_n));
    Edit_game->setText(QString::number(l.inning_no));
    Button_ok->setEnabled(!l.atbat_over);
    N_undo->setEnabled(session_.game().can_undo());
    N_redo->setEnabled(session_.game().can_redo());
    show_pitcher();
    if (!session_.unprotected_reason().empty())
        warn_unprotected(qs(session_.unprotected_reason()));
    show_game_file();
    // The keyboard follows the game: "下一位" once an at-bat has ended, then "確定" again.
    if (l.atbat_over || Button_next->hasFocus())
        focus_next_step();
}

// Every entry goes through the session, so that it can be taken back and is journaled.
bool TForm_M::enter(const Action& a) {
    const ActionResult r = session_.enter(a, date_text(today()));
    if (!r.refusal.empty()) {
        Label_status->setText(qs(r.reason)); // it stays while the box is up
        show_message(this, qs(r.told));
    }
    if (!r.applied)
        return false;
    show_name_problem(name_why_);
    if (a.kind == ActionKind::pitch)
        chosen_ = false;
    if (a.kind == ActionKind::change_pitcher) {
        Edit1_name->clear();
        Edit1_name->setFocus(Qt::OtherFocusReason); // the new pitcher's name comes next
    }
    if (a.kind == ActionKind::rename && a.pitcher == log().pitcher_no) { // the name box and hand follow
        Edit1_name->setText(qs(a.pitch.name));
        RadioGroup_st->setItemIndex(a.pitch.hand - 1);
    }
    show_log();
    return true;
}

void TForm_M::show_name_problem(const QString& why) {
    Label_status->setText(why);
    Edit1_name->setToolTip(why);
}

// The batter up, and the location keys marked where they choose for his side.
void TForm_M::show_batter() {
    // The side he bats from against the pitcher who throws the next pitch.
    const Batter up = batter_up(log(), pitching_hand(log(), RadioGroup_st->itemIndex() + 1));
    Label_batter->setText(qs(batter_text(log().slot_up, up)));
    const bool left = up.bats == 'L';
    if (left == left_batter_)
        return;
    left_batter_ = left;
    for (const EntryKey& key : entry_keys())
        if (key.mark == KeyGroup::pos) {
            const int item = chosen_item(key, KeyGroup::pos, left);
            RadioGroup_pos->setItemKey(item, key_name(key),
                                       key_name(key) + QStringLiteral("：") +
                                           qs(pitch::RadioGroup_pos.label(item + 1)));
        }
}

void TForm_M::show_pitcher() {
    show_batter();
    show_rest();
    const PitcherFigures f =
        current_pitcher_figures(log(), Edit1_name->text().toStdString(), RadioGroup_st->itemIndex() + 1);
    const HeldLimit held = held_limit(f.pitches, pitch_limit_, own_limit_, rest_.standing().day_left);
    Panel_pitcher->show_figures(f, held.state);
    Panel_pitcher->show_line(pitcher_line(log(), log().pitcher_no));
    Panel_pitcher->show_speed(speed_figures(log(), log().pitcher_no), speed_unit_);
    // The status bar says it too, and only at the limit: no box ever stands in the way of entry.
    mark_limit(Label_limit, held.state == LimitState::alarm ? held.state : LimitState::normal);
    Label_limit->setText(qs(limit_reached_text(held)));
}

// A game without a date is taken as played today: it is being charted as it is played.
void TForm_M::show_rest() {
    bool asked = true; // a question that failed leaves no warning
    guarded(this, [&] { asked = rest_.update(log(), date_text(today()), session_.id()); });
    if (!asked)
        return;
    const std::optional<std::string>& warning = rest_.standing().warning;
    const QString text = warning ? qs(*warning) : QString();
    Label_rest->setText(text);
    // The panel names him already: it shows the rest of the words.
    const QString named = qs(log().pitcher_name[static_cast<std::size_t>(log().pitcher_no)]) + u' ';
    Panel_pitcher->show_rest(text.startsWith(named) ? text.mid(named.size()) : text);
}

void TForm_M::set_rest_check(RestCheck check) {
    rest_.set_check(std::move(check));
    show_pitcher();
}

void TForm_M::set_day_limit(DayLimit limit) {
    rest_.set_day_limit(std::move(limit));
    show_pitcher();
}

void TForm_M::recheck_rest() {
    rest_.forget(); // whoever is on the mound
    show_pitcher(); // his limit may follow the rules too
}

void TForm_M::Button_okClick() {
    const SpeedEntry speed = parse_speed(Edit_speed->text().toStdString(), speed_unit_);
    if (!speed.refused.empty()) {
        Label_status->setText(qs(speed.refused));
        return;
    }
    PitchInput in = read_input();
    in.kmh = speed.kmh;
    const std::int32_t before = log().pitch_n;
    enter(pitch_action(std::move(in)));
    if (log().pitch_n > before) {
        Edit_speed->clear(); // each pitch its own reading, and its own spot
        Field_spot->set_spot({});
    }
}

// The unit speeds are typed and shown in, kept between runs.
void TForm_M::set_speed_unit(SpeedUnit unit) {
    speed_unit_ = unit;
    (unit == SpeedUnit::mph ? N_speed_mph : N_speed_kmh)->setChecked(true);
    Label_speed_unit->setText(QStringLiteral("球速 ") + qs(unit_label(unit)));
    show_pitcher();
}

void TForm_M::Button_nextClick() {
    enter(plain_action(ActionKind::next_batter));
}

void TForm_M::Button_run_outClick() {
    enter(plain_action(ActionKind::runner_out));
}

void TForm_M::Button_changeClick() {
    enter(plain_action(ActionKind::change_pitcher));
}

void TForm_M::show_replaced_game() {
    chosen_ = false; // the choices on the screen are those of a pitch recorded already
    show_log();
    emit gameReplaced();
}

// The name box shows what it showed before the action taken back: a pitch holds the box's text of its
// moment; a change of pitcher emptied a box that held his predecessor's name. The other actions leave
// the box as the observer left it.
void TForm_M::N_undoClick() {
    const Game& game = session_.game();
    if (!game.can_undo())
        return;
    const Action undone = game.actions().back();
    const std::int32_t pitch_no = log().pitch_n;
    session_.undo();
    if (undone.kind == ActionKind::pitch) {
        Edit1_name->setText(qs(undone.pitch.name));
        Edit_speed->setText(undone.pitch.kmh ? QString::number(shown_speed(undone.pitch.kmh, speed_unit_))
                                             : QString());
        Field_spot->set_spot(undone.pitch.spot);
    } else if (undone.kind == ActionKind::change_pitcher || undone.kind == ActionKind::rename)
        Edit1_name->setText(qs(game.name_box()));
    show_replaced_game();
    Label_status->setText(QStringLiteral("復原：") + qs(describe_action(undone, pitch_no)));
}

void TForm_M::N_redoClick() {
    if (!session_.redo())
        return;
    const Game& game = session_.game();
    const Action& redone = game.actions().back();
    if (redone.kind != ActionKind::next_batter && redone.kind != ActionKind::runner_out)
        Edit1_name->setText(qs(game.name_box()));
    show_replaced_game();
    Label_status->setText(QStringLiteral("重做：") + qs(describe_action(redone, log().pitch_n)));
}

void TForm_M::load_game(std::span<const Action> actions, std::span<const Action> redo,
                        const std::string& id) {
    session_.load(actions, redo, id);
    show_loaded_game();
}

// The window as the scorer left it: every choice of the last recorded pitch, his hand and the name box;
// the keyboard where the next key of a pitch works, or in the name box while the pitcher on the mound
// has no name yet.
void TForm_M::show_loaded_game() {
    if (const PitchInput* last = session_.game().last_pitch()) {
        const PitchInput& in = *last;
        const std::int32_t codes[kKeyGroups] = {in.hand, in.ball, in.pos, in.gb, in.player, in.bp, in.bf};
        for (int g = 0; g < kKeyGroups; ++g)
            group(static_cast<KeyGroup>(g))->setItemIndex(codes[g] - 1);
    }
    Edit1_name->setText(qs(session_.game().name_box()));
    show_replaced_game();
    if (Edit1_name->text().isEmpty() && log().name_taken == 0)
        Edit1_name->setFocus(Qt::OtherFocusReason);
    else
        focus_next_step();
}

void TForm_M::warn_unprotected(const QString& why) {
    if (!unprotected_) {
        unprotected_ = add_status_label(StatusBar_M, "unprotected_warning", true);
        unprotected_->setStyleSheet(kWarning);
    }
    unprotected_->setText(QStringLiteral("比賽未受保護，當機時將會遺失：") + why);
}

// The game file's name in the title once there is one, with Qt's mark while the game has changes that
// are not in it.
void TForm_M::show_game_file() {
    const std::string& file = session_.game_file();
    setWindowTitle(file.empty() ? kAppTitle
                                : QFileInfo(qs(file)).fileName() + QStringLiteral("[*] - ") + kAppTitle);
    if (!file.empty())
        setWindowModified(session_.modified());
}

QMenu* TForm_M::menu(Menu m) const {
    QMenu* const menus[] = {N1, N_game, N2}; // in Menu's order
    return menus[static_cast<int>(m)];
}

void TForm_M::show_status(const QString& text) {
    Label_status->setText(text);
}

void TForm_M::N_limitClick() {
    TForm_limit dialog(pitch_limit_, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    pitch_limit_ = dialog.limit();
    store_pitch_limit(pitch_limit_);
    own_limit_ = true;
    show_pitcher();
}

void TForm_M::set_roster_source(std::function<std::vector<RosterPlayer>()> roster) {
    complete_from_roster(Edit1_name, std::move(roster));
}

void TForm_M::N_closeClick() {
    if (exit_)
        exit_();
    else
        close();
}

} // namespace pitch
