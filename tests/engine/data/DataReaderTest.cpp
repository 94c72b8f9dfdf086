/*
 * Reads JSON data files and checks the log line for everything that is refused. A reader is built
 * with the name to show in messages; ReadFile or Parse then gives a document or an empty optional,
 * and getters such as Number copy one member into a variable that already holds its default. A bad
 * member makes the getter return false, leave that variable alone and log the path, what was
 * expected, what was found and what is kept. The reader counts its errors and warnings, while a
 * LogCapture has to exist before the calls whose lines it should hold.
 */
#include "engine/data/DataReader.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

using engine::DataReader;
using engine::LogLevel;
using testsupport::LogCapture;
using testsupport::TempDir;
using Need = DataReader::Need;
using Range = DataReader::Range;

TEST(DataReader, ReadsAFileWithCommentsAndNamesWhyAFileCannotBeRead) {
    TempDir dir;
    // The file starts with a // line, which strict JSON forbids, so reading it shows that comments
    // are accepted.
    TempDir::WriteFile(dir / "good.json", "// why the value is what it is\n{\"version\": 1}");
    LogCapture log;
    // Messages carry this name and not the path that is opened, which keeps the expected texts the
    // same wherever the temporary folder lies.
    DataReader good("tuning/good.json");
    const auto document = good.ReadFile(dir / "good.json");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ((*document)["version"], 1);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();

    TempDir::WriteFile(dir / "broken.json", "{\"version\": 1,");
    // One byte over the limit: the error below quotes 8388609, so 8388608 bytes (8 MiB) is the
    // largest size accepted.
    TempDir::WriteFile(dir / "huge.json", std::string(DataReader::MAX_FILE_BYTES + 1, ' '));
    struct Case {
        const char* file;
        const char* error;
    };
    for (const Case c : {Case{"absent.json", "tuning/absent.json: file not found"},
                         Case{"broken.json", "tuning/broken.json: not valid JSON ("},
                         Case{"huge.json", "tuning/huge.json: 8388609 bytes is too large for a data file"}}) {
        SCOPED_TRACE(c.file);
        log.Clear();
        DataReader reader(std::string("tuning/") + c.file);
        EXPECT_FALSE(reader.ReadFile(dir / c.file).has_value());
        ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
        // The expected text for broken.json stops at the bracket because the JSON parser's own
        // wording follows it, so this matches part of a line, not the whole.
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1) << log.Dump();
        EXPECT_EQ(reader.Errors(), 1);
    }
}

