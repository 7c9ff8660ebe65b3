// SPDX-License-Identifier: GPL-3.0-or-later
// What a pitcher's name may hold. The name goes into every row of the pitch record and into the file
// names of the per-pitcher reports, so a name that would break a row or a file name is never taken.
// Window-free; the main window's name box asks before it takes any text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pitch {

// The longest name in UTF-8 bytes (a Chinese character takes 3). The longest report file name is the
// distribution file of pitcher 19 under "擊出之球飛行方向" for the part "ball":
//   base + "擊出之球飛行方向" (24) + "之" (3) + "19" (2) + "之" (3) + name + "之" (3) + "ball" (4) + ".txt"
//   (4) = base + 43 + name;
// the count-situation file, base + "配球表之" (12) + "19" (2) + "之" (3) + name + ".txt" (4), is shorter.
// With a base of up to 100 bytes: 100 + 43 + 111 = 254, under the 255 bytes a file name may have.
inline constexpr std::size_t kMaxNameBytes = 111;

// Why the name (UTF-8) cannot be taken, as a short Traditional Chinese text, or nothing when it can: a
// control character (C0, DEL, C1, line or paragraph separator), '/', a character that code page 950
// cannot hold (named in the text), only "." or "..", or more than kMaxNameBytes bytes.
std::optional<std::string> name_problem(std::string_view name);
// Whether the text (UTF-8) holds a control character in the sense above; `keep` lists those allowed.
bool has_control_char(std::string_view text, std::u32string_view keep = {});
// What name_problem() says of a control character.
inline constexpr std::string_view kControlCharProblem = "名字不可含控制字元（換行、Tab 等）";

} // namespace pitch
