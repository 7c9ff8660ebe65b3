// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's keyboard scheme: one table of keys. The window binds it, marks the keys beside
// its choices and in tooltips, and the key card lists it, so a key is written down only here.
#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace pitch {

// The choice groups of the main window that a key can set.
enum class KeyGroup { st, ball, pos, gb, player, bp, bf };
inline constexpr int kKeyGroups = 7;

// What a key does besides setting choices.
enum class KeyCommand {
    none,
    enter,          // "確定" while the at-bat is under way, "下一位" once it has ended
    run_out,        // "跑壘員出局"
    change_pitcher, // "換投手"
    name_box,       // into the name box
    leave_name_box, // out of the name box (read by the name box itself)
    key_card,       // the key card window
    switch_side,    // the batter up bats from the other side
    speed_box,      // into the speed box (Enter there records the pitch)
};

// Where the key card lists a key.
enum class KeySection { ball, pos, no_play, in_play, bp, bf, st, game };

struct EntryKey {
    QList<QKeySequence> keys; // the first is the one shown
    KeySection section;
    QString does;                         // what the key does, in the key card's words
    std::array<int, kKeyGroups> choose{}; // item index per group, -1 leaves the group as it is
    std::optional<KeyGroup> mark;         // the group whose chosen item shows the key beside it
    KeyCommand command = KeyCommand::none;
};

// The whole scheme, in the order of the key card.
const std::vector<EntryKey>& entry_keys();

// The key as a keyboard shows it ("Q", "F2", "Alt+O", "Enter").
QString key_name(const EntryKey& k);

// The heading of a section of the key card, and a line that explains it (may be empty).
QString section_title(KeySection s);
QString section_note(KeySection s);

// The row of a key pressed with these modifiers; a key of the numeric keypad also finds the row of
// the same key elsewhere, as Qt's shortcuts do. Null for a key outside the scheme.
const EntryKey* find_entry_key(QKeyCombination pressed);

// The location item a location key chooses with a left-handed batter up: the digits stay the zone as
// the catcher sees it, so inside and outside change places.
int mirrored_location(int item);
// The item a key chooses in a group (-1: it leaves the group as it is), a location key's mirrored with a
// left-handed batter up.
int chosen_item(const EntryKey& k, KeyGroup g, bool left_batter);

// The row of a command.
const EntryKey& command_key(KeyCommand c);

} // namespace pitch
