#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <link.h>
#include <new>
#include <unistd.h>

// A sanitizer owns malloc and its family itself; only operator new is counted there. GCC says so with
// __SANITIZE_ADDRESS__, Clang through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RIVERSWEEP_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(RIVERSWEEP_UNDER_ASAN)
#define RIVERSWEEP_COUNT_MALLOC 0
#else
#define RIVERSWEEP_COUNT_MALLOC 1
#endif

#if RIVERSWEEP_COUNT_MALLOC
// glibc's own allocator under the public names this file replaces.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}
#endif

namespace {

std::atomic<std::int64_t> programAllocations{0};
std::atomic<std::int64_t> outsideAllocations{0};
std::atomic<std::int64_t> frees{0};

// Code address ranges that count as the program: the executable and the C++ runtime libraries it calls
// (their out-of-line string and container code allocates on the program's behalf). Filled once before main
// from the objects loaded at start; libraries opened later (the GL driver) are outside.
struct Range {
    std::uintptr_t begin = 0, end = 0;
};
constexpr int MAX_RANGES = 16;
Range programRanges[MAX_RANGES];
std::atomic<int> rangeCount{0};

bool IsRuntimeLibrary(const char* name) {
    return std::strstr(name, "libstdc++") != nullptr || std::strstr(name, "libgcc_s") != nullptr;
}

int CollectRange(dl_phdr_info* info, std::size_t, void* data) {
    int& count = *static_cast<int*>(data);
    const bool executable = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    if (!executable && !IsRuntimeLibrary(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum && count < MAX_RANGES; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_X) == 0) continue;
        const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        programRanges[count++] = {begin, begin + ph.p_memsz};
    }
    return 0;
}

__attribute__((constructor(101))) void FindProgramRanges() {
    int count = 0;
    dl_iterate_phdr(CollectRange, &count);
    rangeCount.store(count, std::memory_order_release);
}

// Before the ranges are known (start-up of the C runtime) everything counts as the program's.
void CountFrom(const void* caller) {
    const int n = rangeCount.load(std::memory_order_acquire);
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    bool program = n == 0;
    for (int i = 0; i < n && !program; ++i)
        program = address >= programRanges[i].begin && address < programRanges[i].end;
    (program ? programAllocations : outsideAllocations).fetch_add(1, std::memory_order_relaxed);
}

void* RawMalloc(std::size_t size) {
#if RIVERSWEEP_COUNT_MALLOC
    return __libc_malloc(size);
#else
    return std::malloc(size);
#endif
}

void* RawAligned(std::size_t alignment, std::size_t size) {
#if RIVERSWEEP_COUNT_MALLOC
    return __libc_memalign(alignment, size);
#else
    // aligned_alloc wants the size to be a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#endif
}

void RawFree(void* p) {
    if (!p) return;
    frees.fetch_add(1, std::memory_order_relaxed);
#if RIVERSWEEP_COUNT_MALLOC
    __libc_free(p);
#else
    std::free(p);
#endif
}

void* New(std::size_t size, const void* caller) {
    CountFrom(caller);
    if (void* p = RawMalloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* NewAligned(std::size_t size, std::align_val_t alignment, const void* caller) {
    CountFrom(caller);
    if (void* p = RawAligned(static_cast<std::size_t>(alignment), size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

} // namespace

namespace testsupport {

std::int64_t AllocationCount() {
    return Allocations().Allocations();
}

AllocationTally Allocations() {
    return {programAllocations.load(std::memory_order_relaxed),
            outsideAllocations.load(std::memory_order_relaxed), frees.load(std::memory_order_relaxed)};
}

bool CountsMallocFamily() {
    return RIVERSWEEP_COUNT_MALLOC != 0;
}

} // namespace testsupport

#define CALLER __builtin_return_address(0)

void* operator new(std::size_t size) {
    return New(size, CALLER);
}
void* operator new[](std::size_t size) {
    return New(size, CALLER);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    CountFrom(CALLER);
    return RawMalloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    CountFrom(CALLER);
    return RawMalloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return NewAligned(size, alignment, CALLER);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return NewAligned(size, alignment, CALLER);
}
void operator delete(void* p) noexcept {
    RawFree(p);
}
void operator delete[](void* p) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    RawFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    RawFree(p);
}

#if RIVERSWEEP_COUNT_MALLOC
// The C allocator's public names, counted and passed on to glibc's own. Every name that hands out or takes
// back a block is here, so no block crosses between this allocator and another.
extern "C" {

void* malloc(std::size_t size) {
    CountFrom(CALLER);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    CountFrom(CALLER);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) {
    if (size == 0 && p) {
        RawFree(p);
        return nullptr;
    }
    CountFrom(CALLER);
    if (p) frees.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

void free(void* p) {
    RawFree(p);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    CountFrom(CALLER);
    return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    CountFrom(CALLER);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    CountFrom(CALLER);
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t size) {
    CountFrom(CALLER);
    return __libc_memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(std::size_t size) {
    CountFrom(CALLER);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return __libc_memalign(page, (size + page - 1) / page * page);
}

} // extern "C"
#endif
