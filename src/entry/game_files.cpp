// SPDX-License-Identifier: GPL-3.0-or-later
#include "entry/game_files.h"

#include "entry/game_format.h"
#include "text/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace pitch {
namespace {

// `text` at `path` in one piece, through the report writer's batch of one file: flushed before it is
// renamed over the old file, a file the user may not write left alone, no temporary file left behind.
// Throws CannotCreateFile.
void write_atomically(const std::string& path, std::string_view text) {
    FileBatch batch;
    batch.add_bytes(path, text);
    batch.commit();
}

} // namespace

std::string aside_path(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    const std::string::size_type dot = path.rfind('.');
    const bool has_suffix = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string suffix = has_suffix ? path.substr(dot) : std::string();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = path.substr(0, path.size() - suffix.size()) + "-" + stamp;
    std::string aside = stem + suffix;
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = stem + "-" + std::to_string(n) + suffix;
    return aside;
}

void save_game_file(const std::string& path, std::span<const Action> actions, const PitchLog* log,
                    std::string_view id) {
    write_atomically(path, game_text(actions, {}, log, id));
}

namespace {

// `what` and why it failed: in Chinese where failure_reason() has the words, else in the system's.
std::string failed(std::string what, int error_number) {
    if (error_number == 0)
        return what;
    return what + "（" + why_failed(error_number) + "）";
}

} // namespace

bool read_whole_file(const std::string& path, std::string& text, std::string* why, std::size_t limit,
                     bool* cut) {
    text.clear();
    if (cut)
        *cut = false;
    const auto refuse = [why](std::string reason) {
        if (why)
            *why = std::move(reason);
        return false;
    };
    // O_NONBLOCK: opening a FIFO does not wait for a writer; it is refused below like any other special
    // file, whose reading could block or never end (a link to /dev/zero).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(failed("無法開啟", errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("不是一般檔案（資料夾、具名管道或裝置）");
    }
    // Read straight into the text, never through a buffer on the stack: where the address space is short,
    // a stack that grows faults, while a text that cannot grow throws bad_alloc, which reading reports.
    // One byte past the limit shows a file longer than it.
    const std::size_t most = limit + 1;
    std::size_t used = 0;
    ssize_t n = 0;
    try {
        text.resize(std::min(most, static_cast<std::size_t>(st.st_size) + 1));
        while (used < most) {
            if (used == text.size())
                text.resize(std::min(most, 2 * used)); // the file grew since fstat
            n = ::read(fd, text.data() + used, text.size() - used);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            used += static_cast<std::size_t>(n);
        }
    } catch (...) {
        ::close(fd);
        throw;
    }
    const int error = errno;
    ::close(fd);
    if (n < 0)
        return refuse(failed("讀取失敗", error));
    text.resize(std::min(used, limit));
    if (used > limit && cut)
        *cut = true;
    return true;
}

namespace {
GameFile read_game_file_in_memory(const std::string& path, GameId identity);
} // namespace

GameFile read_game_file(const std::string& path, GameId identity) {
    try {
        return read_game_file_in_memory(path, identity);
    } catch (const std::bad_alloc&) {
        GameFile failed;
        failed.unreadable = kOutOfMemory;
        return failed;
    }
}

namespace {

GameFile read_game_file_in_memory(const std::string& path, GameId identity) {
    GameFile file;
    bool cut = false;
    if (!read_whole_file(path, file.text, &file.unreadable, kMaxGameFileBytes, &cut))
        return file;
    if (!cut) {
        file.game = read_game(file.text, identity);
        return file;
    }
    // Only whole lines within the limit are read; the line that passes it stops the reading.
    file.text.resize(file.text.rfind('\n') + 1); // nothing when the first line passes it
    file.game = file.text.empty() ? ReadGame{} : read_game(file.text, identity);
    if (file.game.ok()) {
        const auto lines = std::count(file.text.begin(), file.text.end(), '\n');
        file.game.error_line = static_cast<int>(lines) + 1;
        file.game.error = "第 " + std::to_string(file.game.error_line) + " 行：檔案超過 " +
                          std::to_string(kMaxGameFileBytes >> 20) + " MB，其後不再讀取";
    }
    return file;
}

} // namespace

bool Journal::start(const std::string& path, std::string_view text) {
    close();
    path_ = path;
    error_.clear();
    try {
        write_atomically(path, text);
    } catch (const CannotCreateFile& e) {
        error_ = failed("無法寫入 " + path, e.error_number());
        return false;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return fd_ >= 0 || fail();
}

bool Journal::append(std::string_view line) {
    if (fd_ < 0)
        return false;
    std::string bytes(line);
    bytes.push_back('\n');
    struct stat before {};
    const bool sized = ::fstat(fd_, &before) == 0;
    if (write_all(fd_, bytes) && ::fdatasync(fd_) == 0)
        return true;
    // Part of the line may have gone in (a disk that filled midway): the journal is cut back to its last
    // whole line, so that the next resume reads it whole.
    const int error = errno;
    const bool cut = sized && ::ftruncate(fd_, before.st_size) == 0 && ::fdatasync(fd_) == 0;
    errno = error;
    fail();
    if (cut)
        error_ += "；比賽記錄停在前一個動作";
    return false;
}

bool Journal::remove() {
    close();
    if (path_.empty() || ::unlink(path_.c_str()) == 0 || errno == ENOENT)
        return true;
    return fail();
}

void Journal::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool Journal::fail() {
    error_ = failed("無法寫入 " + path_, errno);
    close();
    return false;
}

} // namespace pitch
