/*
 * Exercises the preference store from the outside: values go in through the setters, out to a file
 * by Flush, and back through Load on a second store. Most tests use a fresh temporary folder and
 * read results through a separate Prefs object, so what they see came from disk and not from
 * memory. Load's result decides what follows: a fresh or loaded store can be saved, a damaged file
 * is moved aside first, and an unavailable one must never be written over. Captured logs check
 * that trouble is reported once and that normal operation stays silent. Further tests cover failed
 * saves, links, size limits and a process killed in the middle of saving.
 */
#include "engine/platform/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using engine::LogLevel;
using engine::Prefs;
using testsupport::LogCapture;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Appends to the whole file name instead of replacing the extension: prefs.json with .corrupt-1
// becomes prefs.json.corrupt-1.
std::string Suffixed(const fs::path& file, const std::string& suffix) {
    return file.string() + suffix;
}

} // namespace

TEST(Prefs, ValuesRoundTripThroughTheFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    {
        Prefs prefs;
        ASSERT_EQ(prefs.Load(file), Prefs::LoadResult::Fresh);
        prefs.SetInt("SOUND", 1);
        prefs.SetInt("lowest", INT_MIN);
        prefs.SetInt("highest", INT_MAX);
        // Mixes a non-ASCII letter with a quote, a backslash, a newline and a tab, all of which
        // must survive escaping in the file.
        prefs.SetString("PLAYER_NAME", "Ådne\"\\\n\t");
        prefs.SetString("empty", "");
        // JSON text stored as a string must come back as the same string, not be parsed into the
        // store's own structure.
        prefs.SetString("record", R"({"coins":120,"trashFill":0.5})");
        ASSERT_TRUE(prefs.Flush());
        EXPECT_FALSE(prefs.IsDirty());
    }
    Prefs reloaded;
    ASSERT_EQ(reloaded.Load(file), Prefs::LoadResult::Loaded);
    // The fallback 7 differs from the stored 1, so a key that was lost can't pass unnoticed.
    EXPECT_EQ(reloaded.GetInt("SOUND", 7), 1);
    EXPECT_EQ(reloaded.GetInt("lowest"), INT_MIN);
    EXPECT_EQ(reloaded.GetInt("highest"), INT_MAX);
    EXPECT_EQ(reloaded.GetString("PLAYER_NAME"), "Ådne\"\\\n\t");
    EXPECT_TRUE(reloaded.HasKey("empty"));
    // A stored empty string counts as a value and wins over the fallback.
    EXPECT_EQ(reloaded.GetString("empty", "default"), "");
    EXPECT_EQ(reloaded.GetString("record"), R"({"coins":120,"trashFill":0.5})");
    EXPECT_FALSE(reloaded.IsDirty());
    // Matches the text with the space after the colon, so a change in how the file is laid out
    // fails here as well as a change of version.
    EXPECT_NE(TempDir::ReadFile(file).find("\"version\": 1"), std::string::npos);
}

