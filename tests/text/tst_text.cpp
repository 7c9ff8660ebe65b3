// SPDX-License-Identifier: GPL-3.0-or-later
// The Big5 converter and the report file writer: what a written file holds, and what a failed write leaves.
//
// The cases that need a user who may not write a file are skipped when running as root (access() lets
// root write anything); CTest runs the whole program again as an unprivileged user (run_unprivileged.sh).
#include "support/small_disk.h"
#include "text/cp950.h"
#include "text/dates.h"
#include "text/reasons.h"
#include "text/text_file.h"
#include "text/utf8.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iconv.h>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pitch;

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)

namespace {

QByteArray hex(const char* h) {
    return QByteArray::fromHex(h);
}

std::string str(const QByteArray& b) {
    return b.toStdString();
}

std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const std::string& path, const std::string& bytes, mode_t mode) {
    std::ofstream(path, std::ios::binary) << bytes;
    QCOMPARE(::chmod(path.c_str(), mode), 0);
}

mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Everything a folder holds, hidden files and sub-folders included: name -> mode and bytes.
QMap<QString, QString> snapshot(const QString& folder) {
    QMap<QString, QString> out;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const std::string path = dir.filePath(name).toStdString();
        struct stat st {};
        ::lstat(path.c_str(), &st);
        QString entry = QString::number(st.st_mode, 8);
        if (S_ISREG(st.st_mode))
            entry += ' ' + QString::fromLatin1(QByteArray::fromStdString(bytes_of(path)).toHex());
        else if (S_ISDIR(st.st_mode))
            for (const auto& [inner, what] : snapshot(dir.filePath(name)).asKeyValueRange())
                entry += ' ' + inner + '=' + what;
        out.insert(name, entry);
    }
    return out;
}

bool unprivileged() {
    return ::geteuid() != 0;
}

