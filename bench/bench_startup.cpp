// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first paint of the main window. `bench_startup MODE` builds one of:
//   app   the program: set up as it starts (Qt's Chinese texts, the icon), every window built, the main
//         window shown (the splash left out);
//   bare  an empty QMainWindow;
//   label a QMainWindow holding one Chinese label, which is what loading the CJK font costs alone;
//   same  a plain Qt window doing the main window's work (bench/same_work_window.h), set up as the
//         program is: every kind of widget the main window holds in the same numbers, as many menu
//         items and key shortcuts, in the same fonts.
// It exits as soon as the main window has been painted once and prints two numbers: microseconds from
// PITCH_BENCH_T0 (the launcher's wall clock in seconds, as bash's EPOCHREALTIME gives it) to that paint,
// and the peak resident memory so far in KiB. bench/startup.sh runs the modes interleaved.
#include "app/app.h"
#include "app/forms.h"
#include "bench/same_work_window.h"
#include "entry/Unit_main.h"
#include "ui/ui_kit.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

using namespace pitch;

namespace {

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
        window = bench::same_work_window();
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
