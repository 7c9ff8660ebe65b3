// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/forms.h"

#include "app/Unit_edit.h"
#include "app/Unit_logo.h"
#include "app/export_command.h"
#include "app/game_commands.h"
#include "entry/Unit_batters.h"
#include "entry/Unit_keys.h"
#include "export/game_summary.h"
#include "live/Unit_live.h"
#include "live/live_view.h"
#include "reports/Unit_charts.h"
#include "reports/Unit_res.h"
#include "reports/Unit_set.h"
#include "reports/Unit_spray.h"
#include "reports/Unit_zone.h"
#include "season/Unit_rest_rules.h"
#include "season/Unit_roster.h"
#include "season/Unit_scouting.h"
#include "season/Unit_season.h"
#include "season/Unit_workload.h"
#include "season/rest_settings.h"
#include "tables/Unit_23_out.h"
#include "tables/Unit_bad_ball.h"
#include "tables/Unit_fly_out.h"
#include "tables/Unit_no.h"
#include "tables/Unit_play.h"
#include "tables/Unit_short.h"
#include "tables/Unit_tol_ball.h"
#include "text/text_file.h"
#include "ui/screen_fit.h"
#include "ui/ui_kit.h"

#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <type_traits>

namespace pitch {
namespace {

template <typename W> std::function<std::unique_ptr<QDialog>()> maker(const PitchLog& log) {
    return [&log]() -> std::unique_ptr<QDialog> {
        if constexpr (std::is_constructible_v<W, const PitchLog&>)
            return std::make_unique<W>(log);
        else
            return std::make_unique<W>();
    };
}

// The exit batch's step of a pitch table: its display step and its save.
template <typename W> std::function<void()> table_step(Lazy<W>& w) {
    return [&w] { w->show_and_save(); };
}

// A question asked while the scorer enters pitches: quiet, and a local library not yet made holds
// nothing (the question does not make one).
template <typename F> auto ask_quietly(LibraryAccess& library, F question) {
    decltype(question(std::declval<Library&>())) answer{};
    const LibraryPlace place = configured_place();
    if (place.kind == LibraryPlace::Kind::sqlite && !QFileInfo::exists(place.path))
        return answer;
    library.with([&](Library& l) { answer = question(l); }, true);
    return answer;
}

// The days the workload under the stored rest rules can still reach back.
int stored_days_back() {
    return RulesChoice(stored_rest_settings()).days_that_count();
}

using Menu = TForm_M::Menu;

// A report window of the table, shown modally; built the first time.
template <auto window> void show_modal(Forms& f) {
    (f.*window)->exec();
}

// A window that stays open beside the entry, a child of the main window: built the first time, then
// shown again as it is.
template <typename W, typename Make> W& beside(Forms& f, Make make) {
    W* w = f.Form_M->findChild<W*>(QString(), Qt::FindDirectChildrenOnly);
    return w ? *w : *make(f);
}

void raise(QWidget& w) {
    w.show();
    w.raise();
}

// Shown again, so that it is built from what it shows as it is now.
void show_anew(QWidget& w) {
    w.hide();
    raise(w);
}

void batters_record(Forms& f) {
    show_anew(beside<TForm_batters>(
        f, [](Forms& f) { return new TForm_batters(f.session.log(), f.Form_M.get()); }));
}

template <typename W> void season_window(Forms& f) {
    show_anew(beside<W>(f, [](Forms& f) {
        auto* w = new W(f.Form_M.get());
        w->set_sources(f.season_sources);
        return w;
    }));
}

void key_card(Forms& f) {
    TForm_keys& keys = beside<TForm_keys>(f, [](Forms& f) { return new TForm_keys(f.Form_M.get()); });
    raise(keys);
    keys.activateWindow();
}

// 即時畫面 and 圖表 stay open beside the entry.
template <auto window> void open_beside(Forms& f) {
    raise(*(f.*window));
    (f.*window)->activateWindow();
}

// 對手分析 stays open beside the entry, built from the library as it is at each showing.
void scouting(Forms& f) {
    show_anew(*f.Form_scouting);
}

void roster(Forms& f) {
    TForm_roster dialog(f.season_sources, f.Form_M.get());
    dialog.exec();
}

void rest_rules(Forms& f) {
    TForm_rest_rules dialog(stored_rest_settings(), f.Form_M.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    store_rest_settings(dialog.settings());
    f.Form_M->recheck_rest(); // the pitcher on the mound may fall under another table now
}

// Asks where to write the export, beside the game file and under its name when the game has one.
template <const char* format> void export_game(Forms& f) {
    const ExportFormat& chosen = *export_format(format);
    QString proposed;
    if (const std::string& file = f.session.game_file(); !file.empty()) {
        const QFileInfo game(qs(file));
        proposed = game.dir().filePath(game.completeBaseName() + u'.' + QLatin1String(chosen.name));
    }
    const QString path = ask_file(f.Form_M.get(), {.name = QStringLiteral("ExportFileDialog"),
                                                   .title = QString::fromUtf8(chosen.title),
                                                   .mode = QFileDialog::AnyFile,
                                                   .filter = QString::fromUtf8(chosen.filter),
                                                   .suffix = QLatin1String(chosen.name),
                                                   .proposed = proposed});
    if (path.isEmpty())
        return;
    chosen.write(path.toStdString(), f.session.log());
    f.Form_M->show_status(QStringLiteral("已匯出：") + path);
}
constexpr char kXlsx[] = "xlsx", kCsv[] = "csv", kPdf[] = "pdf";

// Through the preview, where the scorer sees the pages and picks the printer.
void print(Forms& f) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, f.Form_M.get());
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("列印比賽摘要"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, f.Form_M.get(),
                     [&f](QPrinter* p) { paint_game_summary(*p, f.session.log()); });
    preview.exec();
}

// No window writes the library: its commands are the application's.
template <void (LibraryAccess::*command)()> void library_command(Forms& f) {
    (f.library.*command)();
}

// A command of the main menu beyond the entry. The main window's own items stay where they are; a row
// goes before the item named `before`, or at the menu's end.
struct Command {
    Menu menu;
    const char* before; // the objectName of the main window's own item it goes before; null: the end
    const char* name;   // the item's objectName; null: a separator
    const char* text;
    QList<QKeySequence> (*keys)(); // null: no shortcut
    void (*run)(Forms&);
};

QList<QKeySequence> print_keys() {
    return QKeySequence::keyBindings(QKeySequence::Print);
}
QList<QKeySequence> key_card_keys() {
    return command_key(KeyCommand::key_card).keys;
}
QList<QKeySequence> open_keys() {
    return {QKeySequence::Open};
}
QList<QKeySequence> save_keys() {
    return {QKeySequence::Save};
}
QList<QKeySequence> save_as_keys() {
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
}

// The menu's commands in the order they show.
constexpr Command kCommands[] = {
    {Menu::functions, "N_limit", "N_result", "統計表", nullptr, show_modal<&Forms::Form_res>},
    {Menu::functions, "N_limit", "N_tolball", "顯示目前所有球數", nullptr, show_modal<&Forms::Form_tol_ball>},
    {Menu::functions, "N_limit", "N_set", "配球表", nullptr, show_modal<&Forms::Form_set>},
    {Menu::functions, "N_limit", "N_play_safe", "安打統計表", nullptr, show_modal<&Forms::Form_play_safe>},
    {Menu::functions, "N_limit", "N_bad", "壞球統計表", nullptr, show_modal<&Forms::Form_bad_ball>},
    {Menu::functions, "N_limit", "N_no", "揮棒落空統計表", nullptr, show_modal<&Forms::Form_no>},
    {Menu::functions, "N_limit", "N_fly", "高飛接殺統計表", nullptr, show_modal<&Forms::Form_fly_out>},
    {Menu::functions, "N_limit", "N_23_out", "雙、三殺打統計表", nullptr, show_modal<&Forms::Form_23_out>},
    {Menu::functions, "N_limit", "N_short", "短打統計表", nullptr, show_modal<&Forms::Form_short>},
    {Menu::functions, "N_limit", nullptr, nullptr, nullptr, nullptr},
    {Menu::functions, "N_limit", "N_zone", "好球帶分布圖", nullptr, show_modal<&Forms::Form_zone>},
    {Menu::functions, "N_limit", "N_spray", "擊球分布圖", nullptr, show_modal<&Forms::Form_spray>},
    {Menu::functions, "N_close", "N_rest_rules", "休息規則…", nullptr, rest_rules},
    {Menu::functions, "N_close", "N_live", "即時畫面…", nullptr, open_beside<&Forms::Form_live>},
    {Menu::functions, "N_close", "N_charts", "圖表…", nullptr, open_beside<&Forms::Form_charts>},
    {Menu::functions, "N_close", nullptr, nullptr, nullptr, nullptr},
    {Menu::functions, "N_close", "N_export_xlsx", "匯出試算表…", nullptr, export_game<kXlsx>},
    {Menu::functions, "N_close", "N_export_csv", "匯出 CSV…", nullptr, export_game<kCsv>},
    {Menu::functions, "N_close", "N_export_pdf", "匯出 PDF…", nullptr, export_game<kPdf>},
    {Menu::functions, "N_close", "N_print", "列印…", print_keys, print},
    {Menu::functions, "N_close", nullptr, nullptr, nullptr, nullptr},
    {Menu::game, nullptr, "N_rename_pitcher", "更正投手…", nullptr, correct_pitcher},
    {Menu::game, nullptr, "N_game_info", "比賽資料…", nullptr, game_info},
    {Menu::game, nullptr, "N_lineup", "對手打序…", nullptr, lineup},
    {Menu::game, nullptr, "N_batters", "打者紀錄", nullptr, batters_record},
    {Menu::game, nullptr, "N_workload", "投手工作量", nullptr, season_window<TForm_workload>},
    {Menu::game, nullptr, "N_season", "球季統計", nullptr, season_window<TForm_season>},
    {Menu::game, nullptr, "N_scouting", "對手分析", nullptr, scouting},
    {Menu::game, nullptr, "N_roster", "球員名單…", nullptr, roster},
    {Menu::game, nullptr, nullptr, nullptr, nullptr, nullptr},
    {Menu::game, nullptr, "N_open_game", "開啟比賽…", open_keys, open_game},
    {Menu::game, nullptr, "N_save_game", "儲存比賽", save_keys, save_game},
    {Menu::game, nullptr, "N_save_game_as", "另存比賽…", save_as_keys, save_game_as},
    {Menu::game, nullptr, nullptr, nullptr, nullptr, nullptr},
    {Menu::game, nullptr, "N_import", "匯入比賽…", nullptr, library_command<&LibraryAccess::import_games>},
    {Menu::game, nullptr, "N_rebuild", "重建比賽庫", nullptr, library_command<&LibraryAccess::rebuild>},
    {Menu::game, nullptr, "N_library_settings", "比賽庫設定…", nullptr,
     library_command<&LibraryAccess::settings>},
    {Menu::about, nullptr, "N_keys", "按鍵說明", key_card_keys, key_card},
    {Menu::about, nullptr, "N_edit", "程式作者", nullptr, show_modal<&Forms::Form_edit>},
};

} // namespace

