// SPDX-License-Identifier: GPL-3.0-or-later
// Writing report files: Big5 lines with CR LF after each, replaced whole or not at all, on the disk once
// the write says it is done. The game journal appends through the same write_all.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace pitch {

// Why a file could not be written or read, in Chinese, for the failures a scorer can act on: a full disk
// (ENOSPC, EDQUOT), a permission refused (EACCES, EPERM), a read-only disk (EROFS), a file too large
// (EFBIG). Empty for any other error number.
std::string_view failure_reason(int error_number);
// The reason for any error number, in Chinese (reasons.h).
std::string why_failed(int error_number);

// The one error a save raises: a file that cannot be created. Its text is "Cannot create file <path>",
// followed by the reason when the system's error is one failure_reason() names:
// "Cannot create file <path>（磁碟已滿）".
class CannotCreateFile : public std::runtime_error {
  public:
    explicit CannotCreateFile(const std::string& path, int error_number = 0);
    const std::string& path() const { return path_; }
    // The system's error number (errno) behind the failure; 0 when the program refused the path itself.
    int error_number() const { return error_number_; }

    // Why, in Chinese, when the text does not say it already: the system's reason for any error number,
    // or that the file cannot be made here (a name the program refuses); empty when the text holds it.
    std::string reason() const;

  private:
    std::string path_;
    int error_number_;
};

// Each UTF-8 line converted to code page 950 and followed by CR LF, the last one too. No BOM.
std::string cp950_lines(const std::vector<std::string>& lines);

// Files written together, each replaced whole or not at all:
//
//     FileBatch batch;
//     for (...) batch.add(path, lines);   // each into a temporary file beside its path
//     batch.commit();                     // all flushed to disk, then all renamed into place, then the
//                                         // folders flushed: once commit() returns, the files are on disk
//
// A file that cannot be written makes add() throw CannotCreateFile(path) at once, as writing the files
// one by one would: nothing is left of it (its temporary file is removed, an earlier file at the path is
// untouched) and the files added before it are still put in place when the batch goes out of scope.
//
// A path is refused when a directory stands there, when its folder is missing or not writable, or when a
// file stands there that the user may not write (access(W_OK); root may write any). A replaced file keeps
// its permission bits; a new one gets 0666 less the umask.
//
// A file is written into an unnamed file of the target's folder (O_TMPFILE), which a crash or a kill
// takes with it, and gets its name only at commit: linked to the path, or, where a file stands, linked
// under a temporary name that is renamed over it at once. So an interrupted batch leaves no temporary
// file, save for the one file being placed at that moment. Where the file system has no unnamed files
// (or a batch holds more than kOpenFiles of them) the file is written under its temporary name from the
// start. The temporary name is ".pc" and six random letters or digits in the target's folder, so any
// name the folder takes works.
//
// The flush: a batch of one file flushes that file (fdatasync); a larger batch flushes the file system of
// each folder once (syncfs), which on ext4 costs one journal commit and one disk-cache flush instead of one
// per file. For the 178 files of a full game on the development machine the flush adds about 5 ms; the
// same files written one by one, each flushed with its folder, took 130 ms (2 s with the disk busy).
class FileBatch {
  public:
    // Flush::no skips the flush to disk (fdatasync or syncfs, and the folders' fsync); it exists so that
    // the benchmarks can measure what the flush costs. Everything else uses Flush::yes.
    enum class Flush { yes, no };

    explicit FileBatch(Flush flush = Flush::yes);
    // Commits what is pending (a batch left by an exception puts the files added before it in place; its
    // own errors are not reported then, since an error is already on its way).
    ~FileBatch();
    FileBatch(const FileBatch&) = delete;
    FileBatch& operator=(const FileBatch&) = delete;

    // cp950_lines(lines) into a temporary file that takes `path`'s place at commit().
    void add(const std::string& path, const std::vector<std::string>& lines);
    // The same for bytes already converted.
    void add_bytes(const std::string& path, std::string_view bytes);

    // Flushes every pending file, renames each into place in the order added, then flushes their folders.
    // A file that fails here is left as it was (its temporary file removed) while the others still go in
    // place; then CannotCreateFile names the first that failed. The batch is empty afterwards and can be
    // used again.
    void commit();

    // The number of files added and not yet committed.
    std::size_t pending() const { return pending_.size(); }

    // While a Gather lives, every other batch of this thread hands the files added to it over to the
    // gathering batch, which puts them all in place at its commit: a save of many reports, each writing
    // through a batch of its own, then flushes once.
    class Gather {
      public:
        explicit Gather(FileBatch& into);
        ~Gather();
        Gather(const Gather&) = delete;
        Gather& operator=(const Gather&) = delete;

      private:
        FileBatch* previous_;
    };

    // How many unnamed files a batch keeps open at most; a full game's exit batch holds 178.
    static constexpr std::size_t kOpenFiles = 512;

  private:
    struct Pending {
        std::string path, tmp; // tmp: the temporary name, empty while the file has none
        std::size_t folder;    // index into folders_
        int fd;        // an unnamed file's, or a named one's while it is the batch's one file; else -1
        int error = 0; // errno of the failure; 0 while none
        bool failed = false;
    };
    struct Folder {
        std::string path;
        int fd; // opened before its first file is written, so that syncfs reports write-back errors
    };
    std::size_t folder_for(const std::string& path);
    std::string temp_name(const std::string& path);
    int open_unnamed(const std::string& path, mode_t mode);
    int open_named(const std::string& path, mode_t mode, std::string& tmp);
    bool place(Pending& p);

    std::size_t unnamed_open_ = 0;

    static thread_local FileBatch* gathering_;

    Flush flush_;
    std::vector<Pending> pending_;
    std::vector<Folder> folders_;
    std::string text_, bytes_; // the file being converted, kept between files
    std::uint64_t random_ = 0;
};

// One file through a batch of its own: cp950_lines written to `path`, replacing an existing file only
// once all of them are written and flushed. Throws CannotCreateFile on any failure; a file that stood
// there before is then left as it was.
void write_lines_file(const std::string& path, const std::vector<std::string>& lines);

// Writes all of `bytes` to the open file `fd`, going on after a short or interrupted write; false on an
// error, with errno saying which.
bool write_all(int fd, std::string_view bytes);

// A report file name is the chosen base followed by fixed words and a pitcher's name. A name that
// could send the file into another folder ('/' in it, or "." or "..") makes that file uncreatable.
void check_name_piece(std::string_view name, const std::string& path);

} // namespace pitch
