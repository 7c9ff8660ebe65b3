// SPDX-License-Identifier: GPL-3.0-or-later
// Answering modal dialogs and message boxes from a test: each call arms a timer that waits for the
// next modal widget of the wanted kind, acts on it, and returns at once; the test then clicks the
// control that opens the dialog.
#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

namespace pitch::testing {

// Calls `act` with the next active modal widget that is a T (polling every 10 ms, up to 5 s).
void when_modal(std::function<bool(QWidget*)> is_wanted, std::function<void(QWidget*)> act);

template <typename T> void when_modal(std::function<void(T*)> act) {
    when_modal([](QWidget* w) { return qobject_cast<T*>(w) != nullptr; },
               [act](QWidget* w) { act(qobject_cast<T*>(w)); });
}

// The next save dialog gets `path` (folder and file name) and is accepted.
void answer_save_dialog(const QString& path);

// The next save dialog is cancelled.
void cancel_save_dialog();

// The next message box is answered with `button`; its caption and text are stored in `seen` if given.
struct SeenBox {
    QString title;
    QString text;
    QString below; // the informative text, on the line below
    bool shown = false;
};
void answer_message_box(QMessageBox::StandardButton button = QMessageBox::Ok,
                        std::shared_ptr<SeenBox> seen = nullptr);

} // namespace pitch::testing
