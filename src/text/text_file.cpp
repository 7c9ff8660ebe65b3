// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_file.h"

#include "text/cp950.h"
#include "text/reasons.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pitch {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

namespace {

// The folder holding `path`, for its fsync.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// splitmix64: spreads a seed over 64 bits.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A seed that differs between batches without a system call; O_EXCL settles any collision.
std::uint64_t fresh_seed(const void* self) {
    static std::atomic<std::uint64_t> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return mix(now ^ reinterpret_cast<std::uintptr_t>(self) ^
               mix(counter.fetch_add(1, std::memory_order_relaxed)));
}

// Each line followed by CR LF, in UTF-8 (CR and LF are the same bytes in both encodings).
void join_lines(std::string& text, const std::vector<std::string>& lines) {
    std::size_t size = text.size();
    for (const auto& line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
}

} // namespace

std::string_view failure_reason(int error_number) {
    switch (error_number) {
    case ENOSPC:
    case EDQUOT:
    case EACCES:
    case EPERM:
    case EROFS:
    case EFBIG:
        return errno_words(error_number);
    default:
        return {};
    }
}

std::string why_failed(int error_number) {
    return errno_reason(error_number);
}

namespace {
std::string with_reason(std::string text, int error_number) {
    const std::string_view why = failure_reason(error_number);
    if (!why.empty())
        ((text += "（") += why) += "）";
    return text;
}
} // namespace

CannotCreateFile::CannotCreateFile(const std::string& path, int error_number)
    : std::runtime_error(with_reason("Cannot create file " + path, error_number)), path_(path),
      error_number_(error_number) {}

std::string CannotCreateFile::reason() const {
    if (!failure_reason(error_number_).empty())
        return {};
    return error_number_ ? why_failed(error_number_) : std::string("無法建立這個檔案");
}

std::string cp950_lines(const std::vector<std::string>& lines) {
    std::string text;
    join_lines(text, lines);
    return to_cp950(text);
}

FileBatch::FileBatch(Flush flush) : flush_(flush), random_(fresh_seed(this)) {}

FileBatch::~FileBatch() {
    try {
        commit();
    } catch (...) {
        // Reported by the caller's commit() when there was one; here an error is already on its way.
    }
}

std::string FileBatch::temp_name(const std::string& path) {
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    random_ = mix(random_);
    std::uint64_t r = random_;
    const std::size_t slash = path.rfind('/');
    std::string tmp = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    tmp += ".pc";
    for (int i = 0; i < 6; ++i, r /= 62)
        tmp += kChars[r % 62];
    return tmp;
}

thread_local FileBatch* FileBatch::gathering_ = nullptr;

FileBatch::Gather::Gather(FileBatch& into) : previous_(gathering_) {
    gathering_ = &into;
}

FileBatch::Gather::~Gather() {
    gathering_ = previous_;
}

void FileBatch::add(const std::string& path, const std::vector<std::string>& lines) {
    if (gathering_ && gathering_ != this) {
        gathering_->add(path, lines);
        return;
    }
    text_.clear();
    join_lines(text_, lines);
    bytes_.clear();
    append_cp950(bytes_, text_);
    add_bytes(path, bytes_);
}

std::size_t FileBatch::folder_for(const std::string& path) {
    std::string folder = folder_of(path);
    for (std::size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i].path == folder)
            return i;
    int fd = -1;
    if (flush_ == Flush::yes && (fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) < 0)
        return std::string::npos;
    try {
        folders_.push_back({std::move(folder), fd});
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        throw;
    }
    return folders_.size() - 1;
}

// An unnamed file in `path`'s folder, or -1 where the file system has none (or the batch holds its
// share of them open already).
int FileBatch::open_unnamed(const std::string& path, mode_t mode) {
    // Naming it later goes through /proc, as an unprivileged process must.
    static const bool can_link = ::access("/proc/self/fd", X_OK) == 0;
    if (!can_link || unnamed_open_ >= kOpenFiles)
        return -1;
    const int fd = ::open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0)
        ++unnamed_open_;
    return fd;
}

