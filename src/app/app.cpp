// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/Unit_logo.h"
#include "app/command_line.h"
#include "app/export_command.h"
#include "app/forms.h"
#include "app/resume.h"
#include "export/game_summary.h"
#include "ui/ui_kit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <memory>

// The icon's resource lives in a static library: naming its initialiser keeps it linked in. The macro
// must stand outside any namespace.
static void init_icon_resource() {
    Q_INIT_RESOURCE(app_icon);
}

namespace pitch {
namespace {

// The PDF export's application: a widget application, on no display.
std::unique_ptr<QCoreApplication> drawing_application(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

constexpr ExportFormat kPdf{"pdf", write_summary_pdf, "匯出 PDF", "PDF 檔 (*.pdf)"};
constexpr Drawing kDrawing{drawing_application, &kPdf};

} // namespace

const ExportFormat* export_format(std::string_view name) {
    return name == kPdf.name ? &kPdf : written_export_format(name);
}

void set_up_application() {
    set_application_texts();
    init_icon_resource();
    QIcon icon;
    for (const QFileInfo& png : QDir(QStringLiteral(":/icon")).entryInfoList())
        icon.addFile(png.filePath());
    QApplication::setWindowIcon(icon);
    use_quick_dialog_icons();
    // Lets a desktop match the windows with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(PITCH_APP_ID));
}

int run_app(int argc, char** argv) {
    if (const std::optional<int> status = answer_command_line(argc, argv, &kDrawing))
        return *status;
    QApplication app(argc, argv);
    set_up_application();
    return exit_status_of([] {
        Forms forms;
        forms.Form_logo->exec();
        protect_game(forms);
        forms.Form_M->show();
        return QApplication::exec();
    });
}

int exit_status_of(const std::function<int()>& run) {
    int status = 1;
    guarded(nullptr, [&] { status = run(); });
    return status;
}

} // namespace pitch
