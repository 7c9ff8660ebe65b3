// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/small_disk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace pitch::testing {

SmallDisk::SmallDisk(const QString& folder, int kilobytes) : folder_(folder.toStdString()) {
    const std::string size = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    // Success is kept in mounted_, so the destructor unmounts only what was mounted here.
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) == 0;
    if (!mounted_)
        why_not_ = std::strerror(errno) + std::string(" (mounting a tmpfs needs root)");
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH takes the mount off the folder even while a file on it is still open.
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallDisk::fill() const {
    const std::string path = folder_ + "/filler";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string block(4096, 'f');
    // Halves the write from 4096 bytes down to 1: when a size no longer fits whole, the next
    // smaller one goes on into the space left.
    for (std::size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

bool SmallDisk::make_read_only() const {
    // A remount sets the flags anew, so nosuid and nodev are given again beside read-only.
    return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   nullptr) == 0;
}

} // namespace pitch::testing