TEST(DataReader, AnAbsentMemberKeepsTheDefaultAndABadOneIsLoggedOnceAndKeepsItToo) {
    struct Case {
        const char* json; // the member "m" of an object, or {} for none
        bool read;
        const char* error; // empty: no log line
    };
    // Returns what Number returned and whether the variable ended up right. With 4 the call
    // succeeds and the value must be 4; with {} it also succeeds but has nothing to copy, so 2.5
    // must remain; with 11 it fails and 2.5 must remain too.
    const auto number = [](DataReader& r, const DataReader::Json& j) {
        float value = 2.5f;
        const bool ok = r.Number(j, "kinds[1]", "m", value, Range::Closed(0.0, 10.0));
        return std::make_pair(ok, ok && j.contains("m") ? value == j["m"].get<float>() : value == 2.5f);
    };
    const Case cases[] = {
        {R"({})", true, ""},
        {R"({"m": 4})", true, ""},
        {R"({"m": 11})", false, "f.json: kinds[1].m: expected a number in [0, 10], got 11; keeping 2.5"},
        {R"({"m": "4"})", false, "f.json: kinds[1].m: expected a number in [0, 10], got \"4\"; keeping 2.5"},
        {R"({"m": null})", false, "f.json: kinds[1].m: expected a number in [0, 10], got null; keeping 2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        DataReader reader("f.json");
        const auto [ok, kept] = number(reader, DataReader::Json::parse(c.json));
        EXPECT_EQ(ok, c.read);
        EXPECT_TRUE(kept);
        if (*c.error == '\0') {
            EXPECT_TRUE(log.Lines().empty()) << log.Dump();
        } else {
            ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
            EXPECT_EQ(log.Lines()[0].text, c.error);
        }
    }
}

TEST(DataReader, EachGetterSaysWhatItExpected) {
    // One document with a flaw for each getter. 1e300 is a valid double but far above the largest
    // float, about 3.4e38, so Number refuses it even with Range::Any. 9999999999 is whole but
    // above 2147483647, the largest 32-bit int. The 0 in "open" lies on the excluded edge of both
    // ranges it is tried against.
    const DataReader::Json j = DataReader::Json::parse(R"({"n": 1e300, "i": 4.5, "big": 9999999999, "b": 1,
        "s": "", "v2": [1], "v3": [1, "a", 3], "scale": [1, 0, 1], "pts": [[0, 0], [1, 2, 3]], "list": {},
        "open": 0})");
    struct Case {
        const char* name;
        std::function<bool(DataReader&)> read;
        const char* error;
    };
    // These starting values are the ones the messages quote after "keeping". The cases capture
    // them by reference and share them, so a getter that stored a refused value would also spoil
    // the text expected from a later case.
    float f = 1.0f;
    int i = 3;
    bool b = true;
    std::string s = "kept";
    glm::vec2 v2(0.0f);
    glm::vec3 v3(0.0f);
    // In "pts" the first point is good and the second has three numbers. The list must still be
    // empty afterwards: a bad point refuses the whole array, and the points before it are not
    // kept.
    std::vector<glm::vec2> points;
    const Case cases[] = {
        {"float range", [&](DataReader& r) { return r.Number(j, "", "n", f, Range::Any()); },
         "f.json: n: expected a number, got 1e+300; keeping 1"},
        {"open range", [&](DataReader& r) { return r.Number(j, "", "open", f, Range::Open(0.0, 180.0)); },
         "f.json: open: expected a number in (0, 180), got 0; keeping 1"},
        {"above", [&](DataReader& r) { return r.Number(j, "", "open", f, Range::Above(0.0)); },
         "f.json: open: expected a number above 0, got 0; keeping 1"},
        {"whole", [&](DataReader& r) { return r.Int(j, "", "i", i, 3, 64); },
         "f.json: i: expected a whole number in [3, 64], got 4.5; keeping 3"},
        {"32-bit", [&](DataReader& r) { return r.Int(j, "", "big", i); },
         "f.json: big: expected a 32-bit whole number, got 9999999999; keeping 3"},
        {"bool", [&](DataReader& r) { return r.Bool(j, "", "b", b); },
         "f.json: b: expected true or false, got 1; keeping true"},
        {"text", [&](DataReader& r) { return r.String(j, "", "s", s); },
         "f.json: s: expected a non-empty text, got \"\"; keeping \"kept\""},
        {"vec2", [&](DataReader& r) { return r.Vec2(j, "", "v2", v2); },
         "f.json: v2: expected [x, y] of numbers within +-1000000, got [1]; keeping [0, 0]"},
        {"vec3", [&](DataReader& r) { return r.Vec3(j, "", "v3", v3); },
         "f.json: v3: expected [x, y, z] of numbers within +-1000000, got [1,\"a\",3]; keeping [0, 0, 0]"},
        {"required", [&](DataReader& r) { return r.Vec3(j, "", "absent", v3, Need::Required); },
         "f.json: absent: missing; keeping [0, 0, 0]"},
        {"scale", [&](DataReader& r) { return r.Scale(j, "", "scale", v3); },
         "f.json: scale: a scale of 0 flattens the shape away; keeping [0, 0, 0]"},
        {"points", [&](DataReader& r) { return r.Points(j, "", "pts", points, 2); },
         "f.json: pts[1]: expected [x, y] of numbers within +-1000000, got [1,2,3]; keeping 0 points"},
        {"array", [&](DataReader& r) { return r.Array(j, "", "list") != nullptr; },
         "f.json: list: expected an array, got object"},
        {"object", [&](DataReader& r) { return r.IsObject(j["b"], "b"); },
         "f.json: b: expected an object, got number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // A new reader and capture for each case keep the one-line check free of what earlier
        // cases logged.
        DataReader reader("f.json");
        EXPECT_FALSE(c.read(reader));
        ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Lines()[0].text, c.error);
    }
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(points.empty());
}

