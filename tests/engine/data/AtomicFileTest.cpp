/*
 * Replaces a file by writing a temporary next to it and renaming that over the target, and checks
 * what is left in a fresh folder after success and after failure. A finished replace leaves
 * nothing but the target. A failed one returns false, puts the failing step into the string passed
 * in and leaves what stood there untouched. Temporaries from an interrupted write are swept by a
 * separate call that goes by the target's name.
 */
#include "engine/data/AtomicFile.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

using engine::AtomicFile;
namespace fs = std::filesystem;

namespace {

// Counts direct entries only, folders included, so "taken" with "inside" in it counts as 1.
int FilesIn(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++n;
    return n;
}

} // namespace

TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    const fs::path file = dir / "store.json";
    std::string failure;
    ASSERT_TRUE(AtomicFile::Replace(file, "first, and longer than the second", failure)) << failure;
    // The second text is shorter, so bytes left over from the first would show up at the end.
    ASSERT_TRUE(AtomicFile::Replace(file, "second", failure, false)) << failure;
    EXPECT_EQ(testsupport::TempDir::ReadFile(file), "second");
    EXPECT_EQ(FilesIn(dir.Path()), 1);
}

TEST(AtomicFile, AFailedReplaceNamesItsStepAndKeepsTheOldFile) {
    testsupport::TempDir dir;
    // A folder where the file would go: the temporary is written, but cannot be renamed over it.
    const fs::path occupied = dir / "taken";
    fs::create_directories(occupied / "inside");
    std::string failure;
    EXPECT_FALSE(AtomicFile::Replace(occupied, "bytes", failure));
    EXPECT_NE(failure.find("renaming"), std::string::npos) << failure;
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    // No folder to write the temporary in.
    failure.clear();
    EXPECT_FALSE(AtomicFile::Replace(dir / "missing" / "store.json", "bytes", failure));
    EXPECT_NE(failure.find("cannot create"), std::string::npos) << failure;
    // The one entry is "taken"; a temporary left by the failed rename would make it 2.
    EXPECT_EQ(FilesIn(dir.Path()), 1) << "no temporary is left behind";
}

TEST(AtomicFile, LeftoverTemporariesOfOnlyThatFileAreRemoved) {
    testsupport::TempDir dir;
    const fs::path file = dir / "atlas.bin";
    testsupport::TempDir::WriteFile(file, "kept");
    testsupport::TempDir::WriteFile(dir / "atlas.bin.tmp-123", "cut short");
    // The name that TemporaryPath itself yields must be swept as well as the handwritten one.
    testsupport::TempDir::WriteFile(AtomicFile::TemporaryPath(file), "cut short too");
    testsupport::TempDir::WriteFile(dir / "other.bin.tmp-123", "someone else's");
    AtomicFile::RemoveTemporaries(file);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir / "atlas.bin.tmp-123"));
    EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPath(file)));
    EXPECT_TRUE(fs::exists(dir / "other.bin.tmp-123"));
}
