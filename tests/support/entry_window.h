// SPDX-License-Identifier: GPL-3.0-or-later
// Entering pitches through the real main window, as the observer does.
#pragma once

#include "entry/Unit_main.h"
#include "support/child.h"

#include <QApplication>
#include <QKeySequence>
#include <QTest>

namespace pitch::testing {

// Item indexes of the six choice groups (type, location, strike/ball, batter status, direction, trajectory).
struct Choice {
    int ball = 0, pos = 0, gb = 0, player = 0, bp = 0, bf = 0;
};

inline void choose(TForm_M& w, Choice c) {
    child<RadioGroup>(w, "RadioGroup_ball")->item(c.ball)->click();
    child<RadioGroup>(w, "RadioGroup_pos")->item(c.pos)->click();
    child<RadioGroup>(w, "RadioGroup_gb")->item(c.gb)->click();
    child<RadioGroup>(w, "RadioGroup_player")->item(c.player)->click();
    child<RadioGroup>(w, "RadioGroup_bp")->item(c.bp)->click();
    child<RadioGroup>(w, "RadioGroup_bf")->item(c.bf)->click();
}

// Sets the choices and presses "確定".
inline void pitch_it(TForm_M& w, Choice c) {
    choose(w, c);
    QTest::mouseClick(child<QPushButton>(w, "Button_ok"), Qt::LeftButton);
}

inline void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// Presses keys as the observer does, each on the widget that has the keyboard focus, and counts them.
// A key with its modifiers ("Alt+O") is one key.
struct Keyboard {
    int sent = 0;

    void press(QKeyCombination key) {
        QWidget* to = QApplication::focusWidget();
        QTest::keyClick(to ? to : QApplication::activeWindow(), key.key(), key.keyboardModifiers());
        ++sent;
    }
    // Keys by their portable names, separated by spaces: "W 5 A Return", "Alt+O", "Num+End".
    void type(const QString& keys) {
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
            const QKeySequence sequence(key);
            if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
                qFatal("not a key: %s", qPrintable(key));
            press(sequence[0]);
        }
    }
};

} // namespace pitch::testing
