// The libFuzzer program of every loader in FuzzLoaders: `riversweep_fuzz --loader=NAME [libFuzzer flags]
// [corpus folders]`. libFuzzer leaves flags that start with "--" to the program. A check that fails aborts
// with its reason, which libFuzzer reports as a crash and keeps the input.
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzLoaders.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

const fuzzing::FuzzLoader* chosen = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    constexpr std::string_view FLAG = "--loader=";
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg((*argv)[i]);
        if (arg.substr(0, FLAG.size()) == FLAG) chosen = fuzzing::FindFuzzLoader(arg.substr(FLAG.size()));
    }
    if (!chosen) {
        std::fprintf(stderr, "riversweep_fuzz: give --loader=NAME, one of:");
        for (const fuzzing::FuzzLoader& loader : fuzzing::FuzzLoaders())
            std::fprintf(stderr, " %s", loader.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    // Millions of inputs each log their problems; only a failed check is worth reading.
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto failure = chosen->check(input)) {
        std::fprintf(stderr, "riversweep_fuzz %s: %s\n", chosen->name, failure->c_str());
        std::abort();
    }
    return 0;
}
