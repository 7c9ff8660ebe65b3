// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/entry_keys.h"

#include "entry/pitch_entry.h"
#include "log/codes.h"
#include "ui/ui_kit.h"

#include <algorithm>

namespace pitch {
namespace {

const CodeGroup& codes_of(KeyGroup g) {
    static const CodeGroup* const groups[kKeyGroups] = {&RadioGroup_st, &RadioGroup_ball,   &RadioGroup_pos,
                                                        &RadioGroup_gb, &RadioGroup_player, &RadioGroup_bp,
                                                        &RadioGroup_bf};
    return *groups[static_cast<int>(g)];
}

QString label(KeyGroup g, int item) {
    return qs(codes_of(g).label(item + 1));
}

// A key that chooses items: `sets` lists group and item; the key is marked beside the item it sets in
// the `mark` group.
EntryKey choosing(QList<QKeySequence> keys, KeySection section, QString does, KeyGroup mark,
                  std::initializer_list<std::pair<KeyGroup, int>> sets) {
    EntryKey k{std::move(keys), section, std::move(does), {}, mark, KeyCommand::none};
    k.choose.fill(-1);
    for (auto [group, item] : sets)
        k.choose[static_cast<int>(group)] = item;
    return k;
}

EntryKey command(QList<QKeySequence> keys, QString does, KeyCommand c) {
    EntryKey k{std::move(keys), KeySection::game, std::move(does), {}, std::nullopt, c};
    k.choose.fill(-1);
    return k;
}

// One key for each item of a group, in the group's order, from `first` on.
void one_key_per_item(std::vector<EntryKey>& table, KeySection section, KeyGroup group, int first,
                      std::initializer_list<QKeySequence> keys) {
    int item = first;
    for (const QKeySequence& key : keys) {
        table.push_back(choosing({key}, section, label(group, item), group, {{group, item}}));
        ++item;
    }
}

constexpr int kStrike = gb_code::strike - 1, kBall = gb_code::ball - 1,
              kIntentional = gb_code::intentional - 1;
constexpr int kNoneItem = kNone - 1;

// An outcome: strike or ball and batter status at once, direction and trajectory back to "無" (a ball in
// play gets its direction and trajectory from the next two keys).
EntryKey outcome(QKeySequence key, KeySection section, int gb, std::int32_t status) {
    const int player = status - 1;
    QString does = section == KeySection::in_play
                       ? label(KeyGroup::player, player)
                       : label(KeyGroup::gb, gb) + QStringLiteral("，") + label(KeyGroup::player, player);
    // "未揮棒" goes with three keys, so those are marked at their strike or ball.
    const KeyGroup mark = status == status::no_swing ? KeyGroup::gb : KeyGroup::player;
    return choosing({key}, section, does, mark,
                    {{KeyGroup::gb, gb},
                     {KeyGroup::player, player},
                     {KeyGroup::bp, kNoneItem},
                     {KeyGroup::bf, kNoneItem}});
}

// The batter statuses that need a direction and a trajectory: a ball put in play.
std::vector<std::int32_t> in_play_statuses() {
    const std::int32_t set = kNone + 1; // any direction or trajectory but "無"
    std::vector<std::int32_t> statuses;
    for (std::int32_t p = 1; p <= RadioGroup_player.size(); ++p)
        if (valid_combination(p, gb_code::strike, set, set, 0) &&
            !valid_combination(p, gb_code::strike, kNone, kNone, 0))
            statuses.push_back(p);
    return statuses;
}

// Location item of a digit key: the keypad seen from the catcher, 7 8 9 high, 4 5 6 at middle height,
// 1 2 3 low; from left to right inside, middle, outside.
int location_of_digit(int digit) {
    const int side = (digit - 1) % 3;   // 0 inside, 1 middle, 2 outside
    const int height = (digit - 1) / 3; // 0 low, 1 middle, 2 high
    return side * 3 + height;
}

std::vector<EntryKey> build_table() {
    std::vector<EntryKey> t;
    // Pitch types along the top letter row, in the order of the list.
    one_key_per_item(t, KeySection::ball, KeyGroup::ball, 0,
                     {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R, Qt::Key_T, Qt::Key_Y, Qt::Key_U, Qt::Key_I,
                      Qt::Key_O, Qt::Key_P, Qt::Key_BracketLeft});

    // Locations on the digits; the keypad's keys also work with Num Lock off, when they send these.
    const Qt::Key keypad_without_num_lock[9] = {Qt::Key_End,  Qt::Key_Down,  Qt::Key_PageDown,
                                                Qt::Key_Left, Qt::Key_Clear, Qt::Key_Right,
                                                Qt::Key_Home, Qt::Key_Up,    Qt::Key_PageUp};
    for (int digit = 1; digit <= 9; ++digit) {
        const int item = location_of_digit(digit);
        t.push_back(choosing({QKeySequence(Qt::Key_0 + digit),
                              QKeySequence(Qt::KeypadModifier | keypad_without_num_lock[digit - 1])},
                             KeySection::pos, label(KeyGroup::pos, item), KeyGroup::pos,
                             {{KeyGroup::pos, item}}));
    }

    // The pitches without a ball in play, on the home row, the most frequent under the fingers.
    t.push_back(outcome(Qt::Key_A, KeySection::no_play, kStrike, status::no_swing));
    t.push_back(outcome(Qt::Key_S, KeySection::no_play, kBall, status::no_swing));
    t.push_back(outcome(Qt::Key_D, KeySection::no_play, kStrike, status::swing_miss));
    t.push_back(outcome(Qt::Key_F, KeySection::no_play, kStrike, status::foul));
    t.push_back(outcome(Qt::Key_G, KeySection::no_play, kIntentional, status::no_swing));
    t.push_back(outcome(Qt::Key_H, KeySection::no_play, kBall, status::hit_by_pitch));

    // A ball in play on the function keys after the help key, in the order of the list.
    int fkey = Qt::Key_F2;
    for (std::int32_t status : in_play_statuses())
        t.push_back(outcome(QKeySequence(fkey++), KeySection::in_play, kStrike, status));

    // Direction and trajectory on the bottom row: left, centre, right, behind; then fly, liner,
    // grounder, bunt.
    one_key_per_item(t, KeySection::bp, KeyGroup::bp, 1, {Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V});
    one_key_per_item(t, KeySection::bf, KeyGroup::bf, 1, {Qt::Key_B, Qt::Key_N, Qt::Key_M, Qt::Key_Comma});

    // Once a pitcher: his hand.
    one_key_per_item(t, KeySection::st, KeyGroup::st, 0,
                     {QKeySequence(Qt::AltModifier | Qt::Key_L), QKeySequence(Qt::AltModifier | Qt::Key_R)});

    // Moving the game on; a wrong out or pitcher change needs Alt, so it is never hit by accident.
    t.push_back(command({Qt::Key_Enter, Qt::Key_Return}, QStringLiteral("確定；打席結束後：下一位"),
                        KeyCommand::enter));
    t.push_back(command({Qt::AltModifier | Qt::Key_O}, QStringLiteral("跑壘員出局"), KeyCommand::run_out));
    t.push_back(command({Qt::AltModifier | Qt::Key_P}, QStringLiteral("換投手，接著輸入投手名字"),
                        KeyCommand::change_pitcher));
    t.push_back(command({Qt::AltModifier | Qt::Key_N}, QStringLiteral("輸入投手名字"), KeyCommand::name_box));
    t.push_back(command({Qt::AltModifier | Qt::Key_B}, QStringLiteral("打者換邊打擊（本打席）"),
                        KeyCommand::switch_side));
    t.push_back(command({Qt::AltModifier | Qt::Key_K}, QStringLiteral("輸入球速，再按 Enter 記錄這一球"),
                        KeyCommand::speed_box));
    // Read by the name box itself, which also leaves on Enter.
    t.push_back(command({QKeySequence(QKeySequence::Cancel)},
                        QStringLiteral("離開投手名字（在名字中按 Enter 亦同）"), KeyCommand::leave_name_box));
    t.push_back(command(QKeySequence::keyBindings(QKeySequence::HelpContents), QStringLiteral("按鍵說明"),
                        KeyCommand::key_card));
    return t;
}

bool same_key(const QKeySequence& a, QKeyCombination b) {
    return a.count() == 1 && a[0] == b;
}

} // namespace

int mirrored_location(int item) {
    return (2 - item / 3) * 3 + item % 3;
}

int chosen_item(const EntryKey& k, KeyGroup g, bool left_batter) {
    const int item = k.choose[static_cast<int>(g)];
    return g == KeyGroup::pos && left_batter && item >= 0 ? mirrored_location(item) : item;
}

const std::vector<EntryKey>& entry_keys() {
    static const std::vector<EntryKey> table = build_table();
    return table;
}

QString key_name(const EntryKey& k) {
    return k.keys.constFirst().toString(QKeySequence::NativeText);
}

QString section_title(KeySection s) {
    switch (s) {
    case KeySection::ball:
        return qs(RadioGroup_ball.caption);
    case KeySection::pos:
        return qs(RadioGroup_pos.caption);
    case KeySection::no_play:
        return QStringLiteral("結果：沒有擊出球");
    case KeySection::in_play:
        return QStringLiteral("結果：球被擊出");
    case KeySection::bp:
        return qs(RadioGroup_bp.caption);
    case KeySection::bf:
        return qs(RadioGroup_bf.caption);
    case KeySection::st:
        return qs(RadioGroup_st.caption);
    case KeySection::game:
        return QStringLiteral("比賽進行");
    }
    return {};
}

QString section_note(KeySection s) {
    switch (s) {
    case KeySection::pos:
        return QStringLiteral("由捕手看過去，如數字鍵盤：上排高球、\n下排低球；右打者時左邊內角，左打者時\n左"
                              "邊外角、右邊內角（按鍵標示隨打者\n換邊）。鍵盤上排的數字與數字鍵盤都可用。");
    case KeySection::no_play:
        return QStringLiteral("一鍵設好好壞球與打擊者狀態，\n飛行方向與方式都設為「無」。");
    case KeySection::in_play:
        return QStringLiteral("一鍵設好「好球」與打擊者狀態，\n再按飛行方向鍵與飛行方式鍵。");
    default:
        return {};
    }
}

const EntryKey* find_entry_key(QKeyCombination pressed) {
    const auto find = [](QKeyCombination key) -> const EntryKey* {
        for (const EntryKey& k : entry_keys())
            if (std::any_of(k.keys.begin(), k.keys.end(),
                            [&](const QKeySequence& s) { return same_key(s, key); }))
                return &k;
        return nullptr;
    };
    if (const EntryKey* k = find(pressed))
        return k;
    if (pressed.keyboardModifiers() & Qt::KeypadModifier)
        return find(QKeyCombination(pressed.keyboardModifiers() & ~Qt::KeypadModifier, pressed.key()));
    return nullptr;
}

const EntryKey& command_key(KeyCommand c) {
    const auto& table = entry_keys();
    return *std::find_if(table.begin(), table.end(), [c](const EntryKey& k) { return k.command == c; });
}

} // namespace pitch