TEST(Prefs, IntegersAndStringsAreKeptApart) {
    TempDir dir;
    Prefs prefs;
    prefs.Load(dir / "prefs.json");
    prefs.SetInt("number", 5);
    prefs.SetString("text", "5");
    // Reading a key as the other kind gives the fallback, with no conversion, even for the text
    // "5". HasKey answers for both kinds.
    EXPECT_EQ(prefs.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(prefs.GetInt("text", -1), -1);
    EXPECT_TRUE(prefs.HasKey("number"));
    EXPECT_TRUE(prefs.HasKey("text"));
    ASSERT_TRUE(prefs.Flush());

    Prefs reloaded;
    reloaded.Load(dir / "prefs.json");
    EXPECT_EQ(reloaded.GetInt("number", -1), 5);
    EXPECT_EQ(reloaded.GetString("number", "fallback"), "fallback");
    EXPECT_EQ(reloaded.GetString("text"), "5");
    EXPECT_EQ(reloaded.GetInt("text", -1), -1);

    // A key holds one value: writing the other kind replaces it.
    reloaded.SetString("number", "five");
    EXPECT_EQ(reloaded.GetInt("number", -1), -1);
    EXPECT_EQ(reloaded.GetString("number"), "five");
}

TEST(Prefs, DeletionsArePersisted) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    Prefs prefs;
    prefs.Load(file);
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetString("c", "three");
    // Puts "a" in the file first, so that the later save has to remove it from disk and not merely
    // from memory.
    prefs.Flush();
    prefs.DeleteKey("a");
    // Deleting a key that doesn't exist is allowed and must not disturb the save that follows.
    prefs.DeleteKey("missing");
    ASSERT_TRUE(prefs.Flush());
    {
        Prefs reloaded;
        reloaded.Load(file);
        EXPECT_FALSE(reloaded.HasKey("a"));
        EXPECT_EQ(reloaded.GetInt("b"), 2);
        EXPECT_EQ(reloaded.GetString("c"), "three");
    }
    prefs.DeleteAll();
    ASSERT_TRUE(prefs.Flush());
    Prefs reloaded;
    reloaded.Load(file);
    EXPECT_FALSE(reloaded.HasKey("b"));
    EXPECT_FALSE(reloaded.HasKey("c"));
}

TEST(Prefs, UnchangedValuesDoNotMarkTheStoreDirty) {
    Prefs prefs;
    prefs.SetInt("a", 1);
    prefs.SetString("b", "x");
    // Clears the dirty mark, so that the repeated writes below are judged on their own. No file
    // has been loaded; the store lives in memory.
    prefs.Flush();
    prefs.SetInt("a", 1);
    prefs.SetString("b", "x");
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.IsDirty());
    prefs.SetInt("a", 2);
    EXPECT_TRUE(prefs.IsDirty());
}

TEST(Prefs, MissingFileIsAnEmptyStoreCreatedOnTheFirstSave) {
    TempDir dir;
    // The folder "nested" doesn't exist either, so the first real save has to create it.
    const fs::path file = dir / "nested" / "prefs.json";
    LogCapture log;
    Prefs prefs;
    EXPECT_EQ(prefs.Load(file), Prefs::LoadResult::Fresh);
    EXPECT_FALSE(prefs.HasKey("SOUND"));
    EXPECT_EQ(prefs.GetInt("SOUND", 1), 1);
    // With nothing changed, Flush succeeds without writing, which the next check confirms by the
    // file still being absent.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(fs::exists(file));
    prefs.SetInt("SOUND", 0);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_TRUE(fs::exists(file));
    // A missing file is the normal first start and must not produce a log line.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST(Prefs, DamagedFileIsMovedAsideWithAWarningAndDefaultsAreUsed) {
    Prefs source;
    source.SetInt("SOUND", 0);
    source.SetString("LEVEL_DATA", R"({"levelIndex":12})");
    // Taken from the real serialiser, so the cut-off cases below are broken versions of the format
    // actually written.
    const std::string good = source.Serialise();

    struct Case {
        const char* name;
        std::string content;
    };
    // The binary case passes its length of 4 because its first byte is zero, and without it the
    // string would come out empty. Several cases are valid JSON with the wrong shape or version
    // and must be treated as damaged all the same.
    const std::vector<Case> cases = {
        {"empty file", ""},
        {"truncated store", good.substr(0, good.size() / 2)},
        {"cut before the last brace", good.substr(0, good.rfind('}'))},
        {"not JSON", "SOUND=0\n"},
        {"binary", std::string("\x00\xff\xfe{", 4)},
        {"array", "[1,2,3]"},
        {"no version", R"({"entries":{"SOUND":0}})"},
        {"future version", R"({"version":2,"entries":{"SOUND":0}})"},
        {"entries not an object", R"({"version":1,"entries":[]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir / "prefs.json";
        TempDir::WriteFile(file, c.content);
        LogCapture log;
        Prefs prefs;
        EXPECT_EQ(prefs.Load(file), Prefs::LoadResult::Recovered);
        // The path of the copy begins with the path of the store, so a count of 1 here and on the
        // next line means a single warning names both.
        EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning, Suffixed(file, ".corrupt-1")), 1) << log.Dump();
        EXPECT_EQ(TempDir::ReadFile(Suffixed(file, ".corrupt-1")), c.content);
        // The damaged file is moved, not copied, which leaves the name free for the next save.
        EXPECT_FALSE(fs::exists(file));
        // Several of the contents carry SOUND as 0, so getting the fallback 1 shows that nothing
        // was salvaged from them.
        EXPECT_EQ(prefs.GetInt("SOUND", 1), 1);
        EXPECT_FALSE(prefs.HasKey("LEVEL_DATA"));

        // The game goes on and its next save is a sound store.
        prefs.SetInt("MUSIC", 1);
        ASSERT_TRUE(prefs.Flush());
        Prefs reloaded;
        EXPECT_EQ(reloaded.Load(file), Prefs::LoadResult::Loaded);
        EXPECT_EQ(reloaded.GetInt("MUSIC"), 1);
    }
}

