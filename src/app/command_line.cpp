// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include "app/export_command.h"
#include "entry/game_files.h"
#include "library/import.h"
#include "library/qt_text.h"
#include "season/rest_settings.h"
#include "season/workload.h"
#include "text/dates.h"
#include "text/utf8.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

namespace pitch {
namespace {

// The options QGuiApplication and QApplication take themselves (-platform, -style...), with one dash or
// two; those that take a value, with it. The parser knows them, without showing them in --help, so that
// they pass to the application that takes them.
struct QtOption {
    const char* name;
    bool value;
};
constexpr QtOption kQtOptions[] = {{"platform", true},        {"platformpluginpath", true},
                                   {"platformtheme", true},   {"plugin", true},
                                   {"qwindowgeometry", true}, {"qwindowicon", true},
                                   {"qwindowtitle", true},    {"session", true},
                                   {"display", true},         {"geometry", true},
                                   {"style", true},           {"stylesheet", true},
                                   {"title", true},           {"name", true},
                                   {"reverse", false},        {"widgetcount", false},
                                   {"nograb", false},         {"dograb", false},
                                   {"sync", false},           {"qmljsdebugger", true}};

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("顯示這份說明後結束。")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("顯示版本後結束。")};
    QCommandLineOption export_{
        QStringLiteral("export"),
        QStringLiteral(
            "不開視窗，把比賽檔匯出成試算表、CSV 或 PDF 檔，或把每位投手的成績（line）寫成 CSV；"
            "scouting：把比賽庫中對手打者的每個打席寫成 CSV（--export scouting 對手 輸出檔.csv）。"),
        QStringLiteral("xlsx|csv|pdf|line|scouting")};
    QCommandLineOption db{QStringLiteral("db"),
                          QStringLiteral("使用這個比賽庫：SQLite 檔案的路徑，或 "
                                         "postgresql://使用者@主機:埠/資料庫（預設為比賽庫設定所選的，"
                                         "未設定時為本機比賽庫）。"),
                          QStringLiteral("DB")};
    QCommandLineOption workload{
        QStringLiteral("workload"),
        QStringLiteral(
            "印出比賽庫中每位投手到 --date 為止的最後出賽日、當日球數、休息天數與可出賽日（CSV）後結束。")};
    QCommandLineOption date{QStringLiteral("date"), QStringLiteral("--workload 的日期。"),
                            QStringLiteral("YYYY-MM-DD")};
    QCommandLineOption rules{QStringLiteral("rules"),
                             QStringLiteral("--workload 的休息規則表（例如 pitchsmart-11-12、none）；"
                                            "未給時依休息規則設定中各層級的規則表。"),
                             QStringLiteral("NAME")};
    QCommandLineOption import{
        QStringLiteral("import"),
        QStringLiteral("把 PATH（比賽檔，或資料夾中所有的 .pitchgame 檔）匯入比賽庫後結束；"
                       "每個檔案印出 imported PATH 或 refused PATH: 原因。")};
    QCommandLineOption import_roster{
        QStringLiteral("import-roster"),
        QStringLiteral(
            "把 CSV 檔（name,number,throws,birth_date）的球員依名字加入或更新到比賽庫的球員名單後結束；"
            "每一列印出 added NAME、updated NAME 或 refused LINE: 原因。"),
        QStringLiteral("FILE.csv")};
    // The commands, of which one at a time is answered.
    const QCommandLineOption* const commands[4] = {&export_, &import, &import_roster, &workload};

    Options(const Options&) = delete;
    explicit Options(QCommandLineParser& parser) {
        parser.setApplicationDescription(kAppTitle +
                                         QStringLiteral("：記錄每一球，產生投手配球與結果統計報表。"));
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(export_);
        parser.addOption(db);
        parser.addOption(import);
        parser.addOption(import_roster);
        parser.addOption(workload);
        parser.addOption(date);
        parser.addOption(rules);
        for (const QtOption& o : kQtOptions) {
            QCommandLineOption qt(QString::fromLatin1(o.name), QString(),
                                  o.value ? QStringLiteral("value") : QString());
            qt.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(qt);
        }
        // Qt's own options are single words after one dash: -h and -v stay, but may not be run together.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addPositionalArgument(
            QStringLiteral("檔案"),
            QStringLiteral("與 --export 一起：要匯出的比賽檔（.pitchgame）與要寫出的檔案；"
                           "與 --import 一起：比賽檔或資料夾。"),
            QStringLiteral("[比賽檔 輸出檔 | PATH...]"));
    }
};

