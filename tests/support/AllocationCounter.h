// Counts every heap allocation of the process: linking this library replaces the global operator new and,
// outside sanitizer builds, malloc and its family (calloc, realloc, free, aligned_alloc, posix_memalign,
// memalign, valloc, pvalloc), so a benchmark or a test can report allocations per steady-state update. Each
// allocation is put down to the code that asked for it: the program itself (its own code and the C++
// library serving it) or the shared libraries beside it (the GL driver, SDL, the C library's own needs), so
// a driver's allocations are reported apart from the game's.
#pragma once

#include <cstdint>

namespace testsupport {

struct AllocationTally {
    std::int64_t program = 0; // allocations asked for by the program's code
    std::int64_t outside = 0; // allocations asked for by other shared libraries (GL driver, SDL, libc)
    std::int64_t frees = 0;   // blocks given back, from anywhere

    std::int64_t Allocations() const { return program + outside; }
    AllocationTally operator-(const AllocationTally& o) const {
        return {program - o.program, outside - o.outside, frees - o.frees};
    }
};

// Every allocation so far, from anywhere (program and shared libraries).
std::int64_t AllocationCount();
// The running tally, split by who asked.
AllocationTally Allocations();
// Whether malloc and its family are counted too (false in sanitizer builds, whose runtime owns them; then
// only operator new is counted, all of it as the program's).
bool CountsMallocFamily();

} // namespace testsupport