TEST(Prefs, EachDamagedFileKeepsItsOwnCopy) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    // The first number is already taken, so the new copy must go to the next free one and leave
    // this one untouched.
    TempDir::WriteFile(Suffixed(file, ".corrupt-1"), "older");
    TempDir::WriteFile(file, "newer {");
    LogCapture log;
    Prefs prefs;
    EXPECT_EQ(prefs.Load(file), Prefs::LoadResult::Recovered);
    EXPECT_EQ(TempDir::ReadFile(Suffixed(file, ".corrupt-1")), "older");
    EXPECT_EQ(TempDir::ReadFile(Suffixed(file, ".corrupt-2")), "newer {");
}

// Past a thousand copies a new damaged file used to overwrite the last one.
TEST(Prefs, DamagedCopiesNeverOverwriteEachOtherHoweverManyThereAre) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    // Fills numbers 1 to 1001, so the next free one is 1002. Each copy holds its own number, which
    // makes an overwritten one easy to tell.
    for (int n = 1; n <= 1001; ++n)
        TempDir::WriteFile(Suffixed(file, ".corrupt-" + std::to_string(n)), "copy " + std::to_string(n));
    TempDir::WriteFile(file, "newest {");
    LogCapture log;
    Prefs prefs;
    EXPECT_EQ(prefs.Load(file), Prefs::LoadResult::Recovered);
    EXPECT_EQ(TempDir::ReadFile(Suffixed(file, ".corrupt-1000")), "copy 1000");
    EXPECT_EQ(TempDir::ReadFile(Suffixed(file, ".corrupt-1001")), "copy 1001");
    EXPECT_EQ(TempDir::ReadFile(Suffixed(file, ".corrupt-1002")), "newest {");
    EXPECT_FALSE(fs::exists(file));
}

