#include "app/exit.h"

#include "app/forms.h"
#include "entry/Unit_main.h"

#include "text/text_file.h"
#include "ui/ui_kit.h"

#include <QMessageBox>

namespace pitch {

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

void exit_with_batch_save(Forms& f) {
    QMessageBox question(QMessageBox::NoIcon, QStringLiteral("確認視窗"),
                         QStringLiteral("未存檔！是否存檔？"), QMessageBox::Ok | QMessageBox::Cancel);
    question.setObjectName(QStringLiteral("exit_question"));
    if (question.exec() == QMessageBox::Ok) {
        batch_save(f);
        f.library.store(f.session);
        // Only a batch that ran to its end lets the game go; any other way out keeps the journal.
        f.session.finish();
    }
    f.Form_M->close();
}

} // namespace pitch
