// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/Unit_keys.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "entry/entry_keys.h"
#include "ui/ui_kit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

namespace pitch {
namespace {

// Builds the key card from the table entry_keys(), so the card follows the keys it lists. The
// constructor arranges the sections in three columns; section_box makes each box and fills its
// grid through add_keypad for the locations or add_list for the rest. The finished card sits in a
// scroll area, with the close button outside it so that it stays in reach, and the first window
// size is held to the screen.
QLabel* key_label(const EntryKey& k, QWidget* parent) {
    auto* l = new QLabel(key_name(k), parent);
    l->setFont(key_font(15, true));
    return l;
}

// The locations as the keypad lays them out: the digit of a key gives its place.
void add_keypad(QGridLayout* grid, QWidget* parent) {
    for (const EntryKey& k : entry_keys()) {
        if (k.section != KeySection::pos)
            continue;
        // A location key must be named by a digit from 1 to 9: toInt gives 0 for other text, which
        // has no place in the grid.
        const int digit = key_name(k).toInt();
        // Row 0 is the top of the keypad: 7 gives row 2 - 6 / 3 = 0, column 0; 3 gives row 2,
        // column 2.
        const int row = 2 - (digit - 1) / 3, column = (digit - 1) % 3;
        // Each keypad row takes two grid rows, the key above and its meaning below.
        grid->addWidget(key_label(k, parent), row * 2, column, Qt::AlignHCenter);
        grid->addWidget(new QLabel(k.does, parent), row * 2 + 1, column, Qt::AlignHCenter);
    }
}

// One key a line: the key, then what it does.
void add_list(QGridLayout* grid, KeySection section, QWidget* parent) {
    int row = 0;
    for (const EntryKey& k : entry_keys()) {
        if (k.section != section)
            continue;
        grid->addWidget(key_label(k, parent), row, 0);
        grid->addWidget(new QLabel(k.does, parent), row, 1);
        // Counts only the keys shown, so keys of other sections leave no gaps.
        ++row;
    }
}

QGroupBox* section_box(KeySection section, QWidget* parent) {
    auto* box = new QGroupBox(section_title(section), parent);
    auto* layout = new QVBoxLayout(box);
    if (const QString note = section_note(section); !note.isEmpty())
        layout->addWidget(new QLabel(note, box));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    if (section == KeySection::pos) {
        add_keypad(grid, box);
    } else {
        add_list(grid, section, box);
        grid->setColumnStretch(1, 1); // the keys keep to the left, beside what they do
    }
    layout->addLayout(grid);
    return box;
}

} // namespace

TForm_keys::TForm_keys(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form_keys"));
    setWindowTitle(QStringLiteral("按鍵說明"));
    setFont(ming_font(16));

    const QString enter = key_name(command_key(KeyCommand::enter));
    const QString esc = key_name(command_key(KeyCommand::leave_name_box));
    auto* how = new QLabel(
        QStringLiteral(
            "輸入一球：球種鍵、位置鍵、結果鍵，再按 %1。與上一球相同的球種或位置不必再按。\n"
            "球被擊出：結果鍵之後再按飛行方向鍵與飛行方式鍵，然後按 %1。\n"
            "在投手名字中打字時，字母與數字鍵只是打字，Alt、Ctrl 與功能鍵照常作用；按 %2 或 %1 離開名字。")
            .arg(enter, esc),
        this);
    how->setObjectName(QStringLiteral("Label_how"));
    how->setWordWrap(true);

    // Three columns of sections, each about as long as the others.
    const std::vector<std::vector<KeySection>> columns = {
        {KeySection::ball, KeySection::st, KeySection::game},
        {KeySection::pos, KeySection::bp, KeySection::bf},
        {KeySection::no_play, KeySection::in_play}};
    // Only the sections named in columns get a box; a new KeySection must be added there to
    // appear.
    auto* sections = new QHBoxLayout;
    for (const auto& column : columns) {
        auto* stack = new QVBoxLayout;
        for (KeySection section : column)
            stack->addWidget(section_box(section, this));
        // Keeps the boxes of a shorter column at the top instead of spreading them.
        stack->addStretch();
        sections->addLayout(stack);
    }

    Button_close = make_button(this, "Button_close", "關閉");
    connect(Button_close, &QPushButton::clicked, this, &QDialog::accept);

    // The card scrolls where the screen is smaller than the card (a laptop at 125% scale).
    auto* card = new QWidget;
    auto* content = new QVBoxLayout(card);
    content->addWidget(how);
    content->addLayout(sections);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollArea_keys"));
    // The scroll area takes ownership of card, which was made without a parent; its layout is
    // filled before this.
    scroll->setWidget(card);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(Button_close, 0, Qt::AlignRight);

    // The card's own size plus what surrounds it: room for a vertical scroll bar, the button row,
    // the spacing and the margins.
    const QSize want = card->sizeHint() + QSize(scroll->verticalScrollBar()->sizeHint().width(), 0) +
                       QSize(0, Button_close->sizeHint().height() + 3 * layout->spacing()) +
                       QSize(layout->contentsMargins().left() + layout->contentsMargins().right(),
                             layout->contentsMargins().top() + layout->contentsMargins().bottom());
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize() - QSize(16, 48) : want; // the frame and title bar
    // Width and height are limited separately: a wanted 900×800 in a room of 1350×690 opens at
    // 900×690.
    resize(want.boundedTo(room));
}

} // namespace pitch
