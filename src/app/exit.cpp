#include "app/exit.h"

#include "app/forms.h"
#include "entry/Unit_main.h"
#include "reports/Unit_res.h"
#include "reports/Unit_set.h"
#include "tables/Unit_23_out.h"
#include "tables/Unit_bad_ball.h"
#include "tables/Unit_fly_out.h"
#include "tables/Unit_no.h"
#include "tables/Unit_play.h"
#include "tables/Unit_short.h"
#include "tables/Unit_tol_ball.h"

#include <QMessageBox>

namespace pitch {

void batch_save(Forms& f) {
    TForm_res& res = *f.Form_res;
    for (int item = 0; item < res.RadioGroup_res->count(); ++item) {
        res.Memo_ball->clear();
        res.Memo_pos->clear();
        res.RadioGroup_res->setItemIndex(item);
        res.Button_okClick();
        res.N2Click();
    }
    f.Form_bad_ball->Button_badClick();
    f.Form_bad_ball->bad_saveClick();
    f.Form_fly_out->Button_flyClick();
    f.Form_fly_out->fly_saveClick();
    f.Form_23_out->Button_23Click();
    f.Form_23_out->save_23Click();
    f.Form_short->Button_shortClick();
    f.Form_short->short_saveClick();
    f.Form_no->Button_noClick();
    f.Form_no->no_saveClick();
    f.Form_tol_ball->Button_tol_ballClick();
    f.Form_tol_ball->Button2Click();
    f.Form_play_safe->Button_playClick();
    f.Form_play_safe->play_saveClick();
    f.Form_set->Button_setClick();
    f.Form_set->set_saveClick();
}

void exit_with_batch_save(Forms& f) {
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("確認視窗"),
                         QStringLiteral("未存檔！是否存檔？"), QMessageBox::Ok | QMessageBox::Cancel);
    question.setObjectName(QStringLiteral("exit_question"));
    if (question.exec() == QMessageBox::Ok)
        batch_save(f);
    f.Form_M->close();
}

} // namespace pitch