TEST(DataReader, AnOutcomeEndsEveryErrorWhileItLives) {
    const DataReader::Json j = DataReader::Json::parse(R"({"delay": -1})");
    LogCapture log;
    DataReader reader("levels/a.json");
    {
        // While this object lives, its text ends each error in place of "keeping ..."; its
        // destructor takes it away again. It therefore needs a name and a block of its own: an
        // unnamed temporary would be gone before the next statement.
        const DataReader::Outcome skipped(reader, "the obstacle is skipped");
        float delay = 0.0f;
        EXPECT_FALSE(reader.Number(j, "obstacles[2]", "delay", delay, Range::AtLeast(0.0)));
        reader.Error("obstacles[2].type", "unknown");
        // Warnings do not get the ending, since an ignored member does not cause the obstacle to
        // be skipped.
        reader.Warning("obstacles[2].colour", "unknown member, ignored");
    }
    // Logged after the block has closed, so this error must come out without the ending.
    reader.Error("river", "missing");
    const std::vector<std::string> expected = {
        "levels/a.json: obstacles[2].delay: expected a number of at least 0, got -1; the obstacle is skipped",
        "levels/a.json: obstacles[2].type: unknown; the obstacle is skipped",
        "levels/a.json: obstacles[2].colour: unknown member, ignored", "levels/a.json: river: missing"};
    ASSERT_EQ(log.Lines().size(), expected.size()) << log.Dump();
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(log.Lines()[i].text, expected[i]);
    // Three errors: the one Number raised for -1 and the two passed to Error directly. The warning
    // is counted apart.
    EXPECT_EQ(reader.Errors(), 3);
    EXPECT_EQ(reader.Warnings(), 1);
}

TEST(DataReader, VersionsAreCheckedExactlyOrReadForWhatTheGameKnows) {
    struct Case {
        const char* json;
        bool exact;       // ExactVersion(root, 1)
        bool readKnown;   // Version(root, 1, ReadKnown)
        bool refuse;      // Version(root, 1, Refuse)
        // Only the start of the line, because what follows "newer than 1" depends on the policy
        // passed to Version.
        const char* text; // the line Version logs, empty: none
    };
    const Case cases[] = {
        {R"({"version": 1})", true, true, true, ""},
        {R"({})", false, true, true, "f.json: version: missing; read as version 1"},
        {R"({"version": "1"})", false, true, true,
         "f.json: version: expected a whole number from 1, got \"1\"; read as version 1"},
        {R"({"version": 2})", false, true, false, "f.json: version: 2 is newer than 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto root = DataReader::Json::parse(c.json);
        DataReader reader("f.json");
        // Called before the capture is created, so that its own error is not among the lines
        // counted for Version.
        EXPECT_EQ(reader.ExactVersion(root, 1), c.exact);
        LogCapture log;
        EXPECT_TRUE(reader.Version(root, 1, DataReader::Newer::ReadKnown));
        // The two policies differ only for version 2, which ReadKnown accepts and Refuse does not.
        // A missing or unreadable version counts as 1 under both.
        EXPECT_EQ(reader.Version(root, 1, DataReader::Newer::Refuse), c.refuse);
        if (*c.text == '\0') {
            EXPECT_TRUE(log.Lines().empty()) << log.Dump();
        } else {
            // One line from each of the two Version calls.
            ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
            // rfind with position 0 can match only at the very start, so this is a "begins with"
            // test.
            EXPECT_EQ(log.Lines()[0].text.rfind(c.text, 0), 0u) << log.Dump();
        }
    }
    LogCapture log;
    DataReader reader("f.json");
    reader.ExactVersion(DataReader::Json::parse(R"({"version": 2})"), 1);
    reader.Version(DataReader::Json::parse(R"({"version": 2})"), 1, DataReader::Newer::ReadKnown);
    // The same file is an error for ExactVersion but only a warning for Version with ReadKnown,
    // which goes on to use it.
    EXPECT_EQ(log.Count(LogLevel::Error, "f.json: version: expected 1, got 2"), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning, "f.json: version: 2 is newer than 1; reading the fields it knows"),
              1);
}

TEST(DataReader, UnknownMembersWarnAndMemberProblemsMayOnlyWarn) {
    LogCapture log;
    // The second argument sets the level at which member problems are logged. The failed Int below
    // still returns false, but adds a warning and no error.
    DataReader reader("remote.json", LogLevel::Warning);
    const auto j = DataReader::Json::parse(R"({"known": "x", "colour": 1})");
    // The list holds the member names that are allowed; the path given is put in front of any
    // other name found, here giving "slots.Ground.colour".
    reader.WarnUnknown(j, "slots.Ground", {"known"});
    int value = 2;
    EXPECT_FALSE(reader.Int(j, "", "known", value));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, "remote.json: slots.Ground.colour: unknown member, ignored"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "remote.json: known: expected a 32-bit whole number"), 1);
    EXPECT_EQ(reader.Warnings(), 2);
}

