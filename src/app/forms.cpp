#include "app/forms.h"

#include "app/Unit_edit.h"
#include "app/Unit_logo.h"
#include "app/exit.h"
#include "entry/Unit_main.h"
#include "reports/Unit_res.h"
#include "reports/Unit_set.h"
#include "reports/Unit_zone.h"
#include "tables/Unit_23_out.h"
#include "tables/Unit_bad_ball.h"
#include "tables/Unit_fly_out.h"
#include "tables/Unit_no.h"
#include "tables/Unit_play.h"
#include "tables/Unit_short.h"
#include "tables/Unit_tol_ball.h"

#include <QLockFile>
#include <algorithm>
#include <type_traits>

namespace pitch {
namespace {

// The batch step of a report whose display handler builds everything its save handler writes.
template <typename W> std::function<void(W&)> show_then_save(void (W::*show)(), void (W::*save)()) {
    return [show, save](W& w) {
        (w.*show)();
        (w.*save)();
    };
}

// The distribution report is saved once per condition, in the order of its choice group, each from
// emptied text areas.
void save_every_condition(TForm_res& res) {
    for (int item = 0; item < res.RadioGroup_res->count(); ++item) {
        res.Memo_ball->clear();
        res.Memo_pos->clear();
        res.RadioGroup_res->setItemIndex(item);
        res.Button_okClick();
        res.N2Click();
    }
}

} // namespace

template <typename W>
W* Forms::add(const char* menu_item, int batch_order, std::function<void(W&)> batch_step) {
    std::unique_ptr<W> window;
    if constexpr (std::is_constructible_v<W, const PitchLog&>)
        window = std::make_unique<W>(session.log());
    else
        window = std::make_unique<W>();
    W* w = window.get();
    std::function<void()> step;
    if (batch_step)
        step = [w, batch_step] { batch_step(*w); };
    windows_.push_back({menu_item, w, batch_order, std::move(step)});
    owned_.push_back(std::move(window));
    return w;
}

// The order of creation matters: the main window first (it resets the pitch log and is the
// application's main window), then the others.
Forms::Forms() : Form_M(std::make_unique<TForm_M>(session)) {
    // clang-format off
    Form_res = add<TForm_res>("N_result", 1, save_every_condition);
    Form_edit = add<TForm_edit>("N_edit");
    Form_logo = add<TForm_logo>(nullptr);
    Form_tol_ball = add<TForm_tol_ball>("N_tolball", 7,
        show_then_save(&TForm_tol_ball::Button_tol_ballClick, &TForm_tol_ball::Button2Click));
    Form_set = add<TForm_set>("N_set", 9, show_then_save(&TForm_set::Button_setClick, &TForm_set::set_saveClick));
    Form_play_safe = add<TForm_play_safe>("N_play_safe", 8,
        show_then_save(&TForm_play_safe::Button_playClick, &TForm_play_safe::play_saveClick));
    Form_bad_ball = add<TForm_bad_ball>("N_bad", 2,
        show_then_save(&TForm_bad_ball::Button_badClick, &TForm_bad_ball::bad_saveClick));
    Form_no = add<TForm_no>("N_no", 6, show_then_save(&TForm_no::Button_noClick, &TForm_no::no_saveClick));
    Form_fly_out = add<TForm_fly_out>("N_fly", 3,
        show_then_save(&TForm_fly_out::Button_flyClick, &TForm_fly_out::fly_saveClick));
    Form_23_out = add<TForm_23_out>("N_23_out", 4,
        show_then_save(&TForm_23_out::Button_23Click, &TForm_23_out::save_23Click));
    Form_short = add<TForm_short>("N_short", 5,
        show_then_save(&TForm_short::Button_shortClick, &TForm_short::short_saveClick));
    Form_zone = add<TForm_zone>("N_zone");
    // clang-format on

    Form_M->set_window_opener([this](const QAction& item) {
        if (QDialog* w = window_for(item.objectName()))
            w->exec();
    });
    Form_M->set_exit([this] { exit_with_batch_save(*this); });
    // Undo can take away the pitcher a report would show next: its paging goes back to pitcher 1, as
    // after the last pitcher.
    QObject::connect(Form_M.get(), &TForm_M::gameReplaced, Form_M.get(), [this] {
        for (std::int32_t& next : Form_res->res_pitcher_no)
            next = paging_in_range(next, session.log());
        Form_set->report.set_pitcher_no = paging_in_range(Form_set->report.set_pitcher_no, session.log());
    });
}

Forms::~Forms() = default;

std::vector<const WindowEntry*> Forms::batch() const {
    std::vector<const WindowEntry*> steps;
    for (const WindowEntry& e : windows_)
        if (e.batch_order > 0)
            steps.push_back(&e);
    std::sort(steps.begin(), steps.end(),
              [](const WindowEntry* a, const WindowEntry* b) { return a->batch_order < b->batch_order; });
    return steps;
}

QDialog* Forms::window_for(const QString& menu_item) const {
    for (const WindowEntry& e : windows_)
        if (e.menu_item && menu_item == QLatin1String(e.menu_item))
            return e.window;
    return nullptr;
}

} // namespace pitch
