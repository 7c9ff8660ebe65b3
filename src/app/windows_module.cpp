// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows_module.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace pitch {
namespace {

int cannot_load(const std::string& path, const char* why) {
    std::fprintf(stderr, "pitchchart: 無法載入視窗模組 %s：%s\n", path.c_str(), why ? why : "");
    return 1;
}

// Why the file cannot be the module whole: the loader maps each segment at its place in the file, and a
// segment cut short (a copy that stopped part way) faults when first touched instead of failing the load.
// Empty when every segment lies within the file; what else is wrong the loader tells.
std::string cut_short(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || header.e_phentsize != sizeof(Elf64_Phdr))
        return {};
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    const auto table_bytes = static_cast<std::streamsize>(segments.size() * sizeof(Elf64_Phdr));
    if (!file.seekg(static_cast<std::streamoff>(header.e_phoff)) ||
        !file.read(reinterpret_cast<char*>(segments.data()), table_bytes))
        return "檔案不完整";
    for (const Elf64_Phdr& s : segments)
        if (s.p_type == PT_LOAD && (s.p_offset > size || s.p_filesz > size - s.p_offset))
            return "檔案不完整（" + std::to_string(size) + " 位元組，其內容需要 " +
                   std::to_string(s.p_offset + s.p_filesz) + " 位元組）";
    return {};
}

int load_and_run(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return cannot_load(kWindowsModuleName, error.message().c_str());
    const fs::path beside = program.parent_path() / kWindowsModuleName;
    const fs::path path = fs::exists(beside, error)
                              ? beside
                              : program.parent_path() / PITCH_MODULE_FROM_PROGRAM / kWindowsModuleName;
    if (const std::string why = cut_short(path); !why.empty())
        return cannot_load(path, why.c_str());
    // Functions bound when first called, as at a program's start: bound at once, the libraries loaded
    // with it that ask for no binding at load (X11's, the fonts') would bind every one, 13,000 lookups.
    void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!module)
        return cannot_load(path, ::dlerror());
    auto* entry = reinterpret_cast<WindowsEntry*>(::dlsym(module, kWindowsEntryName));
    if (!entry)
        return cannot_load(path, ::dlerror());
    return entry(argc, argv);
}

} // namespace

int run_windows(int argc, char** argv) {
    try {
        return load_and_run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("記憶體不足\n", stderr);
        return 1;
    }
}

} // namespace pitch
