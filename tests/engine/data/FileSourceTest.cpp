// The file layer of the shipped data, over both of its sources: the platform's files (a folder here) and an
// in-memory archive, which read the same way (SDL's streams) and answer the same.
#include "engine/data/DataIndex.h"
#include "engine/data/DataReader.h"
#include "engine/data/MemoryArchive.h"
#include "engine/data/PlatformFiles.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

using engine::FileRead;
using engine::FileSource;
using testsupport::LogCapture;
using testsupport::TempDir;
using Problem = FileRead::Problem;

namespace {

const std::string LEVEL = "{\"version\": 1, \"name\": \"a\\u0000b\"}";
// The byte limit handed to Read. LEVEL has 34 bytes and fits, while big.bin is made one byte
// longer than the limit, 65.
constexpr std::uintmax_t LIMIT = 64;

// The same files in a folder and in an archive: a level, an empty file, one just over the limit.
struct Sources {
    TempDir dir;
    engine::PlatformFiles folder;
    engine::MemoryArchive archive;
    std::string folderRoot;

    // The root ends in a slash so that tests can append a relative path directly. It is built from
    // dir, which must therefore stay declared before it.
    Sources() : folderRoot(dir.Path().string() + "/") {
        Add("levels/a.json", LEVEL);
        Add("empty.json", "");
        Add("big.bin", std::string(LIMIT + 1, 'x'));
        // Exists on disk only, as an archive is given files and not folders. It provides a folder
        // to read by mistake, and one that must not show up when "levels" is listed.
        std::filesystem::create_directories(dir / "levels/sub");
    }
    // The index a package's assets are listed by: only the index is there, none of the files it names.
    static void WriteIndex(const TempDir& at, const std::vector<std::string>& files) {
        // Joins the names with a comma before each but the first: a and b become ["a", "b"].
        // Nothing is escaped, so a name must not contain a quote or a backslash.
        std::string text = "{\"version\": 1, \"files\": [";
        for (std::size_t i = 0; i < files.size(); ++i)
            text += (i ? ", \"" : "\"") + files[i] + "\"";
        TempDir::WriteFile(at / engine::DataIndex::FILE_NAME, text + "]}");
    }
    // Every file goes into both sources under the same relative path, which is what makes their
    // answers comparable. Parent folders are created first because writing the file on disk needs
    // them.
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
    // A file over the limit gives no bytes but still reports its full size, 65, so that a message
    // can name it. The empty file is a success with size 0, and only its problem value tells it
    // apart from a missing one.
    const Case cases[] = {
        {"levels/a.json", Problem::None, LEVEL, LEVEL.size()},
        {"empty.json", Problem::None, "", 0},
        {"big.bin", Problem::TooLarge, "", LIMIT + 1},
        {"levels/none.json", Problem::Missing, "", 0},
    };
    for (const Case& c : cases) {
        for (const bool fromArchive : {false, true}) {
            SCOPED_TRACE(std::string(c.path) + (fromArchive ? " in the archive" : " in the folder"));
            // The casts are needed because the two classes are different types, and the
            // conditional operator needs a common one.
            const FileSource& source = fromArchive ? static_cast<const FileSource&>(sources.archive)
                                                   : static_cast<const FileSource&>(sources.folder);
            // The archive is asked by relative path, the folder by full path.
            const std::string path = fromArchive ? c.path : sources.folderRoot + c.path;
            const FileRead read = source.Read(path, LIMIT);
            EXPECT_EQ(read.problem, c.problem);
            EXPECT_EQ(read.bytes, c.bytes);
            EXPECT_EQ(read.size, c.size);
            // Exists asks only whether the file is there: big.bin counts as existing although Read
            // refuses it.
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
        // The read runs on another thread so that a wait can be noticed: if it is not done after
        // ten seconds the test fails here, before get would block.
        ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(reading.get().problem, c.problem);
        // Exists means a regular file, so a folder, a pipe and a device all give false even though
        // something is at the path.
        EXPECT_FALSE(sources.folder.Exists(path));
    }
}

TEST(FileSource, TheDataReaderReadsThroughEitherSourceAndNamesWhatIsWrong) {
    Sources sources;
    // Cut off after the comma, and added to both sources so that each one meets the same broken
    // text.
    sources.Add("levels/broken.json", "{\"version\": 1,");
    for (const bool fromArchive : {false, true}) {
        SCOPED_TRACE(fromArchive ? "archive" : "folder");
        const FileSource& source = fromArchive ? static_cast<const FileSource&>(sources.archive)
                                               : static_cast<const FileSource&>(sources.folder);
        // The only difference between the two rounds. The expected messages are the same because
        // they use the name given to each reader and not the path it opens.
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

TEST(FileSource, AFolderAnArchiveAndAnIndexListAFolderAlike) {
    Sources sources;
    // An index names files only, so a folder shows up in it just through the files below it. This
    // file makes "levels/sub" a folder that all three can list.
    sources.Add("levels/sub/deep.json", "{}");
    TempDir indexed;
    // None of these files exists under the indexed folder, so the names returned can only come
    // from the index.
    Sources::WriteIndex(indexed, {"levels/a.json", "empty.json", "big.bin", "levels/sub/deep.json"});
    const engine::PlatformFiles byIndex = engine::PlatformFiles::ListedByIndex(indexed.Path().string());
    using Names = std::optional<std::vector<std::string>>;
    struct Case {
        const char* folder;
        Names names;
    };
    // The names come back sorted and without their folder: "" gives big.bin before empty.json,
    // although they were added the other way round. Paths are tidied first, so "./levels/sub/../"
    // means "levels". An unknown folder gives nullopt, which is not the same as an empty list.
    const Case cases[] = {
        {"levels", std::vector<std::string>{"a.json"}}, // a subfolder is not a file of its folder
        {"levels/", std::vector<std::string>{"a.json"}},
        {"./levels/sub/../", std::vector<std::string>{"a.json"}},
        {"levels/sub", std::vector<std::string>{"deep.json"}},
        {"", std::vector<std::string>{"big.bin", "empty.json"}},
        {"lev", std::nullopt}, // the start of a folder's name is not a folder
        {"none", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.folder + "\"");
        EXPECT_EQ(sources.archive.List(c.folder), c.names) << "archive";
        EXPECT_EQ(sources.folder.List(sources.folderRoot + c.folder), c.names) << "folder";
        EXPECT_EQ(byIndex.List(indexed.Path().string() + "/" + c.folder), c.names) << "index";
    }
    // This folder really exists on disk and holds a.json, so nullopt shows that listing by index
    // does not fall back to the disk.
    EXPECT_EQ(byIndex.List(sources.folderRoot + "levels"), std::nullopt)
        << "a folder outside the index's root";
}

TEST(FileSource, ABrokenOrMissingIndexListsNothingAndNamesTheFile) {
    struct Case {
        const char* text; // nullptr: no index at all
        const char* logged;
    };
    const Case cases[] = {
        {nullptr, "index.json: file not found; no data folder can be listed"},
        {"{\"version\": 1, \"files\": [", "index.json: not valid JSON"},
        {"{\"version\": 2, \"files\": []}", "index.json: version"},
        {"{\"version\": 1}", "index.json: files: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        TempDir indexed;
        if (c.text) TempDir::WriteFile(indexed / engine::DataIndex::FILE_NAME, c.text);
        // Created before ListedByIndex, so the error is caught whether the index is read there or
        // at the first List.
        LogCapture log;
        const auto byIndex = engine::PlatformFiles::ListedByIndex(indexed.Path().string());
        EXPECT_EQ(byIndex.List(indexed.Path().string() + "/levels"), std::nullopt);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.logged), 1) << log.Dump();
    }
}

TEST(DataIndex, AnEntryThatLeavesTheDataFolderIsLeftOutAndNamed) {
    LogCapture log;
    // Items 1 to 7 are bad and 0, 8 and 9 are good. "levels/../x" is refused although it would
    // resolve to a path inside the folder, and so are a doubled slash, a backslash, a number and
    // an empty name. One bad entry does not cost the rest of the index.
    const auto index = engine::DataIndex::Parse(
        R"({"version": 1, "files": ["levels/b.json", "../secret", "/etc/passwd", "levels/../x", "levels//c",
            "levels\\d", 7, "", "levels/a.json", "levels/a.json"]})",
        "index.json");
    ASSERT_TRUE(index.has_value());
    // Sorted, with the repeated levels/a.json kept once.
    EXPECT_EQ(index->Files(), (std::vector<std::string>{"levels/a.json", "levels/b.json"}));
    for (int item = 1; item <= 7; ++item)
        EXPECT_EQ(
            log.Count(engine::LogLevel::Error, "index.json: files[" + std::to_string(item) +
                                                   "]: expected a relative path inside the data folder; "
                                                   "the entry is left out"),
            1)
            << log.Dump();
}
