// SPDX-License-Identifier: GPL-3.0-or-later
// A small disk for the cases where one fills up or is read-only: a tmpfs mounted on a folder for as long
// as the object lives. Mounting needs root (as CI runs); elsewhere the case skips with the reason.
#pragma once

#include <QString>
#include <string>

namespace pitch::testing {

class SmallDisk {
  public:
    // Mounts a tmpfs of `kilobytes` on `folder` (which must exist).
    SmallDisk(const QString& folder, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why it could not be mounted, for QSKIP.
    const std::string& why_not() const { return why_not_; }

    // Fills the disk: a file "filler" in the folder takes every block left.
    void fill() const;
    // Makes the disk read-only (EROFS for any write).
    bool make_read_only() const;

  private:
    std::string folder_;
    bool mounted_ = false;
    std::string why_not_;
};

} // namespace pitch::testing

// Skips the case unless a small disk could be mounted.
#define NEEDS_SMALL_DISK(disk)                                                                               \
    do {                                                                                                     \
        if (!(disk).mounted())                                                                               \
            QSKIP(("a small disk cannot be mounted here: " + (disk).why_not()).c_str());                     \
    } while (false)
