// SPDX-License-Identifier: GPL-3.0-or-later
// The one converter between the program's UTF-8 text and the Big5 (code page 950) bytes of its files.
#pragma once

#include <string>
#include <string_view>

namespace pitch {

// True when every character of the UTF-8 text has a code page 950 form.
bool fits_cp950(std::string_view utf8);

// The code page 950 bytes of a UTF-8 text; a character with no such form becomes '?', as the
// Windows ANSI conversion writes it. An invalid UTF-8 sequence (a lead byte with the continuation
// bytes that follow it, at most as many as it announces) also becomes one '?'.
std::string to_cp950(std::string_view utf8);

// The same, appended to `out`: a whole file's text converted in one pass, into a buffer kept between files.
// The forms come from iconv, asked once per character and kept in a table for the rest of the run.
void append_cp950(std::string& out, std::string_view utf8);

// Back from code page 950 to UTF-8, as a reader of the files sees them (the tests and benchmarks read
// written files back with it); an undecodable byte becomes U+FFFD.
std::string from_cp950(std::string_view big5);

} // namespace pitch
