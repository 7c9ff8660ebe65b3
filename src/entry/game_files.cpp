#include "entry/game_files.h"

#include "entry/game_format.h"
#include "text/text_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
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

std::string aside_path(const std::string& journal_path) {
    const std::string::size_type slash = journal_path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : journal_path.substr(0, slash + 1);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = folder + "journal-" + stamp;
    std::string aside = stem + ".pitchgame";
    for (int n = 2; ::access(aside.c_str(), F_OK) == 0; ++n)
        aside = stem + "-" + std::to_string(n) + ".pitchgame";
    return aside;
}

void save_game_file(const std::string& path, std::span<const Action> actions, const PitchLog* log) {
    write_atomically(path, game_text(actions, {}, log));
}

bool read_whole_file(const std::string& path, std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    text.clear();
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return n == 0;
}

bool Journal::start(const std::string& path, std::string_view text) {
    close();
    path_ = path;
    error_.clear();
    try {
        write_atomically(path, text);
    } catch (const CannotCreateFile& e) {
        error_ = e.what();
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
    if (write_all(fd_, bytes) && ::fdatasync(fd_) == 0)
        return true;
    return fail();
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
    error_ = std::strerror(errno);
    close();
    return false;
}

} // namespace pitch
