// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up benchmark's anchor, a plain Qt window doing the main window's work, holds what the main
// window holds: the same kinds of widget in the same numbers, as many menu items and key shortcuts, and
// the same fonts. A control added to the main window and not to the anchor would make the program look
// slower than it is against it.
#include "app/app.h"
#include "app/forms.h"
#include "bench/same_work_window.h"
#include "entry/Unit_main.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <map>
#include <set>

using namespace pitch;

namespace {

using Counts = std::map<QString, int>;

// A widget's class, or for one of the program's own the Qt class it is made from (a choice group is a
// QGroupBox), which the same-work window builds plainly. The drawings (zone map, small field) and the
// 篩選 button, which both windows take from the widget kit, count as what they are made from alike.
QString kind_of(const QWidget& w) {
    const QMetaObject* m = w.metaObject();
    while (QByteArray(m->className()).startsWith("pitch::"))
        m = m->superClass();
    return QString::fromLatin1(m->className());
}

// The window and every widget in it, counted by kind; the hidden ones apart, and those that lay out
// their height for a width (a wrapped line asked again at every layout pass) marked, since both cost
// differently at start-up.
Counts widget_kinds(const QMainWindow& window) {
    Counts counts{{kind_of(window), 1}};
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        QString kind = kind_of(*w);
        if (!w->isVisibleTo(&window))
            kind += QStringLiteral(" (hidden)");
        if (w->hasHeightForWidth())
            kind += QStringLiteral(" (height for width)");
        ++counts[kind];
    }
    return counts;
}

// The menu items a user can choose, in every menu and submenu of the menu bar, and their keys.
struct Items {
    int items = 0, keys = 0;
    bool operator==(const Items&) const = default;
};
Items items_in(const QList<QAction*>& actions) {
    Items in;
    for (const QAction* a : actions) {
        if (a->isSeparator())
            continue;
        if (a->menu()) {
            const Items sub = items_in(a->menu()->actions());
            in.items += sub.items;
            in.keys += sub.keys;
        } else {
            ++in.items;
            in.keys += static_cast<int>(a->shortcuts().size());
        }
    }
    return in;
}

// The fonts the window's widgets ask for: faces, size and weight.
std::set<QString> fonts_of(const QMainWindow& window) {
    std::set<QString> fonts;
    const auto add = [&fonts](const QWidget* w) {
        const QFont& f = w->font();
        fonts.insert(
            f.families().join(u',') +
            QStringLiteral(" %1px%2").arg(f.pixelSize()).arg(f.bold() ? QStringLiteral(" bold") : QString()));
    };
    add(&window);
    for (const QWidget* w : window.findChildren<QWidget*>())
        add(w);
    return fonts;
}

// What one window has and the other lacks, for the failure message.
QString differences(const Counts& program, const Counts& anchor) {
    QStringList lines;
    std::set<QString> kinds;
    for (const auto& [kind, n] : program)
        kinds.insert(kind);
    for (const auto& [kind, n] : anchor)
        kinds.insert(kind);
    for (const QString& kind : kinds) {
        const int a = program.count(kind) ? program.at(kind) : 0,
                  b = anchor.count(kind) ? anchor.at(kind) : 0;
        if (a != b)
            lines << QStringLiteral("%1: main window %2, same-work window %3").arg(kind).arg(a).arg(b);
    }
    return lines.join(u'\n');
}

} // namespace

class tst_SameWorkWindow : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { set_up_application(); }
    void holdsWhatTheMainWindowHolds();
};

void tst_SameWorkWindow::holdsWhatTheMainWindowHolds() {
    Forms forms;
    const std::unique_ptr<QMainWindow> anchor = bench::same_work_window();
    const QMainWindow& program = *forms.Form_M;

    const Counts program_kinds = widget_kinds(program), anchor_kinds = widget_kinds(*anchor);
    QVERIFY2(program_kinds == anchor_kinds, qPrintable(differences(program_kinds, anchor_kinds)));
    const Items program_items = items_in(program.menuBar()->actions()),
                anchor_items = items_in(anchor->menuBar()->actions());
    QCOMPARE(anchor_items.items, program_items.items);
    QCOMPARE(anchor_items.keys, program_items.keys);
    QCOMPARE(anchor->findChildren<QShortcut*>().size(), program.findChildren<QShortcut*>().size());
    QCOMPARE(fonts_of(*anchor), fonts_of(program));
    // The box the keyboard is in at start draws its focus frame and cursor.
    QVERIFY(program.focusWidget() && anchor->focusWidget());
    QCOMPARE(kind_of(*anchor->focusWidget()), kind_of(*program.focusWidget()));
}

QTEST_MAIN(tst_SameWorkWindow)
#include "tst_same_work_window.moc"