QDialog& LazyWindow::get() {
    if (!window_)
        window_ = make_();
    return *window_;
}

// The main window first: it resets the pitch log and is the application's main window.
Forms::Forms()
    : Form_M(std::make_unique<TForm_M>(session)), Form_res(maker<TForm_res>(session.log())),
      Form_edit(maker<TForm_edit>(session.log())), Form_logo(maker<TForm_logo>(session.log())),
      Form_tol_ball(maker<TForm_tol_ball>(session.log())), Form_set(maker<TForm_set>(session.log())),
      Form_play_safe(maker<TForm_play_safe>(session.log())),
      Form_bad_ball(maker<TForm_bad_ball>(session.log())), Form_no(maker<TForm_no>(session.log())),
      Form_fly_out(maker<TForm_fly_out>(session.log())), Form_23_out(maker<TForm_23_out>(session.log())),
      Form_short(maker<TForm_short>(session.log())), Form_zone(maker<TForm_zone>(session.log())),
      Form_spray(maker<TForm_spray>(session.log())),
      Form_live([this] { return std::make_unique<TForm_live>(*live); }),
      Form_charts([this] { return std::make_unique<TForm_charts>(session); }), library(Form_M.get()),
      Form_scouting([this] {
          return std::make_unique<TForm_scouting>(
              ScoutingSources{.opponents = [this] { return ask(&Library::opponents); },
                              .appearances =
                                  [this](const std::string& opponent, const Batter* who, bool pitches) {
                                      return ask(&Library::plate_appearances, opponent, who, pitches);
                                  }},
              Form_M.get());
      }) {
    keep_windows_on_screen();
    windows_ = {
        {&Form_res, 1, [this] { Form_res->save_every_condition(); }},
        {&Form_edit, 0, {}},
        {&Form_logo, 0, {}},
        {&Form_tol_ball, 7, table_step(Form_tol_ball)},
        {&Form_set, 9, [this] { Form_set->show_and_save(); }},
        {&Form_play_safe, 8, table_step(Form_play_safe)},
        {&Form_bad_ball, 2, table_step(Form_bad_ball)},
        {&Form_no, 6, table_step(Form_no)},
        {&Form_fly_out, 3, table_step(Form_fly_out)},
        {&Form_23_out, 4, table_step(Form_23_out)},
        {&Form_short, 5, table_step(Form_short)},
        {&Form_zone, 0, {}},
        {&Form_spray, 0, {}},
    };
    add_commands();
    Form_M->set_exit([this] { exit_with_batch_save(*this); });
    // Every save and the game's end store the game into the library, whichever path led there.
    session.observe([this](GameEvent) { library.store(session); });
    // The windows of the figures that span games ask the library; one that cannot be used gives no rows.
    season_sources = SeasonSources{
        .pitcher_days =
            [this](const std::string& up_to) {
                return ask(&Library::pitcher_days_that_count, up_to, stored_days_back(), std::string());
            },
        .pitchers = [this] { return ask(&Library::pitchers); },
        .opponents = [this] { return ask(&Library::opponents); },
        .season_pitches =
            [this](const std::string& pitcher, const SeasonFilter& filter) {
                return ask(&Library::season_pitches, pitcher, filter);
            },
        .undated_games = [this] { return ask(&Library::undated_games); },
        .roster = [this] { return ask(&Library::roster); },
        .put_player =
            [this](const RosterPlayer& player, const std::string& old_name) {
                std::string why = "比賽庫無法使用。";
                library.with([&](Library& l) { why = l.put_player(player, old_name); });
                return why;
            },
    };
    // The check when a pitcher comes in and the name box's roster never stop the entry with a message.
    const DaysSource days = [this](const std::string& up_to, const std::string& game) {
        return ask_quietly(
            library, [&](Library& l) { return l.pitcher_days_that_count(up_to, stored_days_back(), game); });
    };
    const RestCheck rest = rest_check(days);
    Form_M->set_rest_check(rest);
    Form_M->set_day_limit(day_limit(days));
    Form_M->set_roster_source([this] { return ask_quietly(library, [](Library& l) { return l.roster(); }); });
    // The live view's workload: no days at all when there is no library to ask.
    const auto library_days = [this](const std::string& up_to) {
        return ask_quietly(library, [&](Library& l) {
            return std::optional(l.pitcher_days_that_count(up_to, stored_days_back()));
        });
    };
    live = std::make_unique<LiveView>(session, rest, library_days);
    session.observe([this](GameEvent) { live->library_changed(); }); // after the library stored it
    // The status bar says how many watch the live view while it is on.
    auto* watching = new QLabel(Form_M.get());
    watching->setObjectName(QStringLiteral("Label_live"));
    Form_M->statusBar()->addPermanentWidget(watching);
    const auto show_watching = [this, watching] {
        watching->setText(live->running() ? QStringLiteral("即時畫面：%1 人觀看").arg(live->viewers())
                                          : QString());
        watching->setVisible(live->running());
    };
    QObject::connect(live.get(), &LiveView::changed, watching, show_watching);
    show_watching();
    live->start_from_settings();
    // Undo can take away the pitcher a report would show next. A window not built yet starts at pitcher 1.
    QObject::connect(Form_M.get(), &TForm_M::gameReplaced, Form_M.get(), [this] {
        if (Form_res.built())
            Form_res->keep_paging_in_range();
        if (Form_set.built())
            Form_set->keep_paging_in_range();
    });
}