// Special files in the store's place are refused at once, never waited on, and never replaced.
TEST(Prefs, SpecialFilesAreRefusedWithoutWaiting) {
    TempDir dir;
    const fs::path fifo = dir / "fifo.json";
    // Opening a fifo for reading normally blocks until a writer appears, so a loader that opened
    // it without checking would hang this test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The devices cover two other traps: /dev/zero never reaches an end, and /dev/null reads as an
    // empty file.
    for (const fs::path& file : {fifo, fs::path("/dev/zero"), fs::path("/dev/null")}) {
        SCOPED_TRACE(file.string());
        LogCapture log;
        Prefs prefs;
        EXPECT_EQ(prefs.Load(file), Prefs::LoadResult::Unavailable);
        EXPECT_EQ(log.Count(LogLevel::Error, "not a regular file"), 1) << log.Dump();
        prefs.SetInt("coins", 5);
        // After an Unavailable load the values stay in memory and saving is refused. The check
        // after the loop confirms that the fifo is still a fifo.
        EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

TEST(Prefs, AStoreThatIsALinkIsSavedThroughTheLink) {
    TempDir dir;
    fs::create_directory(dir / "real");
    const fs::path target = dir / "real" / "prefs.json";
    const fs::path link = dir / "prefs.json";
    // The link target is relative, so it resolves from the folder of the link. It doesn't exist
    // yet, and loading through the dangling link must count as a fresh store.
    fs::create_symlink(fs::path("real") / "prefs.json", link);
    {
        Prefs prefs;
        EXPECT_EQ(prefs.Load(link), Prefs::LoadResult::Fresh);
        prefs.SetInt("coins", 5);
        EXPECT_TRUE(prefs.Flush());
    }
    // Renaming a finished temporary file onto the link would replace the link itself; the save
    // must land on its target instead.
    EXPECT_TRUE(fs::is_symlink(link));
    // symlink_status doesn't follow links, so this shows that the target is itself a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    Prefs reloaded;
    EXPECT_EQ(reloaded.Load(link), Prefs::LoadResult::Loaded);
    EXPECT_EQ(reloaded.GetInt("coins"), 5);
}

// A store the reader would set aside as too large is never written: the save fails and the last good file
// stays.
TEST(Prefs, TheWriterStaysWithinWhatTheReaderAccepts) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    Prefs prefs;
    prefs.Load(file);
    prefs.SetInt("coins", 5);
    ASSERT_TRUE(prefs.Flush());
    const std::string good = TempDir::ReadFile(file);
    // The value alone fills the limit, so with its key, quotes and braces the file would exceed
    // it.
    prefs.SetString("huge", std::string(Prefs::MAX_FILE_BYTES, 'x'));
    LogCapture log;
    EXPECT_FALSE(prefs.Flush());
    // The number is 16 * 1024 * 1024 written out, so changing the limit means changing this text
    // too.
    EXPECT_EQ(log.Count(LogLevel::Error, "more than the 16777216 it can read back"), 1) << log.Dump();
    EXPECT_EQ(TempDir::ReadFile(file), good);
    // The 200 bytes left over make room for the version, the keys and the punctuation, which
    // brings the whole file just under the limit.
    prefs.SetString("huge", std::string(Prefs::MAX_FILE_BYTES - 200, 'x'));
    EXPECT_TRUE(prefs.Flush());
    Prefs reloaded;
    EXPECT_EQ(reloaded.Load(file), Prefs::LoadResult::Loaded);
    EXPECT_EQ(reloaded.GetString("huge").size(), Prefs::MAX_FILE_BYTES - 200);
}

TEST(Prefs, DamagedValuesAreCopiedBesideTheStoreOnceEach) {
    TempDir dir;
    Prefs prefs;
    EXPECT_TRUE(prefs.KeepDamagedCopy("LEVEL_DATA", "x").empty()); // no file: nothing to write beside
    prefs.Load(dir / "prefs.json");
    // The slash in the key becomes an underscore in the file name; left as it is, it would point
    // into a subfolder.
    const fs::path first = prefs.KeepDamagedCopy("LEVEL/DATA", "{bad");
    EXPECT_EQ(first, dir / "prefs.json.LEVEL_DATA.damaged-1");
    // The same content again returns the existing copy, so loading a bad value repeatedly doesn't
    // pile up files. Different content takes the next number.
    EXPECT_EQ(prefs.KeepDamagedCopy("LEVEL/DATA", "{bad"), first);
    EXPECT_EQ(prefs.KeepDamagedCopy("LEVEL/DATA", "{worse"), dir / "prefs.json.LEVEL_DATA.damaged-2");
    EXPECT_EQ(TempDir::ReadFile(first), "{bad");
}

TEST(Prefs, EntriesOfOtherKindsAreSkippedWithAWarning) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    // 4294967296 is 2^32, too large for a 32-bit int; a plain narrowing would turn it into 0
    // instead of rejecting it.
    TempDir::WriteFile(file, R"({"version":1,"entries":{"int":-3,"text":"t","float":1.5,"big":4294967296,
                                 "object":{},"flag":true}})");
    LogCapture log;
    Prefs prefs;
    // One bad entry doesn't condemn the file: the result is Loaded, the good entries are kept and
    // the file stays where it is.
    EXPECT_EQ(prefs.Load(file), Prefs::LoadResult::Loaded);
    EXPECT_EQ(prefs.GetInt("int"), -3);
    EXPECT_EQ(prefs.GetString("text"), "t");
    for (const char* key : {"float", "big", "object", "flag"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(prefs.HasKey(key));
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("entries.") + key), 1) << log.Dump();
    }
    EXPECT_TRUE(fs::exists(file));
}

