// Start-up cost: `bench_startup app` sets the application up as the program does (Qt's Chinese texts,
// the icon), builds every window and shows the main window (the splash excluded); `bench_startup bare`
// shows an empty Qt main window; `bench_startup label` one with a single Chinese label, which is what
// loading a CJK font costs alone. Each process exits as soon
// as its window is shown, so timing whole processes compares them.
#include "app/app.h"
#include "app/forms.h"
#include "entry/Unit_main.h"
#include "ui/ui_kit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    const bool label = argc > 1 && std::strcmp(argv[1], "label") == 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(pitch::kAppTitle);
    std::unique_ptr<QMainWindow> window;
    std::unique_ptr<pitch::Forms> forms;
    if (bare || label) {
        window = std::make_unique<QMainWindow>();
        if (label) {
            auto* text = new QLabel(pitch::kAppTitle, window.get());
            text->setFont(pitch::ming_font(16));
            window->setCentralWidget(text);
        }
        window->show();
    } else {
        pitch::set_up_application();
        forms = std::make_unique<pitch::Forms>();
        forms->Form_M->show();
    }
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
}
