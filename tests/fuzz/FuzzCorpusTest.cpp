// Every seed and every input the fuzzers found (tests/fixtures/fuzz/<loader>/) passes its loader's check, in
// every build: the regression cases run without clang or libFuzzer.
#include "tests/fuzz/FuzzLoaders.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path CORPUS = fs::path(RIVERSWEEP_SOURCE_DIR) / "tests" / "fixtures" / "fuzz";

// A missing folder sets the error code instead of throwing and yields an empty list, which the
// caller reports as missing seeds. Sorting makes the order the same on every file system.
std::vector<fs::path> Inputs(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(FuzzCorpus, EveryLoaderHasSeedsAndEverySeedPassesItsCheck) {
    for (const fuzzing::FuzzLoader& loader : fuzzing::FuzzLoaders()) {
        SCOPED_TRACE(loader.name);
        const std::vector<fs::path> inputs = Inputs(CORPUS / loader.name);
        EXPECT_FALSE(inputs.empty()) << "no seeds in " << (CORPUS / loader.name);
        for (const fs::path& input : inputs) {
            SCOPED_TRACE(input.filename().string());
            // Binary mode keeps line endings and zero bytes as they are, so the loader gets
            // exactly the stored input.
            std::ifstream in(input, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            testsupport::LogCapture log;
            const auto failure = loader.check(bytes);
            // The message is only read when the check failed, as GoogleTest evaluates the streamed
            // part on failure alone.
            EXPECT_FALSE(failure.has_value()) << *failure;
        }
    }
}

TEST(FuzzCorpus, EverySeedFolderBelongsToALoader) {
    std::error_code ignored;
    // Fails for any entry whose name matches no loader, loose files included, so a renamed loader
    // cannot leave its seeds behind unused.
    for (const auto& entry : fs::directory_iterator(CORPUS, ignored))
        EXPECT_NE(fuzzing::FindFuzzLoader(entry.path().filename().string()), nullptr) << entry.path();
}
