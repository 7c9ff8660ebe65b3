#include "game/game_files.h"

#include "game/game_format.h"
#include "text/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pitch {
namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A renamed file survives a power cut only once its folder's entry is on the disk too.
void sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// `text` at `path` in one piece; false with errno set on failure, leaving no temporary file behind.
// An existing file the user may not write is not replaced, though the folder would allow it.
bool write_atomically(const std::string& path, std::string_view text) {
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return false;
    const std::string folder = folder_of(path);
    // A short name of its own in the same folder, so any name that fits there fits as a temporary.
    static unsigned serial = 0;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        tmp = folder + "/.pg" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = write_all(fd, text) && ::fdatasync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    sync_folder(folder);
    return true;
}

} // namespace

void save_game_file(const std::string& path, std::span<const Action> actions) {
    if (!write_atomically(path, game_text(actions)))
        throw CannotCreateFile(path);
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
    if (!write_atomically(path, text))
        return fail();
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
