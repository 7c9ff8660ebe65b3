// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/reasons.h"

#include <array>
#include <cerrno>

namespace pitch {
namespace {

// Turns error codes from the system, SQLite and PostgreSQL into short Chinese phrases for the
// user. Each look-up walks a constant table and takes the first match. When nothing matches, the
// functions that return a reason fall back to general words, with the code where there is one,
// while errno_words returns an empty view and leaves the choice to its caller.
struct Words {
    int code;
    std::string_view words;
};

// The errors a scorer can meet with his files and disks, and what he can do about them.
constexpr std::array<Words, 20> kErrno{{
    {ENOSPC, "磁碟已滿"},           {EDQUOT, "超過磁碟配額"},
    {EACCES, "沒有權限"},           {EPERM, "沒有權限"},
    {EROFS, "磁碟是唯讀的"},        {EFBIG, "檔案太大"},
    {ENOENT, "找不到檔案或資料夾"}, {ENOTDIR, "路徑中有一段不是資料夾"},
    {EISDIR, "這是一個資料夾"},     {ELOOP, "連結迴圈"},
    {ENAMETOOLONG, "名稱太長"},     {EEXIST, "檔案已存在"},
    {EBUSY, "檔案正被使用"},        {ETXTBSY, "檔案正被使用"},
    {EIO, "磁碟讀寫錯誤"},          {ENOMEM, "記憶體不足"},
    {EMFILE, "開啟的檔案太多"},     {ENFILE, "開啟的檔案太多"},
    {ENXIO, "裝置不存在"},          {EINVAL, "路徑或檔案名稱不適用"},
}};

// SQLite's primary result codes.
constexpr std::array<Words, 19> kSqlite{{
    {1, "資料庫指令錯誤"},
    {2, "資料庫內部錯誤"},
    {3, "沒有權限"},
    {4, "作業被中止"},
    {5, "比賽庫正被另一個程式使用"},
    {6, "比賽庫的表格被鎖住"},
    {7, "記憶體不足"},
    {8, "比賽庫是唯讀的"},
    {9, "作業被中斷"},
    {10, "磁碟讀寫錯誤"},
    {11, "比賽庫已損壞"},
    {13, "磁碟已滿"},
    {14, "無法開啟比賽庫檔案"},
    {15, "檔案鎖定失敗"},
    {17, "比賽庫的結構已變更"},
    {18, "資料太大"},
    {19, "資料不符合比賽庫的限制"},
    {23, "沒有權限"},
    {26, "不是資料庫檔案"},
}};

// In kConnection the code member holds a piece of message text to search for instead.
struct Sqlstate {
    std::string_view code; // a whole code, or a class of two characters
    std::string_view words;
};

// Codes a scorer meets by name, before their classes.
constexpr std::array<Sqlstate, 9> kSqlstate{{
    {"28P01", "密碼錯誤"},
    {"28000", "伺服器不接受這個使用者的登入"},
    {"3D000", "資料庫不存在"},
    {"42501", "伺服器拒絕權限（沒有權限）"},
    {"57P01", "伺服器正在關閉"},
    {"57P02", "伺服器正在關閉"},
    {"57P03", "伺服器尚未能接受連線"},
    {"53100", "伺服器的磁碟已滿"},
    {"53200", "伺服器記憶體不足"},
}};

// Reached only when no whole code matched: 23505 is not listed above, so it takes the words of
// class 23.
constexpr std::array<Sqlstate, 14> kSqlstateClass{{
    {"08", "與伺服器的連線中斷"},
    {"0A", "伺服器不支援此功能"},
    {"22", "資料不符合伺服器的格式"},
    {"23", "資料不符合比賽庫的限制"},
    {"25", "交易狀態錯誤"},
    {"28", "伺服器不接受登入"},
    {"3D", "資料庫不存在"},
    {"40", "交易衝突，請再試一次"},
    {"42", "比賽庫的結構或權限不符"},
    {"53", "伺服器資源不足"},
    {"54", "超出伺服器的限制"},
    {"57", "作業被伺服器中止"},
    {"58", "伺服器的系統錯誤"},
    {"XX", "伺服器內部錯誤"},
}};

// The client library's own words for a connection that never opened (it gives no SQLSTATE then).
constexpr std::array<Sqlstate, 10> kConnection{{
    {"Connection refused", "伺服器拒絕連線（伺服器未啟動，或主機、埠不對）"},
    {"no password supplied", "伺服器要求密碼（請以 PGPASSWORD 或 ~/.pgpass 提供）"},
    {"password authentication failed", "密碼錯誤"},
    {"could not translate host name", "找不到這台主機"},
    {"timeout expired", "連線逾時"},
    {"No route to host", "無法到達主機"},
    {"Network is unreachable", "無法到達主機"},
    {"server closed the connection", "與伺服器的連線中斷"},
    {"no connection to the server", "與伺服器的連線中斷"},
    {"does not exist", "資料庫或使用者不存在"},
}};

// For example, 系統錯誤 and 999 give "系統錯誤（代碼 999）".
std::string numbered(std::string_view head, long code) {
    return std::string(head) + "（代碼 " + std::to_string(code) + "）";
}

} // namespace

// The view points at string literals, so it stays valid for the whole run. No entry has code 0, so
// 0 gives an empty view.
std::string_view errno_words(int error_number) {
    for (const Words& w : kErrno)
        if (w.code == error_number)
            return w.words;
    return {};
}

std::string errno_reason(int error_number) {
    const std::string_view words = errno_words(error_number);
    return words.empty() ? numbered("系統錯誤", error_number) : std::string(words);
}

std::string sqlite_reason(int code) {
    // An extended code carries its primary code in the low byte: 2067 is 8 * 256 + 19, so it gets
    // the words for 19. The fallback shows the full code, not the reduced one.
    const int primary = code & 0xff;
    for (const Words& w : kSqlite)
        if (w.code == primary)
            return std::string(w.words);
    return numbered("比賽庫錯誤", code);
}

// Whole codes go before classes so that 42501 is reported as a refused permission and not with the
// broader words of class 42.
std::string postgres_reason(std::string_view sqlstate, std::string_view server_text) {
    for (const Sqlstate& s : kSqlstate)
        if (s.code == sqlstate)
            return std::string(s.words);
    // A state of any other length skips the classes and, unless empty, ends in the general words
    // with the state shown.
    if (sqlstate.size() == 5)
        for (const Sqlstate& s : kSqlstateClass)
            if (sqlstate.starts_with(s.code))
                return std::string(s.words);
    // The message is searched only when there is no state. The match is case-sensitive and on
    // English text, so a message in another language gets the general words.
    if (sqlstate.empty())
        for (const Sqlstate& s : kConnection)
            if (server_text.find(s.code) != std::string_view::npos)
                return std::string(s.words);
    // The server's own text is never passed on; it only helps to choose the words.
    return sqlstate.empty() ? std::string("伺服器錯誤")
                            : "伺服器錯誤（SQLSTATE " + std::string(sqlstate) + "）";
}

} // namespace pitch