void print(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
}

void print_error(const QString& text) {
    std::fputs((text + u'\n').toUtf8().constData(), stderr);
}

// --db as given: null when it is not, an empty text (refused) for `--db ''`.
QString db_of(const QCommandLineParser& parser, const Options& options) {
    if (!parser.isSet(options.db))
        return {};
    const QString db = parser.value(options.db);
    return db.isNull() ? QStringLiteral("") : db;
}

// --import: every file that the paths name into the library, each told on its own line.
int import_command(const QCommandLineParser& parser, const Options& options) {
    const QStringList paths = parser.positionalArguments();
    if (paths.isEmpty()) {
        print_error(QStringLiteral("--import 需要至少一個比賽檔或資料夾"));
        return 1;
    }
    try {
        const std::unique_ptr<Library> library = open_command_line_library(db_of(parser, options));
        const QString memory = QString::fromUtf8(kOutOfMemory.data(), qsizetype(kOutOfMemory.size()));
        QStringList out_of_memory;
        const bool all = import_paths(*library, paths, [&](const ImportOutcome& o) {
            print(o.ok() ? QStringLiteral("imported ") + o.path + u'\n'
                         : QStringLiteral("refused ") + o.path + QStringLiteral(": ") + o.refused + u'\n');
            std::fflush(stdout);
            if (o.refused == memory)
                out_of_memory << o.path;
        });
        for (const QString& path : out_of_memory)
            print_error(memory + QStringLiteral("：") + path);
        return all ? 0 : 1;
    } catch (const LibraryError& e) {
        print_error(e.text());
        return 1;
    }
}

// --import-roster: each row of the CSV onto the roster by name, each told on its own line.
int import_roster_command(const QCommandLineParser& parser, const Options& options) {
    const QString path = parser.value(options.import_roster);
    if (!parser.positionalArguments().isEmpty()) {
        print_error(QStringLiteral("--import-roster 只接受一個 CSV 檔：") +
                    parser.positionalArguments().join(u' '));
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        print_error(QStringLiteral("無法讀取 %1：%2").arg(path, file.errorString()));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!valid_utf8(text)) {
        print_error(QStringLiteral("%1 不是 UTF-8 文字檔").arg(path));
        return 1;
    }
    try {
        const std::unique_ptr<Library> library = open_command_line_library(db_of(parser, options));
        const bool all = import_roster(
            text, library->roster(), [&](const RosterPlayer& p) { return library->put_player(p); },
            [](const std::string& line) {
                print(qs(line) + u'\n');
                std::fflush(stdout);
            });
        return all ? 0 : 1;
    } catch (const LibraryError& e) {
        print_error(e.text());
        return 1;
    }
}

// Each pitcher's last day, rest and first day he may pitch again, as of a date, as CSV on the standard
// output; each game without a date on the standard error. A bad date or an unknown table is refused before
// the library is opened, and a library that does not exist is not made.
int workload_command(const QCommandLineParser& parser, const Options& options) {
    const std::string date = parser.value(options.date).toStdString();
    if (date.empty()) {
        print_error(QStringLiteral("--workload 需要 --date YYYY-MM-DD"));
        return 1;
    }
    if (const std::string_view why = date_problem(date); !why.empty()) {
        print_error(QStringLiteral("--date %1：%2").arg(qs(date), qs(why)));
        return 1;
    }
    const RestSettings settings = stored_rest_settings();
    std::optional<RulesChoice> choice;
    if (parser.isSet(options.rules)) {
        const RulesLookup lookup = rules_by_name(parser.value(options.rules).toStdString(), settings.own);
        if (!lookup.rules) {
            print_error(qs(lookup.error));
            return 1;
        }
        choice.emplace(*lookup.rules);
    } else {
        choice.emplace(settings);
    }
    try {
        const std::unique_ptr<Library> library = open_command_line_library(db_of(parser, options), true);
        const std::vector<PitcherDay> days =
            library->pitcher_days_that_count(date, choice->days_that_count());
        const std::string csv = workload_csv(workload(days, date, *choice));
        std::fwrite(csv.data(), 1, csv.size(), stdout);
        for (const UndatedGame& g : library->undated_games()) {
            QStringList pitchers;
            for (const auto& [name, pitches] : g.pitchers)
                pitchers << QStringLiteral("%1 %2").arg(qs(name)).arg(pitches);
            print_error(QStringLiteral("無日期的比賽（未計入）：%1：%2")
                            .arg(qs(g.source), pitchers.join(QStringLiteral("、"))));
        }
        return 0;
    } catch (const LibraryError& e) {
        print_error(e.text());
        return 1;
    }
}