// Hostile texts: each is refused with one error naming the file, never an exception, a wait or a stack
// overflow, and no error line grows with the input.
TEST(DataReader, HostileTextsAreRefusedWithOneBoundedError) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The nested cases are also broken JSON: the arrays are never closed, and the objects go wrong
    // at the third brace, where a key should stand. The message expected is still the one about
    // depth, so the depth has to be checked before a syntax error is reported.
    const Case cases[] = {
        {"number too large for a double", R"({"speed": 1e400})", "not valid JSON ("},
        {"NaN", R"({"speed": NaN})", "not valid JSON ("},
        {"infinity", R"({"speed": -Infinity})", "not valid JSON ("},
        {"deep arrays", std::string(100000, '['), "nested deeper than 128 levels; refused"},
        {"deep objects", R"({"a":)" + std::string(200, '{'), "nested deeper than 128 levels; refused"},
        {"empty", "", "not valid JSON ("},
        {"truncated", R"({"speed": 1, "nam)", "not valid JSON ("},
        {"long bad token", "{\"a\": tru" + std::string(100000, 'e') + "}", "not valid JSON ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        DataReader reader("tuning/boat.json");
        EXPECT_FALSE(reader.Parse(c.text).has_value());
        ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("tuning/boat.json: ") + c.error), 1) << log.Dump();
        // The long bad token is over 100000 characters, so a message quoting it in full would
        // break this bound.
        EXPECT_LT(log.Lines()[0].text.size(), 400u);
    }
    // Deep nesting inside strings and comments is only text.
    LogCapture log;
    DataReader reader("f.json");
    // The 1000 brackets in the string are far beyond the 128 levels allowed, so whatever counts
    // the depth must skip strings and comments.
    EXPECT_TRUE(reader.Parse("// [[[[\n{\"a\": \"" + std::string(1000, '[') + "\"}").has_value());
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST(DataReader, AValueShownInAnErrorIsCutShort) {
    // Both deep and long: arrays nested 50 levels, with 20000 numbers then added to the outermost.
    // Shortening must cope with either.
    DataReader::Json huge = DataReader::Json::parse(std::string(50, '[') + std::string(50, ']'));
    for (int i = 0; i < 20000; ++i)
        huge.push_back(i);
    LogCapture log;
    DataReader reader("f.json");
    float value = 1.0f;
    // The inner braces form a key and value pair, so this builds the object {"m": huge}.
    EXPECT_FALSE(reader.Number(DataReader::Json{{"m", huge}}, "", "m", value, Range::Any()));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_LT(log.Lines()[0].text.size(), 300u);
    EXPECT_NE(log.Lines()[0].text.find("..."), std::string::npos) << log.Dump();
    // A short value is shown whole, without the dots.
    EXPECT_EQ(DataReader::Brief(DataReader::Json::parse(R"({"a":[1,2]})")), R"({"a":[1,2]})");
}

TEST(DataReader, SpecialFilesAndOversizedFilesAreRefusedWithoutWaiting) {
    TempDir dir;
    const std::filesystem::path fifo = dir / "fifo.json";
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // here does. The test can finish only if the file's type is looked at before it is opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder.json");
    // 2000 spaces and "{}" make the 2002 bytes named in the error. The text is valid JSON, so only
    // its size can be the reason for refusing it.
    TempDir::WriteFile(dir / "big.json", std::string(2000, ' ') + "{}");
    struct Case {
        std::filesystem::path path;
        const char* error;
    };
    for (const Case& c :
         {Case{fifo, "not a regular file; refused"}, Case{"/dev/zero", "not a regular file; refused"},
          Case{dir / "folder.json", "is a folder, not a file"},
          Case{dir / "big.json", "2002 bytes is too large for a data file"}}) {
        SCOPED_TRACE(c.path.string());
        LogCapture log;
        DataReader reader("config.json");
        // The second argument replaces the usual size limit, so a small file is enough to exceed
        // it.
        EXPECT_FALSE(reader.ReadFile(c.path, 1000).has_value());
        ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error, std::string("config.json: ") + c.error), 1) << log.Dump();
    }
}
