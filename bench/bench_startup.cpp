// Start-up to the first paint of the main window. `bench_startup MODE` builds one of:
//   app   the program: set up as it starts (Qt's Chinese texts, the icon), every window built, the main
//         window shown (the splash left out);
//   bare  an empty QMainWindow;
//   label a QMainWindow holding one Chinese label, which is what loading the CJK font costs alone;
//   same  a plain Qt window doing the main window's work: seven group boxes of the same fifty radio
//         buttons, labels, line edits, buttons and a menu bar, in the same CJK font.
// It exits as soon as the main window has been painted once and prints two numbers: microseconds from
// PITCH_BENCH_T0 (the launcher's wall clock in seconds, as bash's EPOCHREALTIME gives it) to that paint,
// and the peak resident memory so far in KiB. bench/startup.sh runs the modes interleaved.
#include "app/app.h"
#include "app/forms.h"
#include "entry/Unit_main.h"
#include "log/codes.h"
#include "ui/ui_kit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace pitch;

namespace {

QGroupBox* group_of(const CodeGroup& codes, QWidget* parent) {
    auto* box = new QGroupBox(qs(codes.caption), parent);
    auto* grid = new QGridLayout(box);
    auto* buttons = new QButtonGroup(box);
    const int rows = (codes.size() + codes.columns - 1) / codes.columns;
    for (int i = 0; i < codes.size(); ++i) {
        auto* b = new QRadioButton(qs(codes.items[static_cast<std::size_t>(i)]), box);
        buttons->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
    }
    buttons->button(0)->setChecked(true);
    return box;
}

// The main window's work written with plain Qt widgets: the baseline of what such a window costs.
std::unique_ptr<QMainWindow> same_work_window() {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(kAppTitle);
    window->setFont(ming_font(16));
    auto* central = new QWidget(window.get());
    window->setCentralWidget(central);

    auto* columns = new QHBoxLayout;
    auto* first = new QVBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("投手名字"), central));
    first->addWidget(new QLineEdit(central));
    for (const CodeGroup* g : {&RadioGroup_st, &RadioGroup_ball})
        first->addWidget(group_of(*g, central));
    columns->addLayout(first);
    for (const CodeGroup* g :
         {&RadioGroup_pos, &RadioGroup_gb, &RadioGroup_player, &RadioGroup_bp, &RadioGroup_bf})
        columns->addWidget(group_of(*g, central), 0, Qt::AlignTop);

    auto* counts = new QGridLayout;
    const char* count_labels[] = {"目前好球數", "目前壞球數", "目前出局數",
                                  "總好球數",   "總壞球數",   "目前局數"};
    for (int i = 0; i < 6; ++i) {
        counts->addWidget(new QLabel(QString::fromUtf8(count_labels[i]), central), i / 3, (i % 3) * 2);
        counts->addWidget(new QLineEdit(QStringLiteral("0"), central), i / 3, (i % 3) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    for (const char* caption : {"確定", "下一位", "跑壘員出局", "換投手"})
        buttons->addWidget(new QPushButton(QString::fromUtf8(caption), central));

    auto* all = new QVBoxLayout(central);
    all->addLayout(columns);
    all->addLayout(counts);
    all->addLayout(buttons);

    QMenu* menu = window->menuBar()->addMenu(QStringLiteral("功能表"));
    for (const char* item : {"統計表", "顯示目前所有球數", "配球表", "安打統計表", "壞球統計表",
                             "揮棒落空統計表", "高飛接殺統計表", "雙、三殺打統計表", "短打統計表", "結束"})
        menu->addAction(QString::fromUtf8(item));
    window->menuBar()->addMenu(QStringLiteral("相關資訊"))->addAction(QStringLiteral("程式作者"));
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
