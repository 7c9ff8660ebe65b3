// SPDX-License-Identifier: GPL-3.0-or-later
// A box for a pitcher's name that takes only what the name rules allow, typed or pasted.
#pragma once

#include <QObject>
#include <QString>
#include <QValidator>
#include <functional>

class QLineEdit;

namespace pitch {

// What the name rules say of a text offered to a name box: why it cannot be taken as a name (empty when
// it can), and whether the box holds it ("." and ".." stand while typing on to a name such as ".A"; any
// other text that cannot be taken never enters the box).
struct NameVerdict {
    QString why;
    bool held = true;
};

// Takes only text that name_problem allows; the line break at the end of a copied spreadsheet cell is
// dropped rather than refused. Every text offered, typed, pasted or set, is judged once, here, and its
// verdict told to `judged`.
class NameValidator : public QValidator {
  public:
    NameValidator(QObject* parent, std::function<void(const NameVerdict&)> judged)
        : QValidator(parent), judged_(std::move(judged)) {}
    State validate(QString& input, int& pos) const override;

  private:
    std::function<void(const NameVerdict&)> judged_;
};

// While a name is typed, the keys of the scheme that type a character go into the name; every other
// key of the scheme (Alt+…, function keys) and the game's undo and redo act as anywhere in the window,
// so that they are never lost to the box. Esc or Enter hand the keyboard back to the entry.
// The speed box reads its keys the same way; `leave` is told whether Enter left the box.
class NameBoxKeys : public QObject {
  public:
    NameBoxKeys(QLineEdit* box, std::function<void(bool)> leave);
    bool eventFilter(QObject*, QEvent* event) override;

  private:
    std::function<void(bool)> leave_;
};

} // namespace pitch