// Why the options cannot be answered: one this program does not know, or two that cannot go together.
QString option_problem(const QCommandLineParser& parser, const Options& options) {
    if (!parser.unknownOptionNames().isEmpty())
        return QStringLiteral("不認得的選項：") + parser.unknownOptionNames().join(QStringLiteral("、")) +
               QStringLiteral("（pitchchart --help 列出所有選項）");
    if (!parser.errorText().isEmpty())
        return parser.errorText();
    QStringList asked;
    for (const QCommandLineOption* c : options.commands)
        if (parser.isSet(*c))
            asked << QStringLiteral("--") + c->names().constFirst();
    if (asked.size() > 1)
        return asked.join(QStringLiteral(" 與 ")) + QStringLiteral(" 不能一起使用：一次只做一件事。");
    return {};
}

// The commands, under the guard of answer_command_line.
std::optional<int> answer(int argc, char** argv, const Drawing* drawing) {
    if (argc < 2)
        return std::nullopt;
    // The command line prints its own words only: Qt's notes ("XDG_RUNTIME_DIR not set" and the like) are
    // not for its user. A fatal one still ends the program.
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtFatalMsg) {
                std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
                std::abort();
            }
        });
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const Options options(parser);
    // Refused before any application is made, so that nothing of Qt's speaks first.
    parser.parse(arguments);
    if (const QString why = option_problem(parser, options); !why.isEmpty()) {
        print_error(why);
        return 1;
    }
    // Only the PDF export draws pages, which needs fonts, and its charts, which are graphics items: a
    // widget application, which the windows' module makes. The other exports write plain bytes and skip
    // the platform's start-up.
    const bool drawn = parser.isSet(options.export_) && parser.value(options.export_) == QLatin1String("pdf");
    // What asks for nothing of the command line (Qt's own options, a path) is the windows' to take, with no
    // application made here first.
    const bool answered = parser.isSet(options.help) || parser.isSet(options.version) ||
                          std::any_of(std::begin(options.commands), std::end(options.commands),
                                      [&](const QCommandLineOption* c) { return parser.isSet(*c); });
    if (!answered || (drawn && !drawing)) {
        qInstallMessageHandler(before); // the window's run keeps Qt's messages
        return std::nullopt;
    }
    const std::unique_ptr<QCoreApplication> core =
        drawn ? drawing->application(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    set_application_texts();
    if (parser.isSet(options.help)) {
        print(parser.helpText());
        return 0;
    }
    if (parser.isSet(options.version)) {
        print(kAppTitle + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return 0;
    }
    if (parser.isSet(options.export_) && parser.value(options.export_) == QLatin1String("scouting"))
        return export_scouting(db_of(parser, options), parser.positionalArguments());
    if (parser.isSet(options.export_))
        return export_from_command_line(parser.value(options.export_), parser.positionalArguments(),
                                        drawn ? drawing->format : nullptr);
    if (parser.isSet(options.import))
        return import_command(parser, options);
    if (parser.isSet(options.import_roster))
        return import_roster_command(parser, options);
    return workload_command(parser, options);
}

} // namespace

void set_application_texts() {
    QCoreApplication::setApplicationName(kAppTitle);
    QCoreApplication::setApplicationVersion(QStringLiteral(PITCH_VERSION));
    // Qt's own catalogue; without the translations installed its texts stay English.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
}

std::optional<int> answer_command_line(int argc, char** argv, const Drawing* drawing) {
    // What no command catches (memory short while Qt starts, a converter that cannot load) ends the
    // command with its reason and status 1, never an abort; the memory's words need no memory.
    try {
        return answer(argc, argv, drawing);
    } catch (const std::bad_alloc&) {
        std::fputs("記憶體不足\n", stderr);
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

} // namespace pitch