// A new file under a free temporary name beside `path`, or -1 with errno set.
int FileBatch::open_named(const std::string& path, mode_t mode, std::string& tmp) {
    int fd = -1;
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        tmp = temp_name(path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    return fd;
}

void FileBatch::add_bytes(const std::string& path, std::string_view bytes) {
    if (gathering_ && gathering_ != this) {
        gathering_->add_bytes(path, bytes);
        return;
    }
    // A file the user may not write is not replaced; one that is there keeps its permission bits.
    mode_t mode = 0666;
    bool replacing = false;
    if (::access(path.c_str(), W_OK) == 0) {
        struct stat old {};
        if (::stat(path.c_str(), &old) != 0)
            throw CannotCreateFile(path, errno);
        if (S_ISDIR(old.st_mode))
            throw CannotCreateFile(path, EISDIR);
        mode = old.st_mode & 07777;
        replacing = true;
    } else if (errno != ENOENT) {
        throw CannotCreateFile(path, errno);
    }

    std::string tmp;
    int fd = open_unnamed(path, replacing ? (mode & 0777) : mode);
    const bool unnamed = fd >= 0;
    if (!unnamed && (fd = open_named(path, replacing ? (mode & 0777) : mode, tmp)) < 0)
        throw CannotCreateFile(path, errno);

    // The umask (or a folder's default ACL) applies to a new file; a replaced one gets its old bits back.
    std::size_t folder = std::string::npos;
    bool ok = false;
    int error = 0;
    try {
        folder = folder_for(path);
        ok = folder != std::string::npos && (!replacing || ::fchmod(fd, mode) == 0) && write_all(fd, bytes);
        error = ok ? 0 : errno;
        // A named file is flushed through its own descriptor only while it is the batch's one file; the
        // others by syncfs. An unnamed file stays open until it has its name.
        if (ok && !unnamed && (flush_ == Flush::no || !pending_.empty())) {
            ok = ::close(fd) == 0;
            error = ok ? 0 : errno;
            fd = -1;
        }
        if (ok)
            pending_.push_back({path, tmp, folder, fd});
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        if (fd >= 0)
            ::close(fd);
        if (unnamed)
            --unnamed_open_;
        else
            ::unlink(tmp.c_str());
        throw CannotCreateFile(path, error);
    }
    if (pending_.size() == 2 && pending_.front().fd >= 0 && !pending_.front().tmp.empty()) {
        Pending& first = pending_.front();
        if (::close(first.fd) != 0) {
            first.failed = true;
            first.error = errno;
        }
        first.fd = -1;
    }
}

// Gives a written file its path: a named one is renamed over it; an unnamed one is linked there, or,
// where a file stands, linked under a temporary name that then replaces the file. False, with errno
// set, when the file cannot take its path; its temporary name is gone then.
bool FileBatch::place(Pending& p) {
    if (p.tmp.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(p.fd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, p.path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        for (int tries = 0; tries < 100 && errno == EEXIST; ++tries) {
            p.tmp = temp_name(p.path);
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, p.tmp.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            p.tmp.clear();
        }
        if (p.tmp.empty())
            return false;
    }
    if (std::rename(p.tmp.c_str(), p.path.c_str()) == 0)
        return true;
    const int error = errno;
    ::unlink(p.tmp.c_str());
    errno = error;
    return false;
}

void FileBatch::commit() {
    std::vector<Pending> files;
    std::vector<Folder> folders;
    files.swap(pending_);
    folders.swap(folders_);
    const auto fail = [](Pending& p, int error) {
        if (!p.failed)
            p.error = error;
        p.failed = true;
    };

    // Every file's bytes reach the disk before any name changes: a file in place is never empty.
    if (flush_ == Flush::yes) {
        if (files.size() == 1 && files.front().fd >= 0) {
            if (::fdatasync(files.front().fd) != 0)
                fail(files.front(), errno);
        } else {
            for (std::size_t f = 0; f < folders.size(); ++f)
                if (::syncfs(folders[f].fd) != 0) {
                    const int error = errno;
                    for (Pending& p : files)
                        if (p.folder == f)
                            fail(p, error);
                }
        }
    }

    std::size_t first_failed = files.size();
    std::vector<bool> placed_into(folders.size(), false);
    for (std::size_t i = 0; i < files.size(); ++i) {
        Pending& p = files[i];
        const bool unnamed = p.tmp.empty();
        // A named file is closed before it takes its name, so that an error on closing keeps the old file.
        if (p.fd >= 0 && !unnamed) {
            if (::close(p.fd) != 0)
                fail(p, errno);
            p.fd = -1;
        }
        if (!p.failed && place(p))
            placed_into[p.folder] = true;
        else if (!p.failed)
            fail(p, errno);
        else if (!unnamed)
            ::unlink(p.tmp.c_str());
        if (p.fd >= 0) {
            ::close(p.fd);
            p.fd = -1;
            --unnamed_open_;
        }
        if (p.failed)
            first_failed = std::min(first_failed, i);
    }
    // The names themselves reach the disk. Should that fail, the first file of that folder is named.
    for (std::size_t f = 0; f < folders.size(); ++f) {
        if (folders[f].fd < 0)
            continue;
        if (placed_into[f] && ::fsync(folders[f].fd) != 0) {
            const int error = errno;
            for (std::size_t i = 0; i < first_failed; ++i)
                if (!files[i].failed && files[i].folder == f) {
                    first_failed = i;
                    files[i].error = error;
                }
        }
        ::close(folders[f].fd);
    }
    if (first_failed < files.size())
        throw CannotCreateFile(files[first_failed].path, files[first_failed].error);
}

void write_lines_file(const std::string& path, const std::vector<std::string>& lines) {
    FileBatch batch;
    batch.add(path, lines);
    batch.commit();
}

void check_name_piece(std::string_view name, const std::string& path) {
    if (name == "." || name == ".." || name.find('/') != std::string_view::npos)
        throw CannotCreateFile(path);
}

} // namespace pitch
