// The file layer of the shipped data, over both of its sources: the platform's files (a folder here) and an
// in-memory archive, which read the same way (SDL's streams) and answer the same.
#include "engine/data/DataReader.h"
#include "engine/data/MemoryArchive.h"
#include "engine/data/PlatformFiles.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>

using engine::FileRead;
using engine::FileSource;
using testsupport::LogCapture;
using testsupport::TempDir;
using Problem = FileRead::Problem;

namespace {

const std::string LEVEL = "{\"version\": 1, \"name\": \"a\\u0000b\"}";
constexpr std::uintmax_t LIMIT = 64;

// The same files in a folder and in an archive: a level, an empty file, one just over the limit.
struct Sources {
    TempDir dir;
    engine::PlatformFiles folder;
    engine::MemoryArchive archive;
    std::string folderRoot;

    Sources() : folderRoot(dir.Path().string() + "/") {
        Add("levels/a.json", LEVEL);
        Add("empty.json", "");
        Add("big.bin", std::string(LIMIT + 1, 'x'));
        std::filesystem::create_directories(dir / "levels/sub");
    }
    void Add(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories((dir / path).parent_path());
        TempDir::WriteFile(dir / path, bytes);
        archive.Add(path, bytes);
    }
};

} // namespace

TEST(FileSource, AFolderAndAnArchiveAnswerEveryReadAlike) {
    Sources sources;
    struct Case {
        const char* path;
        Problem problem;
        std::string bytes;
        std::uintmax_t size;
    };
    const Case cases[] = {
        {"levels/a.json", Problem::None, LEVEL, LEVEL.size()},
        {"empty.json", Problem::None, "", 0},
        {"big.bin", Problem::TooLarge, "", LIMIT + 1},
        {"levels/none.json", Problem::Missing, "", 0},
    };
    for (const Case& c : cases) {
        for (const bool fromArchive : {false, true}) {
            SCOPED_TRACE(std::string(c.path) + (fromArchive ? " in the archive" : " in the folder"));
            const FileSource& source = fromArchive ? static_cast<const FileSource&>(sources.archive)
                                                   : static_cast<const FileSource&>(sources.folder);
            const std::string path = fromArchive ? c.path : sources.folderRoot + c.path;
            const FileRead read = source.Read(path, LIMIT);
            EXPECT_EQ(read.problem, c.problem);
            EXPECT_EQ(read.bytes, c.bytes);
            EXPECT_EQ(read.size, c.size);
            EXPECT_EQ(source.Exists(path), c.problem != Problem::Missing);
        }
    }
}

TEST(FileSource, AFolderOrAPipeWhereAFileShouldBeIsRefusedWithoutWaiting) {
    Sources sources;
    const std::string pipe = (sources.dir / "levels/pipe.json").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        Problem problem;
    };
    for (const Case& c : {Case{sources.folderRoot + "levels/sub", Problem::Folder},
                          Case{pipe, Problem::NotAFile}, Case{"/dev/zero", Problem::NotAFile}}) {
        const std::string& path = c.path;
        SCOPED_TRACE(path);
        // A pipe opened for reading waits for a writer that never comes; the read must not open it.
        auto reading = std::async(std::launch::async, [&] { return sources.folder.Read(path, LIMIT); });
        ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(reading.get().problem, c.problem);
        EXPECT_FALSE(sources.folder.Exists(path));
    }
}

TEST(FileSource, TheDataReaderReadsThroughEitherSourceAndNamesWhatIsWrong) {
    Sources sources;
    sources.Add("levels/broken.json", "{\"version\": 1,");
    for (const bool fromArchive : {false, true}) {
        SCOPED_TRACE(fromArchive ? "archive" : "folder");
        const FileSource& source = fromArchive ? static_cast<const FileSource&>(sources.archive)
                                               : static_cast<const FileSource&>(sources.folder);
        const std::string root = fromArchive ? "" : sources.folderRoot;
        LogCapture log;
        engine::DataReader good("levels/a.json");
        const auto document = good.ReadFile(root + "levels/a.json", source);
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ((*document)["version"], 1);
        EXPECT_TRUE(log.Lines().empty()) << log.Dump();

        engine::DataReader missing("levels/none.json");
        EXPECT_FALSE(missing.ReadFile(root + "levels/none.json", source));
        engine::DataReader broken("levels/broken.json");
        EXPECT_FALSE(broken.ReadFile(root + "levels/broken.json", source));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "levels/none.json: file not found"), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "levels/broken.json: not valid JSON"), 1) << log.Dump();
    }
}
