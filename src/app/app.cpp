#include "app/app.h"

#include "app/Unit_logo.h"
#include "app/export_command.h"
#include "app/forms.h"
#include "app/resume.h"
#include "entry/Unit_main.h"
#include "ui/ui_kit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <memory>

// The icon's resource lives in a static library: naming its initialiser keeps it linked in. The macro
// must stand outside any namespace.
static void init_icon_resource() {
    Q_INIT_RESOURCE(app_icon);
}

namespace pitch {
namespace {

void set_names() {
    QCoreApplication::setApplicationName(kAppTitle);
    QCoreApplication::setApplicationVersion(QStringLiteral(PITCH_VERSION));
}

// Qt's own catalogue; without the translations installed its texts stay English.
void set_chinese() {
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
}

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("顯示這份說明後結束。")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("顯示版本後結束。")};
    QCommandLineOption export_{QStringLiteral("export"),
                               QStringLiteral("不開視窗，把比賽檔匯出成試算表、CSV 或 PDF 檔。"),
                               QStringLiteral("xlsx|csv|pdf")};

    explicit Options(QCommandLineParser& parser) {
        parser.setApplicationDescription(kAppTitle +
                                         QStringLiteral("：記錄每一球，產生投手配球與結果統計報表。"));
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(export_);
        parser.addPositionalArgument(
            QStringLiteral("比賽檔 輸出檔"),
            QStringLiteral("與 --export 一起：要匯出的比賽檔（.pitchgame）與要寫出的檔案。"),
            QStringLiteral("[比賽檔 輸出檔]"));
    }
};

void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
}

} // namespace

std::optional<int> answer_command_line(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    // An export draws its PDF pages, which needs fonts: a GUI application, on no display.
    const bool exporting = asks_export(argc, argv);
    if (exporting)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> core = exporting ? std::make_unique<QGuiApplication>(argc, argv)
                                                             : std::make_unique<QCoreApplication>(argc, argv);
    set_names();
    set_chinese();
    QCommandLineParser parser;
    const Options options(parser);
    // Qt's own window options (-platform, -style...) are unknown here; QApplication takes them later.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(options.help)) {
        print(parser.helpText());
        return 0;
    }
    if (parser.isSet(options.version)) {
        print(kAppTitle + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return 0;
    }
    if (parser.isSet(options.export_))
        return export_from_command_line(parser.value(options.export_), parser.positionalArguments());
    return std::nullopt;
}

void set_up_application() {
    set_names();
    set_chinese();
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
    if (const std::optional<int> status = answer_command_line(argc, argv))
        return *status;
    QApplication app(argc, argv);
    set_up_application();
    {
        // What QApplication left of the command line: an unknown option ends the program with a message.
        QCommandLineParser parser;
        const Options options(parser);
        parser.process(app);
    }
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
