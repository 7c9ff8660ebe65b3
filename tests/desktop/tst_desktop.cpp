// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a desktop user meets it: report windows that use the room they are given, the window
// icon built into the program, and Qt's own texts in Traditional Chinese.
#include "app/app.h"
#include "app/forms.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <vector>

using namespace pitch;

class tst_Desktop : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { set_up_application(); }

    // Every report window: at its smallest and at a large size; its grid or text areas take the room.
    void report_windows_grow_data() {
        QTest::addColumn<QString>("menu_item");
        for (const char* item : {"N_result", "N_tolball", "N_set", "N_play_safe", "N_bad", "N_no", "N_fly",
                                 "N_23_out", "N_short"})
            QTest::newRow(item) << item;
    }
    void report_windows_grow() {
        QFETCH(QString, menu_item);
        Forms forms;
        // The menu item shows its window modally; the test takes it from there.
        QDialog* w = nullptr;
        QTimer::singleShot(0, [&] {
            w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (w)
                w->hide();
        });
        forms.Form_M->findChild<QAction*>(menu_item)->trigger();
        QVERIFY(w);
        w->show();
        w->setWindowState(Qt::WindowNoState);
        QList<QAbstractScrollArea*> areas = w->findChildren<QAbstractScrollArea*>();
        areas.removeIf(
            [w](const QAbstractScrollArea* a) { return !a->isVisibleTo(w); }); // a grid's hidden headers
        QVERIFY(!areas.isEmpty());

        w->resize(w->minimumSize());
        std::vector<QSize> smallest;
        for (const QAbstractScrollArea* a : areas)
            smallest.push_back(a->size());
        w->resize(w->minimumSize() + QSize(500, 300));
        for (qsizetype i = 0; i < areas.size(); ++i) {
            QVERIFY2(areas[i]->width() > smallest[i].width(), qPrintable(areas[i]->objectName()));
            QVERIFY2(areas[i]->height() > smallest[i].height(), qPrintable(areas[i]->objectName()));
        }
        QVERIFY(w->maximumSize().width() > w->minimumSize().width()); // the user may resize it too
    }

    void window_icon_is_built_in() {
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(!icon.isNull());
        QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
        QVERIFY(icon.availableSizes().contains(QSize(64, 64)));
    }

    // The save dialog's tool buttons and its folders and files keep their pictures, made once by the
    // application's style.
    void file_dialog_icons_are_drawn() {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        for (const char* button : {"backButton", "forwardButton", "toParentButton", "newFolderButton",
                                   "listModeButton", "detailModeButton"}) {
            auto* b = dialog.findChild<QToolButton*>(button);
            QVERIFY2(b && !b->icon().pixmap(16).isNull(), button);
        }
        const QIcon folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        QVERIFY(!folder.pixmap(16).isNull());
        QCOMPARE(QApplication::style()->standardIcon(QStyle::SP_DirIcon).cacheKey(), folder.cacheKey());
    }

    void qt_texts_are_chinese() {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_zh_TW.qm"))
            QSKIP("Qt's translations are not installed");
        QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), "確定");
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), "取消");
    }
};

QTEST_MAIN(tst_Desktop)
#include "tst_desktop.moc"