Forms::~Forms() = default;

// Each row an item of its menu, its command run through the guard.
void Forms::add_commands() {
    for (const Command& c : kCommands) {
        QMenu* menu = Form_M->menu(c.menu);
        QAction* before = nullptr;
        if (c.before)
            for (QAction* a : menu->actions())
                if (a->objectName() == QLatin1String(c.before))
                    before = a;
        if (!c.name) {
            menu->insertSeparator(before);
            continue;
        }
        QAction* item = make_item(menu, c.name, c.text, before);
        if (c.keys)
            item->setShortcuts(c.keys());
        QObject::connect(item, &QAction::triggered, Form_M.get(),
                         [this, run = c.run] { guarded(Form_M.get(), [&] { run(*this); }); });
    }
}

template <typename Answer, typename... Args>
Answer Forms::ask(Answer (Library::*question)(Args...), const std::remove_cvref_t<Args>&... args) {
    Answer answer{};
    library.with([&](Library& l) { answer = (l.*question)(args...); });
    return answer;
}

std::vector<const WindowEntry*> Forms::batch() const {
    std::vector<const WindowEntry*> steps;
    for (const WindowEntry& e : windows_)
        if (e.batch_order > 0)
            steps.push_back(&e);
    std::sort(steps.begin(), steps.end(),
              [](const WindowEntry* a, const WindowEntry* b) { return a->batch_order < b->batch_order; });
    return steps;
}

void batch_save(Forms& f) {
    // Every report's files reach the disk together with one flush; an error in a step still leaves the
    // files of the steps before it in place.
    FileBatch all;
    {
        const FileBatch::Gather gather(all);
        const SaveDialog::SharedProposal one_name; // the name chosen first is proposed to the others
        for (const WindowEntry* e : f.batch())
            e->batch_step();
    }
    all.commit();
}

bool exit_question_says_save() {
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("確認視窗"),
                         QStringLiteral("未存檔！是否存檔？"), QMessageBox::Ok | QMessageBox::Cancel);
    question.setObjectName(QStringLiteral("exit_question"));
    return question.exec() == QMessageBox::Ok;
}

void exit_with_batch_save(Forms& f) {
    if (exit_question_says_save()) {
        batch_save(f);
        // Only a batch that ran to its end lets the game go; any other way out keeps the journal.
        f.session.finish();
    }
    f.Form_M->close();
}

} // namespace pitch
