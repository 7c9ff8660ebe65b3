// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/same_work_window.h"

#include "entry/entry_keys.h"
#include "log/codes.h"
#include "ui/screen_fit.h"
#include "ui/spray_chart.h"
#include "ui/ui_kit.h"
#include "ui/zone_map.h"

#include <QActionGroup>
#include <QButtonGroup>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace pitch::bench {
namespace {

// A choice group as plain Qt builds it: radio buttons in columns, each single column with a column of
// key marks beside it, and every item's key in its tooltip.
QGroupBox* group_of(const CodeGroup& codes, KeyGroup which, QWidget* parent) {
    auto* box = new QGroupBox(qs(codes.caption), parent);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    auto* buttons = new QButtonGroup(box);
    const int rows = (codes.size() + codes.columns - 1) / codes.columns;
    for (int i = 0; i < codes.size(); ++i) {
        auto* b = new QRadioButton(qs(codes.items[static_cast<std::size_t>(i)]), box);
        buttons->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows * 2);
    }
    buttons->button(0)->setChecked(true);
    for (const EntryKey& key : entry_keys()) {
        if (key.mark != which)
            continue;
        const int item = key.choose[static_cast<int>(which)];
        const QString tip = key_name(key) + QStringLiteral("：") + key.does;
        buttons->button(item)->setToolTip(tip);
        if (codes.columns > 1)
            continue;
        auto* mark = new QLabel(key_name(key), box);
        mark->setFont(key_font(std::max(9, QFontInfo(box->font()).pixelSize() * 3 / 4)));
        mark->setForegroundRole(QPalette::PlaceholderText);
        mark->setToolTip(tip);
        grid->addWidget(mark, item, 1);
    }
    return box;
}

QLabel* value_label(QWidget* parent, const QString& text) {
    auto* value = new QLabel(text, parent);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(parent->fontMetrics().horizontalAdvance(QStringLiteral("100.0%")) + 2);
    return value;
}

// The pitcher on the mound: name, rest warning, speed drop and hand; eight figures with their captions
// and the splits by the batter's side; his line; his speeds beside the map's side box and 篩選 button;
// his zone map.
QGroupBox* pitcher_panel(QWidget* parent) {
    auto* panel = new QGroupBox(QStringLiteral("目前投手"), parent);
    auto* rest = new QLabel(panel);
    rest->setStyleSheet(QStringLiteral("color: #c00000;"));
    rest->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rest->hide();
    auto* drop = new QLabel(panel);
    drop->setMargin(2);
    drop->setAutoFillBackground(true);
    drop->hide();
    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(panel));
    who->addWidget(rest, 1);
    who->addWidget(drop);
    who->addWidget(new QLabel(qs(RadioGroup_st.items[0]), panel));
    auto* figures = new QGridLayout;
    figures->setVerticalSpacing(2);
    const char* captions[] = {"投球數", "好球", "壞球", "好球率", "首球好球", "面對打者", "揮空", "被安打"};
    const char* values[] = {"0", "0", "0", "-", "0/0", "0", "0", "0"};
    for (int i = 0; i < 8; ++i) {
        figures->addWidget(new QLabel(QString::fromUtf8(captions[i]), panel), i / 2, (i % 2) * 2);
        QLabel* value = value_label(panel, QString::fromUtf8(values[i]));
        if (i == 0)
            value->setMargin(2); // room for the pitch count's limit mark
        figures->addWidget(value, i / 2, (i % 2) * 2 + 1);
    }
    figures->setColumnMinimumWidth(2, panel->fontMetrics().horizontalAdvance(QStringLiteral("首球好球")) + 4);
    const char* sides[] = {"對左打", "對右打"};
    for (int i = 0; i < 2; ++i) {
        figures->addWidget(new QLabel(QString::fromUtf8(sides[i]), panel), 4 + i, 0);
        figures->addWidget(value_label(panel, QStringLiteral("0 球 好球率 -")), 4 + i, 1, 1, 3);
    }
    auto* line =
        new QLabel(QStringLiteral("0.0 局 打者 0 被安打 0 滾地 0 飛球 0\n三振 0（看 0） 四壞 0（故意 0） "
                                  "觸身 0\n首球好球後勝 0/0（-）"),
                   panel);
    line->setFont(ming_font(12));
    // Its size policy before the wrapping, which asks for its height at each width, as a wrapped line
    // in a panel of fixed width must (a policy set after would drop it).
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    line->setWordWrap(true);
    auto* speeds = new QLabel(panel);
    speeds->setFont(ming_font(12));
    auto* speed_row = new QHBoxLayout;
    speed_row->addWidget(speeds, 1);
    speed_row->addWidget(make_side_filter(panel, "ComboBox_side"));
    speed_row->addWidget(new ZoneFilterButton(panel));
    auto* all = new QVBoxLayout(panel);
    all->setSpacing(2);
    all->addLayout(who);
    all->addLayout(figures);
    all->addWidget(line);
    all->addLayout(speed_row);
    all->addWidget(new ZoneMap(panel), 0, Qt::AlignHCenter);
    all->addStretch();
    return panel;
}

