#include "app/forms.h"

#include "app/Unit_edit.h"
#include "app/Unit_logo.h"
#include "app/exit.h"
#include "live/Unit_live.h"
#include "live/live_view.h"
#include "reports/Unit_res.h"
#include "reports/Unit_set.h"
#include "reports/Unit_zone.h"
#include "season/Unit_scouting.h"
#include "season/rest_settings.h"
#include "tables/Unit_23_out.h"
#include "tables/Unit_bad_ball.h"
#include "tables/Unit_fly_out.h"
#include "tables/Unit_no.h"
#include "tables/Unit_play.h"
#include "tables/Unit_short.h"

#include "tables/Unit_tol_ball.h"
#include "ui/screen_fit.h"
#include "ui/ui_kit.h"
#include <QFileInfo>

#include <QLockFile>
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
      Form_live([this] { return std::make_unique<TForm_live>(*live); }), library(Form_M.get()),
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
    using Item = TForm_M::WindowItem;
    windows_ = {
        {Item::result, &Form_res, 1, [this] { Form_res->save_every_condition(); }},
        {Item::edit, &Form_edit, 0, {}},
        {std::nullopt, &Form_logo, 0, {}},
        {Item::tolball, &Form_tol_ball, 7, table_step(Form_tol_ball)},
        {Item::set, &Form_set, 9, [this] { Form_set->show_and_save(); }},
        {Item::play_safe, &Form_play_safe, 8, table_step(Form_play_safe)},
        {Item::bad, &Form_bad_ball, 2, table_step(Form_bad_ball)},
        {Item::no, &Form_no, 6, table_step(Form_no)},
        {Item::fly, &Form_fly_out, 3, table_step(Form_fly_out)},
        {Item::out_23, &Form_23_out, 4, table_step(Form_23_out)},
        {Item::short_table, &Form_short, 5, table_step(Form_short)},
        {Item::zone, &Form_zone, 0, {}},
    };

    // Each menu item shows its window modally; its window is built the first time.
    for (const WindowEntry& e : windows_) {
        if (!e.menu_item)
            continue;
        QObject::connect(
            Form_M->window_item(*e.menu_item), &QAction::triggered, Form_M.get(),
            [this, window = e.window] { guarded(Form_M.get(), [window] { window->get().exec(); }); });
    }
    Form_M->set_exit([this] { exit_with_batch_save(*this); });
    using LibraryItem = TForm_M::LibraryItem;
    const std::pair<LibraryItem, void (LibraryAccess::*)()> library_items[] = {
        {LibraryItem::import_games, &LibraryAccess::import_games},
        {LibraryItem::rebuild, &LibraryAccess::rebuild},
        {LibraryItem::settings, &LibraryAccess::settings}};
    for (const auto& [item, handler] : library_items)
        QObject::connect(Form_M->library_item(item), &QAction::triggered, Form_M.get(),
                         [this, handler] { guarded(Form_M.get(), [&] { (library.*handler)(); }); });
    QObject::connect(Form_M.get(), &TForm_M::gameSaved, Form_M.get(), [this] { library.store(session); });
    // The windows of the figures that span games ask the library; one that cannot be used gives no rows.
    Form_M->set_season_sources(SeasonSources{
        .pitcher_days =
            [this](const std::string& up_to) {
                return ask(&Library::pitcher_days, up_to, std::string(), std::string());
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
    });
    // The check when a pitcher comes in and the name box's roster never stop the entry with a message.
    const RestCheck rest = rest_check([this](const std::string& up_to, const std::string& game) {
        return ask_quietly(library, [&](Library& l) { return l.pitcher_days(up_to, std::string(), game); });
    });
    Form_M->set_rest_check(rest);
    Form_M->set_roster_source([this] { return ask_quietly(library, [](Library& l) { return l.roster(); }); });
    // The live view's workload: no days at all when there is no library to ask.
    const auto library_days = [this](const std::string& up_to) {
        return ask_quietly(library, [&](Library& l) { return std::optional(l.pitcher_days(up_to)); });
    };
    live = std::make_unique<LiveView>(session, rest, library_days);
    QObject::connect(Form_M.get(), &TForm_M::gameSaved, live.get(), &LiveView::library_changed);
    // 即時畫面 stays open beside the entry; the status bar says how many watch while it is on.
    QObject::connect(Form_M->live_item(), &QAction::triggered, Form_M.get(), [this] {
        Form_live->show();
        Form_live->raise();
        Form_live->activateWindow();
    });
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
    // 對手分析 in menu 比賽, after 球季統計; it stays open beside the entry and is built from the library as
    // it is at each showing.
    if (auto* game_menu = Form_M->findChild<QMenu*>(QStringLiteral("N_game"))) {
        const QList<QAction*> items = game_menu->actions();
        const auto season = std::find_if(items.begin(), items.end(), [](const QAction* a) {
            return a->objectName() == QLatin1String("N_season");
        });
        auto* N_scouting = new QAction(QStringLiteral("對手分析"), game_menu);
        N_scouting->setObjectName(QStringLiteral("N_scouting"));
        game_menu->insertAction(season != items.end() && season + 1 != items.end() ? *(season + 1) : nullptr,
                                N_scouting);
        QObject::connect(N_scouting, &QAction::triggered, Form_M.get(), [this] {
            guarded(Form_M.get(), [this] {
                Form_scouting->hide(); // shown again, so that it is built from the library as it is now
                Form_scouting->show();
                Form_scouting->raise();
            });
        });
    }
    // Undo can take away the pitcher a report would show next. A window not built yet starts at pitcher 1.
    QObject::connect(Form_M.get(), &TForm_M::gameReplaced, Form_M.get(), [this] {
        if (Form_res.built())
            Form_res->keep_paging_in_range();
        if (Form_set.built())
            Form_set->keep_paging_in_range();
    });
}

Forms::~Forms() = default;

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

} // namespace pitch
