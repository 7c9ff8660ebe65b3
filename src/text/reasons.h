// SPDX-License-Identifier: GPL-3.0-or-later
// Why something failed, in Chinese, from the codes the system, SQLite and a PostgreSQL server give: one
// table each, so that every reason the user reads comes from one place. Plain C++.
#pragma once

#include <string>
#include <string_view>

namespace pitch {

// A system error number (errno): "磁碟已滿", "沒有權限", "找不到檔案或資料夾" ... Empty for 0 and for a
// number the table does not hold.
std::string_view errno_words(int error_number);
// The same, with a general reason that names the number for one the table does not hold.
std::string errno_reason(int error_number);

// A SQLite result code (a primary code, or an extended one whose low byte is the primary code).
std::string sqlite_reason(int code);

// A PostgreSQL SQLSTATE: first the few codes a scorer meets by name (a password refused, a permission
// denied, the server shutting down), then the code's class (its first two characters). `server_text` is
// the server's or the client library's own message: where no SQLSTATE came (a connection that never
// opened), its well-known words are looked up instead.
std::string postgres_reason(std::string_view sqlstate, std::string_view server_text = {});

} // namespace pitch