TEST(Prefs, LeftoverTemporaryFromAKilledSaveLeavesTheStoreIntact) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    {
        Prefs prefs;
        prefs.Load(file);
        prefs.SetInt("coins", 120);
        prefs.Flush();
    }
    // What a save cut off after writing half of its temporary leaves behind.
    const fs::path leftover = Suffixed(file, ".tmp-99999");
    // The braces are never closed and the coin count differs from the saved 120, so using the
    // leftover by mistake would show in the checks below.
    TempDir::WriteFile(leftover, R"({"version":1,"entries":{"coins":99)");

    LogCapture log;
    Prefs prefs;
    ASSERT_EQ(prefs.Load(file), Prefs::LoadResult::Loaded);
    EXPECT_EQ(prefs.GetInt("coins"), 120);
    // Load itself removes the leftover, and it does so without logging, as the empty log at the
    // end shows.
    EXPECT_FALSE(fs::exists(leftover));
    prefs.SetInt("coins", 130);
    ASSERT_TRUE(prefs.Flush());
    Prefs reloaded;
    ASSERT_EQ(reloaded.Load(file), Prefs::LoadResult::Loaded);
    EXPECT_EQ(reloaded.GetInt("coins"), 130);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// Each round forks a child that saves in a loop, kills it at a different moment and loads what is
// left. The file is kept between rounds, so later children start from what earlier kills left
// behind.
TEST(Prefs, KillingAProcessWhileItSavesNeverLeavesADamagedStore) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Lets the child report that its first save is complete. Without that signal the kill
        // could come before any store exists, and the load would rightly be Fresh.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Save as fast as possible with a store large enough that a write takes a while.
            ::close(ready[0]);
            Prefs prefs;
            prefs.Load(file);
            for (int i = 0; i < 400; ++i)
                prefs.SetString("filler" + std::to_string(i), std::string(1024, 'x'));
            // Bounded, so a failing parent never leaves the child running.
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            for (int n = 0; std::chrono::steady_clock::now() < stop; ++n) {
                // The two values change together and are saved together, so a file mixing two
                // saves would no longer have one as the negative of the other.
                prefs.SetInt("counter", n);
                prefs.SetInt("check", -n);
                // _exit skips destructors and the test framework's own shutdown, neither of which
                // should run in the forked copy. A normal exit also fails the parent's check that
                // the child died by a signal.
                if (!prefs.Flush()) ::_exit(2);
                if (n == 0) {
                    const char byte = 1;
                    if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own write end, so if the child dies early this read returns 0
        // instead of waiting for ever.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        // Waits 2 ms in the first round, 5 in the second and up to 35 in the last, so the kills
        // fall at different points of a save.
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + 3 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the kill ended the child; one that had stopped by itself would prove
        // nothing about interrupted saves.
        ASSERT_TRUE(WIFSIGNALED(status));

        LogCapture log;
        Prefs prefs;
        ASSERT_EQ(prefs.Load(file), Prefs::LoadResult::Loaded) << log.Dump();
        // Needed beside the next check: if both keys were missing, the fallbacks 1 and -1 would
        // satisfy that one on their own.
        EXPECT_GE(prefs.GetInt("counter", -1), 0);
        EXPECT_EQ(prefs.GetInt("check", 1), -prefs.GetInt("counter", -1));
        // The last filler entry being whole shows that the end of the large store was written too.
        EXPECT_EQ(prefs.GetString("filler399"), std::string(1024, 'x'));
        EXPECT_TRUE(log.Lines().empty()) << log.Dump();
    }
}

