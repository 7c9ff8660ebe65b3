#include "text/text_file.h"

#include "text/cp950.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pitch {
namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The permissions a newly created file would get under the current umask.
mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void write_file_atomically(const std::string& path, std::string_view bytes) {
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        throw CannotCreateFile(path);
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : new_file_mode();
    bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes);
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        throw CannotCreateFile(path);
    }
}

} // namespace

std::string cp950_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += to_cp950(line);
        out += "\r\n";
    }
    return out;
}

void write_lines_file(const std::string& path, const std::vector<std::string>& lines) {
    write_file_atomically(path, cp950_lines(lines));
}

void check_name_piece(std::string_view name, const std::string& path) {
    if (name == "." || name == ".." || name.find('/') != std::string_view::npos)
        throw CannotCreateFile(path);
}

} // namespace pitch
