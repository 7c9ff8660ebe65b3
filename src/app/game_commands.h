// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the menu 比賽 that read and write the game's files or change the game through a dialog:
// each enters what it changes through the main window, so that it is journaled and can be taken back.
#pragma once

namespace pitch {

class Forms;

// 更正投手…: any pitcher's name and hand, at any time, under the name box's rules.
void correct_pitcher(Forms& f);
// 比賽資料…: the game's date, teams, venue, level and notes.
void game_info(Forms& f);
// 對手打序…: the opponent's lineup and the batter up.
void lineup(Forms& f);
// 開啟比賽…: a game file in place of the game under way, after asking.
void open_game(Forms& f);
// 儲存比賽 saves to the game's file, asking for one the first time; 另存比賽… always asks.
void save_game(Forms& f);
void save_game_as(Forms& f);

} // namespace pitch
