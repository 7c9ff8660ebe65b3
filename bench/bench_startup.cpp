// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first paint of the main window. `bench_startup MODE` builds one of:
//   app   the program: set up as it starts (Qt's Chinese texts, the icon), every window built, the main
//         window shown (the splash left out);
//   bare  an empty QMainWindow;
//   label a QMainWindow holding one Chinese label, which is what loading the CJK font costs alone;
//   same  a plain Qt window doing the main window's work, set up as the program is: the same choice
//         groups with their key marks and tooltips, the pitcher panel with its figures and zone map, the
//         count boxes, buttons, status bar, menus and key shortcuts, in the same CJK font.
// It exits as soon as the main window has been painted once and prints two numbers: microseconds from
// PITCH_BENCH_T0 (the launcher's wall clock in seconds, as bash's EPOCHREALTIME gives it) to that paint,
// and the peak resident memory so far in KiB. bench/startup.sh runs the modes interleaved.
#include "app/app.h"
#include "app/forms.h"
#include "entry/Unit_main.h"
#include "entry/entry_keys.h"
#include "log/codes.h"
#include "ui/ui_kit.h"
#include "ui/zone_map.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace pitch;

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

// The pitcher on the mound: name and hand, eight figures with their captions, and his zone map.
QGroupBox* pitcher_panel(QWidget* parent) {
    auto* panel = new QGroupBox(QStringLiteral("目前投手"), parent);
    auto* who = new QHBoxLayout;
    who->addWidget(new QLabel(panel), 1);
    who->addWidget(new QLabel(panel));
    auto* figures = new QGridLayout;
    const char* captions[] = {"投球數", "好球", "壞球", "好球率", "首球好球", "面對打者", "揮空", "被安打"};
    for (int i = 0; i < 8; ++i) {
        figures->addWidget(new QLabel(QString::fromUtf8(captions[i]), panel), i / 2, (i % 2) * 2);
        auto* value = new QLabel(QStringLiteral("0"), panel);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(panel->fontMetrics().horizontalAdvance(QStringLiteral("100.0%")) + 2);
        figures->addWidget(value, i / 2, (i % 2) * 2 + 1);
    }
    auto* all = new QVBoxLayout(panel);
    all->addLayout(who);
    all->addLayout(figures);
    all->addWidget(new ZoneMap(panel), 0, Qt::AlignHCenter);
    all->addStretch();
    return panel;
}

// The main window's work written with plain Qt widgets: the baseline of what such a window costs. The
// same controls in the same fonts and layout: the name box, seven choice groups with their key marks,
// four buttons, the pitcher panel with its zone map, the count boxes, the status bar, three menus and a
// shortcut for every key of the scheme.
std::unique_ptr<QMainWindow> same_work_window() {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(kAppTitle);
    window->setFont(ming_font(16));
    auto* central = new QWidget(window.get());
    window->setCentralWidget(central);

    auto* pitcher = new QVBoxLayout;
    pitcher->addWidget(new QLabel(QStringLiteral("投手名字"), central));
    pitcher->addWidget(new QLineEdit(central));
    pitcher->addWidget(group_of(RadioGroup_st, KeyGroup::st, central));
    pitcher->addWidget(group_of(RadioGroup_ball, KeyGroup::ball, central));
    pitcher->addStretch();
    auto* where = new QVBoxLayout;
    where->addWidget(group_of(RadioGroup_pos, KeyGroup::pos, central));
    where->addWidget(group_of(RadioGroup_gb, KeyGroup::gb, central));
    where->addStretch();
    auto* batted = new QVBoxLayout;
    batted->addWidget(group_of(RadioGroup_bp, KeyGroup::bp, central));
    batted->addWidget(group_of(RadioGroup_bf, KeyGroup::bf, central));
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
        auto* box = new QLineEdit(QStringLiteral("0"), central);
        box->setFixedWidth(48);
        counts->addWidget(box, i % 3, (i / 3) * 2 + 1);
    }
    auto* side = new QVBoxLayout;
    side->addWidget(pitcher_panel(central), 1);
    side->addLayout(counts);
    auto* all = new QHBoxLayout(central);
    all->addLayout(entry);
    all->addLayout(side);

    window->statusBar()->setSizeGripEnabled(false);
    window->statusBar()->addWidget(new QLabel(window->statusBar()), 1);
    window->statusBar()->addWidget(new QLabel(window->statusBar()), 1);

    QMenu* menu = window->menuBar()->addMenu(QStringLiteral("功能表"));
    for (const char* item :
         {"統計表", "顯示目前所有球數", "配球表", "安打統計表", "壞球統計表", "揮棒落空統計表",
          "高飛接殺統計表", "雙、三殺打統計表", "短打統計表", "好球帶分布圖", "投球數上限…", "結束"})
        menu->addAction(QString::fromUtf8(item));
    QMenu* game = window->menuBar()->addMenu(QStringLiteral("比賽"));
    game->addAction(QStringLiteral("復原"))->setShortcuts(QKeySequence::Undo);
    game->addAction(QStringLiteral("重做"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    game->addAction(QStringLiteral("開啟比賽…"))->setShortcut(QKeySequence::Open);
    game->addAction(QStringLiteral("儲存比賽…"))->setShortcut(QKeySequence::Save);
    QMenu* about = window->menuBar()->addMenu(QStringLiteral("相關資訊"));
    about->addAction(QStringLiteral("按鍵說明"))->setShortcut(QKeySequence(Qt::Key_F1));
    about->addAction(QStringLiteral("程式作者"));
    for (const EntryKey& key : entry_keys()) {
        auto* shortcut = new QShortcut(window.get());
        shortcut->setKeys(key.keys);
    }

    all->setSizeConstraint(QLayout::SetFixedSize);
    window->setFixedSize(window->sizeHint());
    return window;
}

// Ends the process once `window` has been painted: the zero timer fires after the whole frame (the
// window and its children) is drawn and flushed.
class FirstPaint : public QObject {
  public:
    FirstPaint(double t0) : t0_(t0) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] { report(); });
        }
        return false;
    }

  private:
    void report() const {
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.0f %ld\n", (now - t0_) * 1e6, usage.ru_maxrss);
        std::fflush(stdout);
        std::_Exit(0); // tearing the windows down is no part of start-up
    }

    double t0_;
    bool seen_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "app";
    const char* t0 = std::getenv("PITCH_BENCH_T0");
    FirstPaint probe(t0 ? std::atof(t0) : 0.0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(kAppTitle);
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<Forms> forms;
    if (std::strcmp(mode, "app") == 0) {
        set_up_application(); // as the program does: Qt's Chinese texts, the icon
        forms = std::make_unique<Forms>();
    } else if (std::strcmp(mode, "same") == 0) {
        set_up_application();
        window = same_work_window();
    } else {
        window = std::make_unique<QMainWindow>();
        if (std::strcmp(mode, "label") == 0) {
            auto* text = new QLabel(kAppTitle, window.get());
            text->setFont(ming_font(16));
            window->setCentralWidget(text);
        } else if (std::strcmp(mode, "bare") != 0) {
            std::fprintf(stderr, "usage: bench_startup app|bare|label|same\n");
            return 2;
        }
    }
    QMainWindow* main_window = forms ? forms->Form_M.get() : window.get();
    main_window->installEventFilter(&probe);
    main_window->show();
    return QApplication::exec();
}