TEST(Prefs, FailedSaveIsLoggedKeptPendingAndNeverReportedAsSuccess) {
    TempDir dir;
    const fs::path folder = dir / "save";
    const fs::path file = folder / "prefs.json";
    Prefs prefs;
    ASSERT_EQ(prefs.Load(file), Prefs::LoadResult::Fresh);
    // A file where the save folder should be makes every save fail, even for a privileged user.
    TempDir::WriteFile(folder, "in the way");
    prefs.SetInt("coins", 5);

    LogCapture log;
    EXPECT_FALSE(prefs.Flush());
    // The second failure in a row must return false again but add no log line, as the count of 1
    // below requires; otherwise a game that saves often would flood the log.
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(prefs.GetInt("coins"), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1) << log.Dump();

    fs::remove(folder);
    fs::create_directory(folder);
    // No value is set again after the obstacle is gone, so this succeeds only in saving coins if
    // the failed attempts kept the change pending.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(log.Count(LogLevel::Info, "saved again"), 1) << log.Dump();
    Prefs reloaded;
    reloaded.Load(file);
    EXPECT_EQ(reloaded.GetInt("coins"), 5);
}

TEST(Prefs, StoreThatCannotBeReadIsNeverOverwritten) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    // A directory under the store's name can't be read as a file, whatever rights the user running
    // the test has.
    fs::create_directory(file);
    LogCapture log;
    Prefs prefs;
    EXPECT_EQ(prefs.Load(file), Prefs::LoadResult::Unavailable);
    EXPECT_EQ(log.Count(LogLevel::Error, file.string()), 1) << log.Dump();
    prefs.SetInt("coins", 5);
    // The store still works in memory after an Unavailable load; only saving is refused.
    EXPECT_EQ(prefs.GetInt("coins"), 5);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(fs::is_directory(file));
}

TEST(Prefs, MemoryStoreNeedsNoFile) {
    Prefs prefs;
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.IsDirty());
    // Without a file, Flush has nothing to write but still reports success and clears the dirty
    // mark, so callers need no special case.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_FALSE(prefs.IsFileBacked());
    EXPECT_EQ(prefs.GetInt("a"), 1);
}

TEST(Prefs, PendingChangesAreSavedWhenTheStoreIsDestroyed) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    {
        Prefs prefs;
        prefs.Load(file);
        // There is no Flush here: the destructor at the end of the block has to write the value.
        prefs.SetInt("coins", 7);
    }
    Prefs reloaded;
    reloaded.Load(file);
    EXPECT_EQ(reloaded.GetInt("coins"), 7);
}

TEST(Prefs, TextThatIsNotUtf8DoesNotFailTheSave) {
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    Prefs prefs;
    prefs.Load(file);
    // Ends in the first byte of a two-byte UTF-8 sequence, as a name cut in the middle of a letter
    // would. JSON text must be valid UTF-8, so it can't be written as it stands.
    prefs.SetString("PLAYER_NAME", "Bj\xc3");
    ASSERT_TRUE(prefs.Flush());
    Prefs reloaded;
    EXPECT_EQ(reloaded.Load(file), Prefs::LoadResult::Loaded);
    // The incomplete byte comes back as U+FFFD, the Unicode replacement character, whose UTF-8
    // form is these three bytes. The rest of the name is kept.
    EXPECT_EQ(reloaded.GetString("PLAYER_NAME"), "Bj\xef\xbf\xbd");
}
