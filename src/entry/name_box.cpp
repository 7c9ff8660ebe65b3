// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/name_box.h"

#include "entry/entry_keys.h"
#include "entry/pitcher_name.h"
#include "ui/ui_kit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

namespace pitch {

QValidator::State NameValidator::validate(QString& input, int& pos) const {
    while (input.endsWith(u'\n') || input.endsWith(u'\r'))
        input.chop(1);
    pos = std::min(pos, static_cast<int>(input.size()));
    const std::optional<std::string> problem = name_problem(input.toStdString());
    // On the way to a name such as ".A"; "確定" refuses it as it stands.
    const bool held = !problem || input == u"." || input == u"..";
    judged_({problem ? qs(*problem) : QString(), held});
    return !problem ? Acceptable : held ? Intermediate : Invalid;
}

namespace {

// Whether a key would type a character into a text box (a letter, a digit, punctuation), as opposed to
// a key with Alt or Ctrl, or a function key.
bool types_text(QKeyCombination key) {
    const Qt::KeyboardModifiers held = key.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return held == Qt::NoModifier && key.key() >= Qt::Key_Space && key.key() <= Qt::Key_AsciiTilde;
}

} // namespace

NameBoxKeys::NameBoxKeys(QLineEdit* box, std::function<void(bool)> leave)
    : QObject(box), leave_(std::move(leave)) {
    box->installEventFilter(this);
}

bool NameBoxKeys::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto* key_event = static_cast<QKeyEvent*>(event);
    const QKeyCombination pressed = key_event->keyCombination();
    const EntryKey* key = find_entry_key(pressed);
    const bool game_key = key_event->matches(QKeySequence::Undo) || key_event->matches(QKeySequence::Redo) ||
                          pressed == QKeyCombination(Qt::CTRL | Qt::Key_Y);
    if (event->type() == QEvent::ShortcutOverride) {
        if (game_key || (key && !types_text(pressed) && key->command != KeyCommand::enter &&
                         key->command != KeyCommand::leave_name_box)) {
            event->ignore(); // not the box's: the window's shortcut fires
            return true;
        }
        if (key) {
            event->accept(); // the box types it, or leaves on it: no shortcut fires
            return true;
        }
        return false;
    }
    if (key && (key->command == KeyCommand::leave_name_box || key->command == KeyCommand::enter)) {
        leave_(key->command == KeyCommand::enter);
        return true;
    }
    return false;
}

} // namespace pitch
