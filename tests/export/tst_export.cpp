// SPDX-License-Identifier: GPL-3.0-or-later
// The exports of a game: the pitch log as CSV, the workbook (read back by openpyxl against the report
// files), the printed summary as PDF (read back by pdftotext), the command line, and the menu items of
// the main window.
#include "bench/full_game.h"
#include "entry/batters.h"
#include "entry/game_format.h"
#include "export/game_summary.h"
#include "export/pitch_csv.h"
#include "export/workbook.h"
#include "reports/count_situation.h"
#include "reports/distribution.h"
#include "reports/pitcher_line.h"
#include "support/app_session.h"
#include "support/child.h"
#include "support/game.h"
#include "support/modal.h"
#include "tables/pitch_table.h"
#include "text/csv.h"
#include "text/text_file.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace pitch;
using namespace pitch::testing;

namespace {

// A short game with the text a CSV must quote: a pitcher's name that looks like a formula and holds a
// comma and quotes, an opponent with a comma and quotes; a known and an unknown batter; two pitchers.
std::vector<Action> small_game() {
    const std::string wang = "=王,\"大\"";
    return {game_info_action({"2026-12-16", "我隊", "台北,\"藍\"隊", "天母", "U12", "雨延 30 分鐘"}),
            lineup_action(1, {"12", "陳", 'L'}),
            pitch_action(named(P(1, 3, 1, 1), wang)),
            pitch_action(named(P(3, 7, 2, 1), wang)),
            pitch_action(named(P(2, 5, 1, 13, 3, 3), wang)),
            plain_action(ActionKind::next_batter),
            pitch_action(named(P(4, 1, 2, 1), wang)),
            plain_action(ActionKind::change_pitcher),
            pitch_action(named(P(1, 1, 1, 2), "林", 1))};
}

// The log the actions give.
std::unique_ptr<PitchLog> log_of(const std::vector<Action>& actions) {
    auto log = std::make_unique<PitchLog>();
    Game game(*log);
    if (game.load(actions) != actions.size())
        qFatal("fixture game refused");
    return log;
}

QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Read back by the program's own reader, as text.
QList<QStringList> parse_csv(const QString& text) {
    QList<QStringList> rows;
    for (const std::vector<std::string>& fields : read_csv(text.toStdString())) {
        QStringList row;
        for (const std::string& f : fields)
            row << QString::fromStdString(f);
        rows << row;
    }
    return rows;
}

QString u(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The report files of the game, as the report windows write them, named from `base`.
void write_report_files(const PitchLog& log, const std::string& base) {
    for (const pitch_table* t : tables::all) {
        count_pair pair;
        write_table_file(base + std::string(t->file_name), *t, build_table_rows(*t, log, pair));
    }
    Distribution res(log);
    for (std::int32_t c = 1; c <= 4; ++c)
        for (std::int32_t k = 1; k <= log.pitcher_no; ++k) {
            const ResBlock block = res.build_res(c, k);
            const std::string& name = log.pitcher_name[static_cast<std::size_t>(k)];
            write_lines_file(res_file_name(base, c, k, name, "ball"), block.ball);
            write_lines_file(res_file_name(base, c, k, name, "pos"), block.pos);
        }
    CountSituationReport set;
    for (std::int32_t k = 1; k <= log.pitcher_no; ++k)
        write_lines_file(count_situation_file_name(base, k, log.pitcher_name[static_cast<std::size_t>(k)]),
                         set.display_step(log));
}

struct Run {
    int status = -1;
    QString out, err;
};
Run run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000))
        qFatal("%s did not finish", qPrintable(program));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class tst_Export : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString at(const QString& name) const { return dir_.filePath(name); }

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The whole file for the small game, derived by hand: BOM, header, CR LF, labels, quoting, and the
    // formula-looking name behind an apostrophe.
    void csv_small_game() {
        const QString path = at("small.csv");
        write_pitch_csv(path.toStdString(), *log_of(small_game()));
        const QByteArray csv = read_all(path);
        const std::string tail = ",2026-12-16,\"台北,\"\"藍\"\"隊\",\r\n"; // no speed taken
        const std::string wang = "\"'=王,\"\"大\"\"\",右投,";
        const std::string expected =
            std::string("\xEF\xBB\xBF") + std::string(kCsvHeader) + "\r\n" + "1,1,0,1,1,陳,左打,0,0,1," +
            wang + "快速直球,內角高球,好球,未揮棒,無,無" + tail + "2,1,0,1,1,陳,左打,1,0,1," + wang +
            "滑球,外角低球,壞球,未揮棒,無,無" + tail + "3,1,0,1,1,陳,左打,1,1,1," + wang +
            "曲球,中間中等高度球,好球,內野安打,中間,平飛" + tail + "4,1,0,2,2,,,0,0,1," + wang +
            "變速球,內角低球,壞球,未揮棒,無,無" + tail +
            "5,1,0,2,2,,,0,1,2,林,左投,快速直球,內角低球,好球,揮棒落空,無,無" + tail;
        QCOMPARE(QString::fromUtf8(csv), u(expected));
    }

    void csv_field_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "王建民"
                               << "王建民";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "a\"b"
                               << "\"a\"\"b\"";
        QTest::newRow("CR") << "a\rb"
                            << "\"a\rb\"";
        QTest::newRow("LF") << "a\nb"
                            << "\"a\nb\"";
        QTest::newRow("formula") << "=1+2"
                                 << "'=1+2";
        QTest::newRow("plus") << "+1"
                              << "+1";
        QTest::newRow("plus formula") << "+A1"
                                      << "'+A1";
        QTest::newRow("minus formula") << "-2+3"
                                       << "'-2+3";
        QTest::newRow("at sign") << "@SUM(A1)"
                                 << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        QTest::newRow("CR first") << "\r=1"
                                  << "\"'\r=1\"";
        QTest::newRow("formula with comma") << "=HYPERLINK(\"h\",\"x\")"
                                            << "\"'=HYPERLINK(\"\"h\"\",\"\"x\"\")\"";
        QTest::newRow("negative number") << "-3"
                                         << "-3";
        QTest::newRow("share") << "-12.5%"
                               << "-12.5%";
        QTest::newRow("no figure") << "-"
                                   << "-";
        QTest::newRow("apostrophe before formula") << "'=1"
                                                   << "''=1";
        QTest::newRow("apostrophe before text") << "'a"
                                                << "'a";
    }
    void csv_field() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(u(pitch::csv_field(text.toStdString())), field);
    }

    // Every text that a spreadsheet would run: Python's csv module sees it behind its apostrophe, a
    // cell of its own; the program's own reader gives it back as it was typed; numbers stay numbers.
    void csv_formulas_read_back() {
        const std::vector<std::string> fields = {
            "=1+1", "+A1", "-2+3", "@SUM(A1)", "\tx", "\r=1", "=HYPERLINK(\"http://x\",\"y\")",
            "'=1",  "'a",  "-3",   "12.5%",    "王"};
        const QString path = at("formulas.csv");
        write_file(path, QByteArray::fromStdString(csv_row(fields) + csv_row({"a", "b"})));
        const QList<QStringList> own = parse_csv(QString::fromUtf8(read_all(path)));
        QCOMPARE(own.size(), 2);
        QCOMPARE(own[0].size(), static_cast<qsizetype>(fields.size()));
        for (std::size_t i = 0; i < fields.size(); ++i)
            QCOMPARE(own[0][static_cast<qsizetype>(i)], u(fields[i]));
        const Run python =
            run(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import csv,json,sys\n"
                                "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                                "print(json.dumps(rows))"),
                 path});
        QCOMPARE(python.status, 0);
        const QJsonArray rows = QJsonDocument::fromJson(python.out.toUtf8()).array();
        QCOMPARE(rows.size(), 2);
        const QJsonArray cells = rows[0].toArray();
        QCOMPARE(cells.size(), static_cast<qsizetype>(fields.size()));
        const QStringList seen = {
            "'=1+1", "'+A1", "'-2+3", "'@SUM(A1)", "'\tx", "'\r=1", "'=HYPERLINK(\"http://x\",\"y\")",
            "''=1",  "'a",   "-3",    "12.5%",     "王"};
        for (qsizetype i = 0; i < cells.size(); ++i)
            QCOMPARE(cells[i].toString(), seen[i]);
    }

    // The full game parsed back: a row per pitch, each field what the log holds.
    void csv_full_game_parsed_back() {
        const std::unique_ptr<PitchLog> log = bench::full_game();
        const QString path = at("full.csv");
        write_pitch_csv(path.toStdString(), *log);
        const QByteArray bytes = read_all(path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = parse_csv(QString::fromUtf8(bytes.mid(3)));
        QCOMPARE(rows.size(), 1 + kMaxPitches);
        QCOMPARE(rows[0].join(u','), u(kCsvHeader));
        for (int i = 0; i < log->pitch_n; ++i) {
            const QStringList& r = rows[i + 1];
            QCOMPARE(r.size(), 21);
            QCOMPARE(r[20], log->pitch_kmh[i] ? QString::number(log->pitch_kmh[i]) : QString());
            const auto n = [&](int col) { return r[col].toInt(); };
            const std::int32_t p = log->pitch_pitcher[i];
            QCOMPARE(n(0), i + 1);
            QCOMPARE(n(1), log->pitch_inning[i]);
            QCOMPARE(n(2), log->pitch_outs[i]);
            QCOMPARE(n(3), log->pitch_batter[i]);
            QCOMPARE(n(7), log->pitch_strikes[i]);
            QCOMPARE(n(8), log->pitch_balls[i]);
            QCOMPARE(n(9), p);
            QCOMPARE(r[10], u(log->pitcher_name[p]));
            QCOMPARE(r[12], u(RadioGroup_ball.label(log->pitch_rec[i].ball)));
            QCOMPARE(r[15], u(RadioGroup_player.label(log->pitch_rec[i].player)));
        }
    }

    // Read by openpyxl, cell for cell against the report files of the same games.
    void workbook_matches_report_files_data() {
        QTest::addColumn<int>("game");
        QTest::newRow("full game") << 0;
        QTest::newRow("small game, formula-looking name") << 1;
        QTest::newRow("small game, a name that reads like a data line") << 2;
    }
    void workbook_matches_report_files() {
        QFETCH(int, game);
        std::unique_ptr<PitchLog> log = game == 0 ? bench::full_game() : log_of(small_game());
        if (game == 0)
            set_game_info(*log, {"2026-12-17", "", "高雄", "", "", ""});
        // His name lines end like a count and a share; they stay text.
        if (game == 2)
            log->pitcher_name[2] = "林(1)  ( 5.00%)";
        const QString folder = at(QStringLiteral("book%1").arg(game));
        QVERIFY(QDir().mkpath(folder));
        write_report_files(*log, (folder + "/g").toStdString());
        QByteArray info;
        for (const GameInfoField& f : game_info_fields)
            info += QByteArray::fromStdString(std::string(f.caption) + '\t' + log->info.*f.value + '\n');
        write_file(folder + "/info.txt", info);
        write_file(folder + "/line.csv", QByteArray::fromStdString(pitcher_lines_csv(*log)));
        write_workbook((folder + "/game.xlsx").toStdString(), *log);

        // Debian's own python, which python3-openpyxl serves (a python first on PATH may be another).
        const Run check =
            run(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(CHECK_WORKBOOK), folder + "/game.xlsx", folder, QStringLiteral("g")});
        QVERIFY2(check.status == 0, qPrintable(check.out + check.err));
    }

    // Every pitcher's name with his pitch count, as pdftotext reads the pages back.
    void pdf_names_every_pitcher() {
        const std::unique_ptr<PitchLog> log = bench::full_game();
        const QString path = at("full.pdf");
        write_summary_pdf(path.toStdString(), *log);
        QVERIFY(read_all(path).startsWith("%PDF-"));
        const Run text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
        QCOMPARE(text.status, 0);
        const QStringList lines = text.out.split(u'\n');
        for (std::int32_t p = 1; p <= log->pitcher_no; ++p) {
            const PitchLog::Span span = log->span_of(p);
            const QString heading = QStringLiteral("第 %1 位投手 %2").arg(p).arg(u(log->pitcher_name[p]));
            const QString count = QStringLiteral("%1 球").arg(span.last - span.first + 1);
            const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
                return l.contains(heading) && l.contains(count);
            });
            QVERIFY2(found, qPrintable(heading + " / " + count));
        }
        QVERIFY(text.out.contains(QStringLiteral("高飛球被接殺"))); // the plate appearances are there
    }

    // The command line: each format from a game file; and each bad input refused with its reason and no
    // file left.
    void command_line_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("game");   // "good", "torn", "missing"
        QTest::addColumn<QString>("output"); // a name in the temporary folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error"); // what standard error names
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("csv") << "csv"
                             << "good"
                             << "a.csv" << 0 << ""
                             << QByteArray("\xEF\xBB\xBF"
                                           "pitch,");
        QTest::newRow("xlsx") << "xlsx"
                              << "good"
                              << "a.xlsx" << 0 << "" << QByteArray("PK");
        QTest::newRow("pdf") << "pdf"
                             << "good"
                             << "a.pdf" << 0 << "" << QByteArray("%PDF-");
        QTest::newRow("line") << "line"
                              << "good"
                              << "a.csv" << 0 << ""
                              << QByteArray("\xEF\xBB\xBF"
                                            "pitcher,innings,batters,strikeouts,");
        QTest::newRow("unknown format") << "ods"
                                        << "good"
                                        << "a.ods" << 1 << "ods" << QByteArray();
        QTest::newRow("torn game file") << "csv"
                                        << "torn"
                                        << "b.csv" << 1 << "第 10 行" << QByteArray();
        QTest::newRow("missing game file") << "csv"
                                           << "missing"
                                           << "c.csv" << 1 << "nothing.pitchgame" << QByteArray();
        QTest::newRow("folder missing") << "xlsx"
                                        << "good"
                                        << "no/such/a.xlsx" << 1 << "Cannot create file" << QByteArray();
    }
    void command_line() {
        QFETCH(QString, format);
        QFETCH(QString, game);
        QFETCH(QString, output);
        QFETCH(int, status);
        QFETCH(QString, error);
        QFETCH(QByteArray, start);
        const std::vector<Action> actions = small_game();
        const std::string text = game_text(actions);
        write_file(at("good.pitchgame"), QByteArray::fromStdString(text));
        // The last line cut short, as a power cut leaves it: header + 9 actions, the 10th line torn.
        write_file(at("torn.pitchgame"), QByteArray::fromStdString(text.substr(0, text.size() - 5)));
        const QString game_path = game == "missing" ? at("nothing.pitchgame") : at(game + ".pitchgame");

        // No window system to be had: only the PDF, which draws its pages, may start a GUI application (on
        // its own offscreen platform); the others would fail to find this one and abort.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        const Run r =
            run(QStringLiteral(PITCHCHART), {QStringLiteral("--export"), format, game_path, at(output)}, env);
        QCOMPARE(r.status, status);
        if (status == 0) {
            QVERIFY2(!r.err.contains(QStringLiteral("pitchchart:")), qPrintable(r.err));
            QVERIFY(read_all(at(output)).startsWith(start));
        } else {
            QVERIFY2(r.err.contains(error), qPrintable(r.err));
            QVERIFY(!QFile::exists(at(output)));
            // Nothing half-written beside it either.
            QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral(".pc*")}, QDir::Files | QDir::Hidden).size(),
                     0);
        }
    }

    // Through the main window's menu: each export item asks for a file and writes it; a file that cannot
    // be created is said in a message box and leaves nothing.
    void menu_items_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("workbook") << "N_export_xlsx"
                                  << "m.xlsx" << QByteArray("PK");
        QTest::newRow("CSV") << "N_export_csv"
                             << "m.csv" << QByteArray("\xEF\xBB\xBF");
        QTest::newRow("PDF") << "N_export_pdf"
                             << "m.pdf" << QByteArray("%PDF-");
        // A folder that takes no new file, even from root.
        QTest::newRow("file not created") << "N_export_xlsx"
                                          << "/proc/self/m.xlsx" << QByteArray();
    }
    void menu_items() {
        QFETCH(QString, item);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        Session s;
        s.m().load_game(small_game());
        const QString path = file.startsWith(u'/') ? file : at(file);
        answer_save_dialog(path);
        auto seen = std::make_shared<SeenBox>();
        if (start.isEmpty())
            answer_message_box(QMessageBox::Ok, seen);
        child<QAction>(s.m(), item.toLatin1().constData())->trigger();
        if (start.isEmpty()) {
            QTRY_VERIFY(seen->shown);
            QVERIFY2(seen->text.startsWith(QStringLiteral("Cannot create file /proc/")) &&
                         seen->text.endsWith("m.xlsx"),
                     qPrintable(seen->text));
            QVERIFY(!QFile::exists(path));
        } else {
            QVERIFY(read_all(path).startsWith(start));
            QCOMPARE(child<QStatusBar>(s.m(), "StatusBar_M")->findChild<QLabel*>()->text(),
                     QStringLiteral("已匯出：") + path);
        }
    }

    // 列印… (Ctrl+P) shows the summary's pages in a preview.
    void print_preview() {
        Session s;
        s.m().load_game(small_game());
        QAction* print = child<QAction>(s.m(), "N_print");
        QCOMPARE(print->shortcut(), QKeySequence(QKeySequence::Print));
        int pages = 0;
        when_modal<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* d) {
            QTRY_VERIFY(d->findChild<QPrintPreviewWidget*>()->pageCount() > 0);
            pages = d->findChild<QPrintPreviewWidget*>()->pageCount();
            d->reject();
        });
        print->trigger();
        QCOMPARE(pages,
                 2); // the spray chart and the pitchers' trend charts take the summary onto a second page
    }
};

QTEST_MAIN(tst_Export)
#include "tst_export.moc"
