// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/module.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pitch {
namespace {

// Printed through the descriptor: the launcher then refers to no variable of libc's (a copy of `stderr`
// in the program would differ from the one the modules' libraries bind to).
int cannot_load(const Module& module, const char* path, const char* why) {
    ::dprintf(STDERR_FILENO, "pitchchart: 無法載入%s %s：%s\n", module.called, path, why ? why : "");
    return 1;
}

bool read_at(int file, void* into, std::size_t bytes, off_t offset) {
    return ::pread(file, into, bytes, offset) == static_cast<ssize_t>(bytes);
}

// Why the file cannot be the module whole, into `why` (empty when nothing is found): the loader maps each
// segment at its place in the file, and a segment cut short (a copy that stopped part way) faults when
// first touched instead of failing the load. What else is wrong (missing, not a module) the loader tells.
void find_cut_short(int file, char* why, std::size_t room) {
    why[0] = '\0';
    Elf64_Ehdr header{};
    struct stat status {};
    if (!read_at(file, &header, sizeof header, 0) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || ::fstat(file, &status) != 0 ||
        header.e_phentsize != sizeof(Elf64_Phdr))
        return;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr s{};
        if (!read_at(file, &s, sizeof s, static_cast<off_t>(header.e_phoff + i * sizeof s))) {
            std::snprintf(why, room, "檔案不完整");
            return;
        }
        if (s.p_type == PT_LOAD && (s.p_offset > size || s.p_filesz > size - s.p_offset)) {
            std::snprintf(why, room, "檔案不完整（%" PRIu64 " 位元組，其內容需要 %" PRIu64 " 位元組）", size,
                          static_cast<std::uint64_t>(s.p_offset + s.p_filesz));
            return;
        }
    }
}

// Whether the allocator the program's global scope gives is libc's own: nothing preloaded replaces it (an
// allocator, a sanitizer's runtime). Taken before any module loads.
bool libc_allocates() {
    void* libc = ::dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return libc && ::dlsym(libc, "malloc") == ::dlsym(RTLD_DEFAULT, "malloc");
}
const bool kLibcAllocates = libc_allocates();

} // namespace

int run_module(const Module& module, int argc, char** argv) {
    char program[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length < 0)
        return cannot_load(module, module.file_name, std::strerror(errno));
    program[length] = '\0';
    *std::strrchr(program, '/') = '\0'; // the program's folder: the link is an absolute path
    char path[PATH_MAX];
    struct stat status {};
    int written = std::snprintf(path, sizeof path, "%s/%s", program, module.file_name);
    if (written >= 0 && static_cast<std::size_t>(written) < sizeof path && ::stat(path, &status) != 0)
        written = std::snprintf(path, sizeof path, "%s/%s/%s", program, PITCH_MODULE_FROM_PROGRAM,
                                module.file_name);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof path)
        return cannot_load(module, module.file_name, std::strerror(ENAMETOOLONG));
    if (const int file = ::open(path, O_RDONLY | O_CLOEXEC); file >= 0) {
        char why[128];
        find_cut_short(file, why, sizeof why);
        ::close(file);
        if (why[0] != '\0')
            return cannot_load(module, path, why);
    }
    // Functions bound when first called, as at a program's start: bound at once, the libraries loaded
    // with it that ask for no binding at load (X11's, the fonts') would bind every one, 13,000 lookups.
    // Their symbols are looked up in the module's own libraries first, as they were in the program's
    // before the split: the global scope (the launcher, libc, the loader, which they hold themselves) is
    // then searched only for what none of them has, instead of first for every symbol. Not when a library
    // preloaded replaces the allocator: the modules' libraries would free with libc what libc allocated
    // with the other.
    void* loaded = ::dlopen(path, RTLD_LAZY | RTLD_LOCAL | (kLibcAllocates ? RTLD_DEEPBIND : 0));
    if (!loaded)
        return cannot_load(module, path, ::dlerror());
    auto* entry = reinterpret_cast<ModuleEntry*>(::dlsym(loaded, module.entry_name));
    if (!entry)
        return cannot_load(module, path, ::dlerror());
    return entry(argc, argv);
}

} // namespace pitch
