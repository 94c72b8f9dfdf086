// Counts every heap allocation of the process (linking this library replaces the global operator new), so
// a benchmark can report allocations per steady-state update.
#pragma once

#include <cstdint>

namespace testsupport {

std::int64_t AllocationCount();

} // namespace testsupport