// The menu bar's items: captions, with the shortcuts the main window gives them; an empty caption is
// a separator.
struct Item {
    const char* caption;
    QList<QKeySequence> keys = {};
};

void add_items(QMenu* menu, std::initializer_list<Item> items) {
    for (const Item& item : items) {
        if (!*item.caption)
            menu->addSeparator();
        else
            menu->addAction(QString::fromUtf8(item.caption))->setShortcuts(item.keys);
    }
}

void add_menus(QMenuBar* bar) {
    QMenu* main = bar->addMenu(QStringLiteral("功能表"));
    add_items(main, {{"統計表"},
                     {"顯示目前所有球數"},
                     {"配球表"},
                     {"安打統計表"},
                     {"壞球統計表"},
                     {"揮棒落空統計表"},
                     {"高飛接殺統計表"},
                     {"雙、三殺打統計表"},
                     {"短打統計表"},
                     {""},
                     {"好球帶分布圖"},
                     {"擊球分布圖"},
                     {"投球數上限…"}});
    QMenu* units = main->addMenu(QStringLiteral("球速單位"));
    auto* unit_group = new QActionGroup(bar);
    for (const char* unit : {"km/h", "mph"}) {
        QAction* a = units->addAction(QString::fromUtf8(unit));
        a->setCheckable(true);
        unit_group->addAction(a);
    }
    unit_group->actions().constFirst()->setChecked(true);
    add_items(main, {{"休息規則…"},
                     {"即時畫面…"},
                     {"圖表…"},
                     {""},
                     {"匯出試算表…"},
                     {"匯出 CSV…"},
                     {"匯出 PDF…"},
                     {"列印…", QKeySequence::keyBindings(QKeySequence::Print)},
                     {""},
                     {"結束"}});
    QMenu* game = bar->addMenu(QStringLiteral("比賽"));
    add_items(game,
              {{"復原", QKeySequence::keyBindings(QKeySequence::Undo)},
               {"重做", {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
               {"更正投手…"},
               {"比賽資料…"},
               {"對手打序…"},
               {"打者紀錄"},
               {"投手工作量"},
               {"球季統計"},
               {"對手分析"},
               {"球員名單…"},
               {""},
               {"開啟比賽…", {QKeySequence::Open}},
               {"儲存比賽", {QKeySequence::Save}},
               {"另存比賽…", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
               {""},
               {"匯入比賽…"},
               {"重建比賽庫"},
               {"比賽庫設定…"}});
    QMenu* about = bar->addMenu(QStringLiteral("相關資訊"));
    add_items(about, {{"按鍵說明", {QKeySequence(Qt::Key_F1)}}, {"程式作者"}});
}

} // namespace

// The same controls in the same fonts and layout: the name box and the speed box, seven choice groups
// with their key marks, the small field, four buttons, the batter line, the pitcher panel, the count
// boxes, the status bar, the menus and a shortcut for every key of the scheme; in a scroll area where
// the screen cannot hold the window, as the main window is.
std::unique_ptr<QMainWindow> same_work_window() {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(kAppTitle);
    window->setFont(ming_font(16));
    auto* central = new QWidget(window.get());
    window->setCentralWidget(central);

    auto* name = new QLineEdit(central);
    name->setFocus(); // the keyboard starts in the name box
    auto* speed = new QLineEdit(central);
    speed->setFixedWidth(speed->fontMetrics().horizontalAdvance(QStringLiteral("Alt+K")) + 16);
    auto* pitcher = new QVBoxLayout;
    pitcher->addWidget(new QLabel(QStringLiteral("投手名字"), central));
    pitcher->addWidget(name);
    pitcher->addWidget(group_of(RadioGroup_st, KeyGroup::st, central));
    pitcher->addWidget(group_of(RadioGroup_ball, KeyGroup::ball, central));
    pitcher->addStretch();
    auto* where = new QVBoxLayout;
    where->addWidget(group_of(RadioGroup_pos, KeyGroup::pos, central));
    where->addWidget(group_of(RadioGroup_gb, KeyGroup::gb, central));
    auto* speed_row = new QHBoxLayout;
    speed_row->addWidget(new QLabel(QStringLiteral("球速 km/h"), central));
    speed_row->addWidget(speed);
    speed_row->addStretch();
    where->addLayout(speed_row);
    where->addStretch();
    auto* batted = new QVBoxLayout;
    batted->addWidget(group_of(RadioGroup_bp, KeyGroup::bp, central));
    batted->addWidget(group_of(RadioGroup_bf, KeyGroup::bf, central));
    batted->addWidget(new FieldSpotBox(central), 0, Qt::AlignHCenter);
    batted->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addLayout(pitcher);
    groups->addLayout(where);
    groups->addWidget(group_of(RadioGroup_player, KeyGroup::player, central), 0, Qt::AlignTop);
    groups->addLayout(batted);
    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"確定", "下一位", "跑壘員出局", "換投手"}) {
        auto* b = new QPushButton(QString::fromUtf8(caption), central);
        b->setMinimumHeight(36);
        b->setToolTip(QString::fromUtf8(caption));
        buttons->addWidget(b);
    }
    auto* entry = new QVBoxLayout;
    entry->addLayout(groups);
    entry->addLayout(buttons);

    auto* counts = new QGridLayout;
    const char* count_labels[] = {"目前好球數", "目前壞球數", "目前出局數",
                                  "總好球數",   "總壞球數",   "目前局數"};
    for (int i = 0; i < 6; ++i) {
        counts->addWidget(new QLabel(QString::fromUtf8(count_labels[i]), central), i % 3, (i / 3) * 2,
                          Qt::AlignRight);
        auto* box = new QLineEdit(i == 5 ? QStringLiteral("1") : QStringLiteral("0"), central);
        box->setReadOnly(true);
        box->setFixedWidth(48);
        counts->addWidget(box, i % 3, (i / 3) * 2 + 1);
    }
    auto* batter = new QLabel(QStringLiteral("第 1 棒"), central);
    batter->setFont(ming_font(16, true));
    auto* side = new QVBoxLayout;
    side->addWidget(batter);
    side->addWidget(pitcher_panel(central), 1);
    side->addLayout(counts);
    auto* all = new QHBoxLayout(central);
    all->addLayout(entry);
    all->addLayout(side);

    // The reason a name is refused, the pitch limit, the rest warning and the live view.
    QStatusBar* status = window->statusBar();
    status->setSizeGripEnabled(false);
    for (int i = 0; i < 4; ++i)
        status->addWidget(new QLabel(status), 1);
    status->findChildren<QLabel*>()[3]->hide(); // the live view's, until it runs
    status->findChildren<QLabel*>()[2]->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));

    add_menus(window->menuBar());
    for (const EntryKey& key : entry_keys()) {
        if (key.command == KeyCommand::leave_name_box || key.command == KeyCommand::key_card)
            continue;
        if (key.command == KeyCommand::speed_box) {
            speed->setToolTip(key_name(key) + QStringLiteral("：") + key.does);
            speed->setPlaceholderText(key_name(key));
        }
        auto* shortcut = new QShortcut(window.get());
        shortcut->setKeys(key.keys);
    }

    all->setSizeConstraint(QLayout::SetFixedSize);
    const QSize room = window_room(*window).size(), full = window->sizeHint();
    if (room.expandedTo(full) == room) {
        window->setFixedSize(full);
    } else {
        auto* scroll = new QScrollArea(window.get());
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(window->takeCentralWidget());
        window->setCentralWidget(scroll);
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        window->resize((full + QSize(bar, bar)).boundedTo(room));
    }
    return window;
}

} // namespace pitch::bench
