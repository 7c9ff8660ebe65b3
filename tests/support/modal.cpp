// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/modal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace pitch::testing {
namespace {

// Looks once and, if the wanted widget is not up, arms a timer for another look with one try
// fewer. The event loop runs between looks, also the nested one of an open dialog. A visible modal
// widget of another kind does not end the wait.
void poll(std::function<bool(QWidget*)> is_wanted, std::function<void(QWidget*)> act, int tries_left) {
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->isVisible() && is_wanted(w)) {
        act(w);
        return;
    }
    if (tries_left <= 0)
        qFatal("no modal dialog of the expected kind appeared");
    // Captures by value: this call has returned by the time the timer fires.
    QTimer::singleShot(10, [=] { poll(is_wanted, act, tries_left - 1); });
}

} // namespace

void when_modal(std::function<bool(QWidget*)> is_wanted, std::function<void(QWidget*)> act) {
    // 500 further looks 10 ms apart make the 5 s limit.
    QTimer::singleShot(0, [=] { poll(is_wanted, act, 500); });
}

void answer_save_dialog(const QString& path) {
    when_modal<QFileDialog>([path](QFileDialog* d) {
        // selectFile() leaves the name box alone while it has focus: set folder and box text directly.
        QFileInfo info(path);
        d->setDirectory(info.absolutePath());
        auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
        if (!edit)
            qFatal("save dialog without its file name box");
        edit->setText(info.fileName());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(d, "accept");
    });
}

void cancel_save_dialog() {
    when_modal<QFileDialog>([](QFileDialog* d) { d->reject(); });
}

void answer_message_box(QMessageBox::StandardButton button, std::shared_ptr<SeenBox> seen) {
    when_modal<QMessageBox>([button, seen](QMessageBox* box) {
        // Read before the click below, which closes the box.
        if (seen) {
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->below = box->informativeText();
            seen->shown = true;
        }
        QAbstractButton* b = box->button(button);
        if (!b)
            qFatal("message box without the expected button");
        b->click();
    });
}

} // namespace pitch::testing
