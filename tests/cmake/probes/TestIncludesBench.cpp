// A test reaching into the benchmarks' own helpers: must not compile.
#include "bench/support/RecordedTimes.h"