// The UTF-8 form of a code point (surrogates included, for the malformed cases).
std::string utf8_of(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// What the converter must give, straight from iconv: the whole text in one pass; where iconv refuses a
// character, one '?' and the refused lead byte skipped with the continuation bytes after it (at most as
// many as it announces).
class ReferenceCp950 {
  public:
    ReferenceCp950() : cd_(iconv_open("CP950", "UTF-8")) {}
    ~ReferenceCp950() { iconv_close(cd_); }
    std::string operator()(std::string_view in, bool* clean = nullptr) {
        std::string out;
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size();
        if (clean)
            *clean = true;
        while (left > 0) {
            char buf[64];
            char* dst = buf;
            std::size_t room = sizeof buf;
            const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            const int err = errno;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r != static_cast<std::size_t>(-1) || err == E2BIG)
                continue;
            if (clean)
                *clean = false;
            out += '?';
            const auto lead = static_cast<unsigned char>(*src);
            const std::size_t n = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            std::size_t k = 1;
            while (k < n && k < left && (static_cast<unsigned char>(src[k]) & 0xC0) == 0x80)
                ++k;
            src += k;
            left -= k;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

  private:
    iconv_t cd_;
};

// Skips a case root cannot test, unless this run was meant to be unprivileged.
#define NEEDS_UNPRIVILEGED()                                                                                 \
    do {                                                                                                     \
        if (!unprivileged()) {                                                                               \
            if (qEnvironmentVariableIsSet("PITCH_TEST_UNPRIVILEGED"))                                        \
                QFAIL("meant to run as an unprivileged user, but runs as root");                             \
            QSKIP("running as root: access() lets root write any file, so this case needs an unprivileged "  \
                  "user (CTest's tst_text_unprivileged runs it as one)");                                    \
        }                                                                                                    \
    } while (false)

// How a failure case makes the file at its path uncreatable.
enum class Block {
    directory_at_path,
    missing_folder,
    name_too_long,
    file_too_large,
    read_only_file,
    read_only_folder,
    disk_full,
};

const std::string kOld = "old report\r\n";

// Whether a batch writes its files in this folder unnamed until they take their paths (O_TMPFILE).
bool unnamed_files(const QString& folder) {
    const int fd = ::open(folder.toStdString().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

} // namespace

Q_DECLARE_METATYPE(Block)

class tst_Text : public QObject {
    Q_OBJECT

  private slots:
    // Every reason the user reads comes from one table per source, in Chinese: the system's error
    // numbers, SQLite's result codes, a PostgreSQL server's SQLSTATE (by code, then by class) and, for a
    // connection that never opened, the client library's own words.
    void reasons_data() {
        QTest::addColumn<QString>("source"); // errno, sqlite, postgres
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("sqlstate");
        QTest::addColumn<QString>("server_text");
        QTest::addColumn<QString>("reason");
        const auto sys = [](const char* name, int e, const char* reason) {
            QTest::newRow(name) << "errno" << e << ""
                                << "" << reason;
        };
        sys("ENOENT", ENOENT, "找不到檔案或資料夾");
        sys("ELOOP", ELOOP, "連結迴圈");
        sys("ENOSPC", ENOSPC, "磁碟已滿");
        sys("EACCES", EACCES, "沒有權限");
        sys("EROFS", EROFS, "磁碟是唯讀的");
        sys("EISDIR", EISDIR, "這是一個資料夾");
        sys("ENOMEM", ENOMEM, "記憶體不足");
        sys("an errno outside the table", 9999, "系統錯誤（代碼 9999）");
        const auto lite = [](const char* name, int code, const char* reason) {
            QTest::newRow(name) << "sqlite" << code << ""
                                << "" << reason;
        };
        lite("SQLITE_NOTADB", 26, "不是資料庫檔案");
        lite("SQLITE_CORRUPT", 11, "比賽庫已損壞");
        lite("SQLITE_READONLY", 8, "比賽庫是唯讀的");
        lite("SQLITE_FULL", 13, "磁碟已滿");
        lite("SQLITE_BUSY", 5, "比賽庫正被另一個程式使用");
        lite("SQLITE_IOERR_WRITE (extended)", 778, "磁碟讀寫錯誤");
        lite("a code outside the table", 99, "比賽庫錯誤（代碼 99）");
        const auto pg = [](const char* name, const char* state, const char* text, const char* reason) {
            QTest::newRow(name) << "postgres" << 0 << state << text << reason;
        };
        pg("password refused", "28P01", "", "密碼錯誤");
        pg("permission denied", "42501", "permission denied for table games", "伺服器拒絕權限（沒有權限）");
        pg("server shutting down", "57P01", "", "伺服器正在關閉");
        pg("server's disk full", "53100", "", "伺服器的磁碟已滿");
        pg("connection class", "08006", "", "與伺服器的連線中斷");
        pg("transaction aborted (class 25)", "25P02", "", "交易狀態錯誤");
        pg("internal class", "XX000", "", "伺服器內部錯誤");
        pg("a code outside the table", "99999", "", "伺服器錯誤（SQLSTATE 99999）");
        pg("connection refused", "",
           "connection to server at \"127.0.0.1\", port 1 failed: Connection refused", "伺服器拒絕連線");
        pg("no password", "", "fe_sendauth: no password supplied", "伺服器要求密碼");
        pg("no such host", "", "could not translate host name \"nowhere\" to address", "找不到這台主機");
        pg("unknown words", "", "something else", "伺服器錯誤");
    }
    void reasons() {
        QFETCH(QString, source);
        QFETCH(int, number);
        QFETCH(QString, sqlstate);
        QFETCH(QString, server_text);
        QFETCH(QString, reason);
        const std::string got =
            source == "errno"    ? pitch::errno_reason(number)
            : source == "sqlite" ? pitch::sqlite_reason(number)
                                 : pitch::postgres_reason(sqlstate.toStdString(), server_text.toStdString());
        QVERIFY2(QString::fromStdString(got).startsWith(reason), got.c_str());
        // No English reaches the user: at most the code itself, or the names of the password's places.
        const QString rest = QString::fromStdString(got)
                                 .remove(sqlstate)
                                 .remove("SQLSTATE")
                                 .remove("PGPASSWORD")
                                 .remove("pgpass");
        for (const QChar c : rest)
            QVERIFY2(!(c.isLetter() && c.unicode() < 0x80), got.c_str());
    }

    void initTestCase() { std::signal(SIGXFSZ, SIG_IGN); }

    // ---- the UTF-8 decoder ----

    // The decoder alone: the converter's tests compare it with iconv, which refuses most broken sequences
    // by itself, so a decoder that let them through would still pass those.
    void utf8_decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint>("code");
        QTest::addColumn<int>("size"); // 0: not valid
        QTest::newRow("ASCII") << QByteArray("A") << 0x41u << 1;
        QTest::newRow("lowest of two bytes") << QByteArray("\xC2\x80") << 0x80u << 2;
        QTest::newRow("only the front character") << QByteArray("\xE7\x8E\x8B\xE5\xBB\xBA") << 0x738Bu << 3;
        QTest::newRow("just below the surrogates") << QByteArray("\xED\x9F\xBF") << 0xD7FFu << 3;
        QTest::newRow("just above the surrogates") << QByteArray("\xEE\x80\x80") << 0xE000u << 3;
        QTest::newRow("highest") << QByteArray("\xF4\x8F\xBF\xBF") << 0x10FFFFu << 4;

        QTest::newRow("empty") << QByteArray() << 0u << 0;
        QTest::newRow("continuation byte") << QByteArray("\x80") << 0u << 0;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << 0u << 0;
        QTest::newRow("overlong three bytes") << QByteArray("\xE0\x9F\xBF") << 0u << 0;
        QTest::newRow("overlong four bytes, a Chinese character")
            << QByteArray("\xF0\x87\x8E\x8B") << 0u << 0;
        QTest::newRow("first surrogate") << QByteArray("\xED\xA0\x80") << 0u << 0;
        QTest::newRow("last surrogate") << QByteArray("\xED\xBF\xBF") << 0u << 0;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << 0u << 0;
        QTest::newRow("lead byte past four bytes") << QByteArray("\xF8\x88\x80\x80\x80") << 0u << 0;
        QTest::newRow("cut short") << QByteArray("\xE7\x8E") << 0u << 0;
        QTest::newRow("ASCII where a continuation belongs") << QByteArray("\xE7\x8E\x41") << 0u << 0;
    }
    void utf8_decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(uint, code);
        QFETCH(int, size);
        const Utf8Char c = decode_utf8(str(bytes));
        QCOMPARE(int(c.size), size);
        if (size != 0)
            QCOMPARE(uint(c.code), code);
    }

    // ---- dates ----

    // The one reading of a date: what it refuses, with which reason; what it takes writes back the same.
    void dates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem"); // empty: a date
        const QString shape = "日期要寫成 YYYY-MM-DD，例如 2026-12-16。", none = "沒有這一天。";
        QTest::newRow("a day") << "2026-12-16"
                               << "";
        QTest::newRow("29 February of a leap year") << "2024-02-29"
                                                    << "";
        QTest::newRow("29 February of a common year") << "2026-02-29" << none;
        QTest::newRow("2000 was a leap year") << "2000-02-29"
                                              << "";
        QTest::newRow("1900 was not") << "1900-02-29" << none;
        QTest::newRow("the first day taken") << "1900-01-01"
                                             << "";
        QTest::newRow("before 1900") << "1899-12-31" << none;
        QTest::newRow("31 April") << "2026-04-31" << none;
        QTest::newRow("month 13") << "2026-13-01" << none;
        QTest::newRow("month 00") << "2026-00-10" << none;
        QTest::newRow("day 00") << "2026-12-00" << none;
        QTest::newRow("one-digit month and day") << "2026-1-6" << shape;
        QTest::newRow("five-digit year") << "02026-12-16" << shape;
        QTest::newRow("slashes") << "2026/12/16" << shape;
        QTest::newRow("a sign") << "2026-+1-16" << shape;
        QTest::newRow("a letter") << "2026-1a-16" << shape;
        QTest::newRow("trailing text") << "2026-12-16x" << shape;
        QTest::newRow("a space before") << " 2026-12-16" << shape;
        QTest::newRow("empty") << "" << shape;
    }
    void dates() {
        QFETCH(QString, text);
        QFETCH(QString, problem);
        const std::string t = text.toStdString();
        QCOMPARE(QString::fromStdString(std::string(date_problem(t))), problem);
        const std::optional<std::chrono::year_month_day> day = parse_date(t);
        QCOMPARE(day.has_value(), problem.isEmpty());
        if (day)
            QCOMPARE(QString::fromStdString(date_text(*day)), text);
    }

    // Today as Qt's calendar has it, in the computer's time zone (asked twice, in case midnight passes).
    void today_is_the_local_day() {
        const QString before = QDate::currentDate().toString(Qt::ISODate);
        const QString day = QString::fromStdString(date_text(today()));
        QVERIFY2(day == before || day == QDate::currentDate().toString(Qt::ISODate), qPrintable(day));
    }

    // ---- the converter ----

    void cp950_round_trip_data() {
        QTest::addColumn<QString>("utf8");
        QTest::addColumn<QByteArray>("big5");
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("ASCII with TAB and CR LF") << "a\tb 1.5%\r\n" << QByteArray("a\tb 1.5%\r\n");
        QTest::newRow("Chinese") << "中文投手" << hex("a4a4a4e5a7eba4e2");
        QTest::newRow("name with full-width comma") << "王建民，右投" << hex("a4fdabd8a5c1a141a56ba7eb");
        QTest::newRow("file name piece") << "配球表之1之" << hex("b074b279aaeda4a731a4a7");
        QTest::newRow("symbols") << "§°±×÷α€ㄅ【" << hex("a1b1a258a1d3a1d1a1d2a35ca3e1a374a169");
    }
    void cp950_round_trip() {
        QFETCH(QString, utf8);
        QFETCH(QByteArray, big5);
        const std::string text = utf8.toStdString();
        QVERIFY(fits_cp950(text));
        QCOMPARE(QByteArray::fromStdString(to_cp950(text)), big5);
        QCOMPARE(QString::fromStdString(from_cp950(str(big5))), utf8);
        std::string appended = "x";
        append_cp950(appended, text);
        QCOMPARE(QByteArray::fromStdString(appended), "x" + big5);
    }

    // A character with no code page 950 form becomes one '?', and so does a broken UTF-8 sequence,
    // without swallowing the ASCII after it.
    void cp950_replacement_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("big5");
        QTest::newRow("accented Latin") << QByteArray("caf\xC3\xA9") << QByteArray("caf?");
        QTest::newRow("Cyrillic") << QByteArray("\xD0\xAF") << QByteArray("?");
        QTest::newRow("simplified Chinese") << QByteArray("\xE4\xBB\xAC\xE4\xB8\xAD") << hex("3fa4a4");
        QTest::newRow("emoji between") << QByteArray("a\xF0\x9F\x98\x80"
                                                     "b")
                                       << QByteArray("a?b");
        QTest::newRow("two in a row") << QByteArray("\xC3\xA9\xC3\xA9") << QByteArray("??");
        QTest::newRow("cut sequence before CR LF") << QByteArray("\xE4\xB8\r\n") << QByteArray("?\r\n");
        QTest::newRow("cut sequence at the end") << QByteArray("a\xE4\xB8") << QByteArray("a?");
        QTest::newRow("stray continuation byte") << QByteArray("a\x80z") << QByteArray("a?z");
    }
    void cp950_replacement() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, big5);
        QVERIFY(!fits_cp950(str(utf8)));
        QCOMPARE(QByteArray::fromStdString(to_cp950(str(utf8))), big5);
    }

    // Every character, alone and between ASCII, converts as iconv converts it (the converter keeps the
    // forms iconv gave it in a table: the second pass reads them from there).
    void cp950_every_character() {
        ReferenceCp950 reference;
        for (int pass = 0; pass < 2; ++pass)
            for (char32_t cp = 0; cp < 0x110000; ++cp) {
                if (cp >= 0xD800 && cp < 0xE000)
                    continue;
                // Built by appending: g++ 12 at -O3 warns falsely about "a" + std::string.
                std::string text = pass == 0 ? std::string() : std::string("a");
                text += utf8_of(cp);
                if (pass == 1)
                    text += "\r\n";
                bool clean = true;
                const std::string expected = reference(text, &clean);
                if (to_cp950(text) != expected || fits_cp950(text) != clean)
                    QFAIL(qPrintable(
                        QString("U+%1 converts differently from iconv").arg(cp, 4, 16, QChar('0'))));
            }
    }

    // Broken UTF-8 (overlong forms, surrogates, past U+10FFFF, cut sequences, bytes no sequence starts with)
    // mixed with good text at random: the same bytes as iconv, '?' and all.
    void cp950_random_text() {
        ReferenceCp950 reference;
        const std::vector<std::string> pieces = {"a",
                                                 "\t",
                                                 "\r\n",
                                                 "12",
                                                 "投手",
                                                 "王建民",
                                                 "，",
                                                 "§",
                                                 "\xC2\x80",
                                                 "\xC3\xA9",
                                                 "\xF0\x9F\x98\x80",
                                                 "\xF3\xA0\x80\x81", // a tag character, which iconv drops
                                                 "\xC0\x80",
                                                 "\xC1\xBF",
                                                 "\xE0\x82\xA7" /* an overlong § */,
                                                 "\xE0\x81\x81" /* an overlong A */,
                                                 "\xE0\x80\x80",
                                                 "\xE0\x9F\xBF",
                                                 "\xED\xA0\x80",
                                                 "\xED\xBF\xBF",
                                                 "\xF0\x80\x80\x80",
                                                 "\xF4\x90\x80\x80",
                                                 "\xF5\x80\x80\x80",
                                                 "\xF8",
                                                 "\xFE",
                                                 "\xFF",
                                                 "\x80",
                                                 "\xBF",
                                                 "\xE4",
                                                 "\xE4\xB8",
                                                 "\xF0\x9F",
                                                 "\xF0\x9F\x98"};
        std::mt19937 random(20240607);
        for (int i = 0; i < 20000; ++i) {
            std::string text;
            const int n = static_cast<int>(random() % 24);
            for (int k = 0; k < n; ++k) {
                if (random() % 8 == 0)
                    text += static_cast<char>(random() % 256);
                else
                    text += pieces[random() % pieces.size()];
            }
            bool clean = true;
            const std::string expected = reference(text, &clean);
            if (to_cp950(text) != expected || fits_cp950(text) != clean)
                QFAIL(qPrintable("converts differently from iconv: " +
                                 QByteArray::fromStdString(text).toHex()));
        }
    }

    void cp950_long_text() {
        std::string utf8, big5;
        for (int i = 0; i < 20000; ++i) {
            utf8 += i % 7 == 0 ? "\xC3\xA9" : "投手\t";
            big5 += i % 7 == 0 ? "?" : str(hex("a7eba4e209"));
        }
        QCOMPARE(to_cp950(utf8), big5);
        QCOMPARE(from_cp950(to_cp950("投手\t中文")), std::string("投手\t中文"));
    }

    void from_cp950_bad_byte() {
        QCOMPARE(from_cp950(str(hex("41ff42"))), std::string("A\xEF\xBF\xBD"
                                                             "B"));
    }

    // ---- what a written file holds ----

    void file_bytes_data() {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no lines") << Lines{} << QByteArray();
        QTest::newRow("one empty line") << Lines{""} << QByteArray("\r\n");
        QTest::newRow("ASCII") << Lines{"abc", "d"} << QByteArray("abc\r\nd\r\n");
        QTest::newRow("Chinese and TAB") << Lines{"投手\t好球", ""} << hex("a7eba4e209a66eb2790d0a0d0a");
        QTest::newRow("no Big5 form")
            << Lines{"caf\xC3\xA9", "\xF0\x9F\x98\x80"} << QByteArray("caf?\r\n?\r\n");
    }
    void file_bytes() {
        QFETCH(Lines, lines);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(cp950_lines(lines)), bytes);
        QTemporaryDir dir;
        for (int round = 0; round < 2; ++round) { // new, then replaced
            const std::string path = dir.filePath("report.txt").toStdString();
            write_lines_file(path, lines);
            QCOMPARE(QByteArray::fromStdString(bytes_of(path)), bytes);
            QVERIFY(!QByteArray::fromStdString(bytes_of(path)).startsWith("\xEF\xBB\xBF"));
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{"report.txt"});
        }
        // The batch and its unflushed form write the same bytes.
        for (const auto flush : {FileBatch::Flush::yes, FileBatch::Flush::no}) {
            const std::string path = dir.filePath("batch.txt").toStdString();
            FileBatch batch(flush);
            batch.add(path, lines);
            QCOMPARE(batch.pending(), std::size_t{1});
            batch.commit();
            QCOMPARE(batch.pending(), std::size_t{0});
            QCOMPARE(QByteArray::fromStdString(bytes_of(path)), bytes);
        }
    }

    // A new file gets 0666 less the umask; a replaced file keeps its permission bits.
    void file_modes_data() {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("old_mode"); // 0: no file there before
        QTest::addColumn<int>("mode");
        QTest::newRow("new, umask 022") << 0022 << 0 << 0644;
        QTest::newRow("new, umask 077") << 0077 << 0 << 0600;
        QTest::newRow("new, umask 002") << 0002 << 0 << 0664;
        QTest::newRow("replacing 0600") << 0022 << 0600 << 0600;
        QTest::newRow("replacing 0666 under umask 022") << 0022 << 0666 << 0666;
        QTest::newRow("replacing 0640") << 0077 << 0640 << 0640;
        QTest::newRow("replacing 0755") << 0022 << 0755 << 0755;
    }
    void file_modes() {
        QFETCH(int, umask);
        QFETCH(int, old_mode);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const std::string path = dir.filePath("report.txt").toStdString();
        if (old_mode)
            put(path, kOld, static_cast<mode_t>(old_mode));
        const mode_t before = ::umask(static_cast<mode_t>(umask));
        write_lines_file(path, {"new"});
        ::umask(before);
        QCOMPARE(bytes_of(path), std::string("new\r\n"));
        QCOMPARE(static_cast<int>(mode_of(path)), mode);
    }

    // The temporary file's name is short: a name as long as the folder allows works.
    void long_names_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("249 bytes") << QString(245, u'a') + ".txt";
        QTest::newRow("250 bytes") << QString(246, u'a') + ".txt";
        QTest::newRow("255 bytes") << QString(251, u'a') + ".txt";
        QTest::newRow("255 bytes of Chinese") << QString(83, u'投') + "ab.txt";
    }
    void long_names() {
        QFETCH(QString, name);
        QVERIFY(name.toUtf8().size() >= 249 && name.toUtf8().size() <= 255);
        QTemporaryDir dir;
        const std::string path = dir.filePath(name).toStdString();
        for (int i = 0; i < 2; ++i) { // new, then replaced
            write_lines_file(path, {"line " + std::to_string(i)});
            QCOMPARE(bytes_of(path), "line " + std::to_string(i) + "\r\n");
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{name});
        }
    }

    // ---- what a failed write leaves ----

    void failed_write_data() {
        QTest::addColumn<Block>("block");
        QTest::addColumn<QString>("reason"); // what follows "Cannot create file <path>"
        QTest::newRow("a directory at the path") << Block::directory_at_path << "";
        QTest::newRow("a missing folder") << Block::missing_folder << "";
        QTest::newRow("a name of 256 bytes") << Block::name_too_long << "";
        QTest::newRow("the file passes the size limit") << Block::file_too_large << "（檔案太大）";
        QTest::newRow("a read-only file") << Block::read_only_file << "（沒有權限）";
        QTest::newRow("a read-only folder") << Block::read_only_folder << "（沒有權限）";
        QTest::newRow("the disk fills while writing") << Block::disk_full << "（磁碟已滿）";
    }
    // The write throws "Cannot create file <path>", followed by the reason where it is one the scorer can
    // act on, and the folder holds exactly what it held before: the earlier file byte-identical with its
    // permissions, no temporary file. In a batch the same holds for the failing file, while the file
    // added before it (in another folder) still goes in place.
    void failed_write() {
        QFETCH(Block, block);
        QFETCH(QString, reason);
        if (block == Block::read_only_file || block == Block::read_only_folder)
            NEEDS_UNPRIVILEGED();
        for (const bool batched : {false, true}) {
            QTemporaryDir tmp, elsewhere;
            const QString root = tmp.path();
            std::optional<testing::SmallDisk> disk;
            if (block == Block::disk_full) {
                disk.emplace(root, 256);
                NEEDS_SMALL_DISK(*disk);
            }
            put(QDir(root).filePath("other.txt").toStdString(), "other\r\n", 0644);
            const std::string other = QDir(elsewhere.path()).filePath("other.txt").toStdString();
            std::string path = QDir(root).filePath("report.txt").toStdString();
            std::function<void()> restore = [] {};
            switch (block) {
            case Block::directory_at_path:
                QVERIFY(QDir(root).mkdir("report.txt"));
                put(path + "/inside.txt", "inside", 0600);
                break;
            case Block::missing_folder:
                path = QDir(root).filePath("missing/report.txt").toStdString();
                break;
            case Block::name_too_long:
                path = QDir(root).filePath(QString(252, u'n') + ".txt").toStdString();
                break;
            case Block::file_too_large: {
                put(path, kOld, 0640);
                rlimit old{};
                ::getrlimit(RLIMIT_FSIZE, &old);
                rlimit small = old;
                small.rlim_cur = 4096;
                ::setrlimit(RLIMIT_FSIZE, &small);
                restore = [old] { ::setrlimit(RLIMIT_FSIZE, &old); };
                break;
            }
            case Block::read_only_file:
                put(path, kOld, 0444);
                break;
            case Block::read_only_folder:
                put(path, kOld, 0640);
                QCOMPARE(::chmod(root.toStdString().c_str(), 0555), 0);
                restore = [root] { ::chmod(root.toStdString().c_str(), 0700); };
                break;
            case Block::disk_full:
                put(path, kOld, 0640);
                disk->fill();
                break;
            }
            const auto before = snapshot(root);
            const Lines lines(1000, "a line long enough to pass the file size limit");

            std::string error;
            try {
                if (batched) {
                    FileBatch batch;
                    batch.add(other, {"replaced"});
                    batch.add(path, lines);
                    batch.commit();
                } else {
                    write_lines_file(path, lines);
                }
            } catch (const CannotCreateFile& e) {
                QCOMPARE(e.path(), path);
                error = e.what();
            }
            restore();
            QCOMPARE(error, "Cannot create file " + path + reason.toStdString());
            QCOMPARE(snapshot(root), before);
            if (batched)
                QCOMPARE(bytes_of(other), std::string("replaced\r\n"));
        }
    }

    // A file that fails at commit (here: a directory made at its path after it was added) is left as it
    // was, while the others go in place; the error names the first that failed.
    void failed_rename_in_batch() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
        put(path("b.txt"), kOld, 0600);
        FileBatch batch;
        batch.add(path("a.txt"), {"a"});
        batch.add(path("b.txt"), {"b"});
        batch.add(path("c.txt"), {"c"});
        batch.add(path("d.txt"), {"d"});
        QVERIFY(dir.mkdir("c.txt"));
        QVERIFY(dir.mkdir("d.txt"));
        // b, and four temporary files where the file system has no unnamed ones
        QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden).size(), unnamed_files(tmp.path()) ? 1 : 5);
        try {
            batch.commit();
            QFAIL("the batch went through");
        } catch (const CannotCreateFile& e) {
            QCOMPARE(e.path(), path("c.txt"));
        }
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
        QCOMPARE(bytes_of(path("a.txt")), std::string("a\r\n"));
        QCOMPARE(bytes_of(path("b.txt")), std::string("b\r\n"));
        QCOMPARE(mode_of(path("b.txt")), mode_t{0600});
        QVERIFY(QFileInfo(dir.filePath("c.txt")).isDir());
    }

    // A batch left by an exception puts the files added before it in place, as one-by-one writes would.
    void abandoned_batch_keeps_earlier_files() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        try {
            FileBatch batch;
            batch.add(dir.filePath("1.txt").toStdString(), {"one"});
            batch.add(dir.filePath("2.txt").toStdString(), {"two"});
            check_name_piece("..", dir.filePath("3.txt").toStdString());
            batch.add(dir.filePath("3.txt").toStdString(), {"three"});
            batch.commit();
            QFAIL("the name check let '..' through");
        } catch (const CannotCreateFile& e) {
            QCOMPARE(e.path(), dir.filePath("3.txt").toStdString());
        }
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"1.txt", "2.txt"}));
        QCOMPARE(bytes_of(dir.filePath("2.txt").toStdString()), std::string("two\r\n"));
    }

    // A save of many reports: each report's own batch hands its files to the gathering one, so nothing is
    // in place (only temporary files) until its commit, and a report failing later keeps the earlier ones.
    void gathered_batches() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        const auto report = [&](const char* name) {
            FileBatch own;
            own.add(dir.filePath(name).toStdString(), {name});
            own.commit();
        };
        {
            FileBatch all;
            {
                const FileBatch::Gather gather(all);
                report("a.txt");
                report("b.txt");
                QCOMPARE(all.pending(), std::size_t(2));
                QVERIFY(!QFile::exists(dir.filePath("a.txt")));
            }
            all.commit();
        }
        QCOMPARE(bytes_of(dir.filePath("b.txt").toStdString()), std::string("b.txt\r\n"));
        try {
            FileBatch all;
            const FileBatch::Gather gather(all);
            report("c.txt");
            report("no-such-folder/d.txt");
            QFAIL("a file in a missing folder was written");
        } catch (const CannotCreateFile& e) {
            QCOMPARE(e.path(), dir.filePath("no-such-folder/d.txt").toStdString());
        }
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a.txt", "b.txt", "c.txt"}));
        // The gathering ends with its scope: a batch afterwards writes on its own again.
        report("e.txt");
        QVERIFY(QFile::exists(dir.filePath("e.txt")));
    }

    // Three hundred files, replacing and new, in two folders; then the batch is used again.
    void large_batch() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        QVERIFY(dir.mkdir("sub"));
        const auto name = [&](int i) {
            return dir.filePath(QString(i % 2 ? "sub/" : "") + QString::number(i) + ".txt").toStdString();
        };
        for (int i = 0; i < 300; i += 3)
            put(name(i), kOld, 0604);
        FileBatch batch;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 300; ++i)
                batch.add(name(i), {"file " + std::to_string(i), "round " + std::to_string(round)});
            QCOMPARE(batch.pending(), std::size_t{300});
            batch.commit();
            for (int i = 0; i < 300; ++i) {
                QCOMPARE(bytes_of(name(i)),
                         "file " + std::to_string(i) + "\r\nround " + std::to_string(round) + "\r\n");
                QCOMPARE(mode_of(name(i)), mode_t(i % 3 == 0 ? 0604 : 0666 & ~current_umask()));
            }
        }
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 151);
        QCOMPARE(QDir(dir.filePath("sub"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .size(),
                 150);
    }

    // A program killed in the middle of a batch (the exit save waits on a save dialog between two
    // reports) leaves the folder as it was: no temporary file, the old file untouched.
    void killed_batch_leaves_nothing() {
        QTemporaryDir tmp;
        if (!unnamed_files(tmp.path()))
            QSKIP("this file system has no unnamed files: an interrupted batch leaves its temporary files");
        const QDir dir(tmp.path());
        put(dir.filePath("0.txt").toStdString(), kOld, 0644);
        const auto before = snapshot(tmp.path());
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            try {
                FileBatch batch;
                for (int i = 0; i < 200; ++i)
                    batch.add(dir.filePath(QString::number(i) + ".txt").toStdString(), {"new"});
                ::raise(SIGKILL);
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        QCOMPARE(snapshot(tmp.path()), before);
    }

    // Files that look like the writer's temporary files are left alone.
    void foreign_temporary_names_stay() {
        QTemporaryDir tmp;
        const QDir dir(tmp.path());
        put(dir.filePath(".pcAAAAAA").toStdString(), "keep", 0600);
        write_lines_file(dir.filePath("r.txt").toStdString(), {"r"});
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{".pcAAAAAA", "r.txt"}));
        QCOMPARE(bytes_of(dir.filePath(".pcAAAAAA").toStdString()), std::string("keep"));
    }

    // The second line of defence against names that would leave the chosen folder.
    void name_piece_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("slash") << "A/B" << true;
        QTest::newRow("only a slash") << "/" << true;
        QTest::newRow("dot") << "." << true;
        QTest::newRow("dot dot") << ".." << true;
        QTest::newRow("three dots") << "..." << false;
        QTest::newRow("dot inside") << "a.b" << false;
        QTest::newRow("Chinese") << "王建民" << false;
        QTest::newRow("empty") << "" << false;
    }
    void name_piece() {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        const std::string path = "base配球表之1之" + name.toStdString() + ".txt";
        bool threw = false;
        try {
            check_name_piece(name.toStdString(), path);
        } catch (const CannotCreateFile& e) {
            threw = true;
            QCOMPARE(e.path(), path);
            QCOMPARE(std::string(e.what()), "Cannot create file " + path);
        }
        QCOMPARE(threw, refused);
    }
};

QTEST_GUILESS_MAIN(tst_Text)
#include "tst_text.moc"
