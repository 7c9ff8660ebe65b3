// SPDX-License-Identifier: GPL-3.0-or-later
// An allocator to preload: it hands out memory of its own (never libc's) and frees nothing, so that memory
// it gave and libc then freed (or the reverse) ends the program at once. The program started with it must
// have every library allocate and free through it.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/mman.h>

namespace {

constexpr std::size_t kArena = std::size_t{16} << 30; // reserved, not taken: pages count when touched
constexpr std::size_t kHeader = 16; // the block's size, before the block; keeps 16-byte alignment

std::atomic<char*> arena{nullptr};
std::atomic<std::size_t> used{0};

char* arena_start() {
    char* start = arena.load();
    if (start)
        return start;
    void* mapped =
        ::mmap(nullptr, kArena, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    char* expected = nullptr;
    if (!arena.compare_exchange_strong(expected, static_cast<char*>(mapped)))
        ::munmap(mapped, kArena);
    return arena.load();
}

void* take(std::size_t bytes, std::size_t alignment) {
    char* start = arena_start();
    if (!start)
        return nullptr;
    const std::size_t step = (kHeader + bytes + alignment + 15) & ~std::size_t{15};
    const std::size_t at = used.fetch_add(step);
    if (at + step > kArena)
        return nullptr;
    auto block = reinterpret_cast<std::uintptr_t>(start + at + kHeader);
    block = (block + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
    std::memcpy(reinterpret_cast<char*>(block) - sizeof bytes, &bytes, sizeof bytes);
    return reinterpret_cast<void*>(block);
}

std::size_t size_of(void* block) {
    std::size_t bytes = 0;
    std::memcpy(&bytes, static_cast<char*>(block) - sizeof bytes, sizeof bytes);
    return bytes;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void* malloc(std::size_t bytes) noexcept {
    return take(bytes, 16);
}
__attribute__((visibility("default"))) void free(void*) noexcept {}
__attribute__((visibility("default"))) void* calloc(std::size_t count, std::size_t bytes) noexcept {
    return count && bytes > SIZE_MAX / count ? nullptr : take(count * bytes, 16); // fresh pages are zero
}
__attribute__((visibility("default"))) void* realloc(void* block, std::size_t bytes) noexcept {
    void* moved = take(bytes, 16);
    if (block && moved)
        std::memcpy(moved, block, size_of(block) < bytes ? size_of(block) : bytes);
    return moved;
}
__attribute__((visibility("default"))) void* aligned_alloc(std::size_t alignment,
                                                           std::size_t bytes) noexcept {
    return take(bytes, alignment < 16 ? 16 : alignment);
}
__attribute__((visibility("default"))) void* memalign(std::size_t alignment, std::size_t bytes) noexcept {
    return take(bytes, alignment < 16 ? 16 : alignment);
}
__attribute__((visibility("default"))) int posix_memalign(void** block, std::size_t alignment,
                                                          std::size_t bytes) noexcept {
    *block = take(bytes, alignment < 16 ? 16 : alignment);
    return *block ? 0 : ENOMEM;
}
__attribute__((visibility("default"))) std::size_t malloc_usable_size(void* block) noexcept {
    return block ? size_of(block) : 0;
}

} // extern "C"
