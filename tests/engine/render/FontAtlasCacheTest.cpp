// The baked atlas kept in the save folder: read back equal to a fresh bake, and every cache that does not
// match (damaged, cut short, from another font or other settings) baked again with one warning and
// rewritten.
#include "engine/render/FontAtlasCache.h"

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using engine::Font;
using engine::FontAtlasCache;
using engine::FontBakeSettings;
using engine::LogLevel;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

const std::string FONT_PATH = std::string(RIVERSWEEP_SOURCE_DIR) + "/data/fonts/Quicksand-Bold.ttf";

// A quick bake for the tables of rejected caches; the round trip uses the game's own settings.
FontBakeSettings Small() {
    FontBakeSettings s;
    s.bakeSize = 24.0f;
    s.padding = 4;
    s.ranges = {{0x20, 0x7E}};
    s.atlasWidth = 256;
    return s;
}

std::shared_ptr<Font> LoadCached(const std::filesystem::path& cache, const FontBakeSettings& settings = {},
                                 const std::string& path = FONT_PATH) {
    return Font::Load(path, settings, engine::FileSource::Platform(), cache);
}

// Every glyph, metric, kerning pair and atlas byte the same: text drawn from either font is the same.
void ExpectSameFont(const Font& a, const Font& b) {
    EXPECT_EQ(a.Ascent(), b.Ascent());
    EXPECT_EQ(a.Descent(), b.Descent());
    EXPECT_EQ(a.LineGap(), b.LineGap());
    EXPECT_EQ(a.BakeSize(), b.BakeSize());
    EXPECT_EQ(a.MaxOutline(), b.MaxOutline());
    EXPECT_EQ(a.KerningPairs(), b.KerningPairs());
    // Runs far beyond the baked characters: FindGlyph must give a glyph even where HasGlyph is
    // false, and that fallback has to match too.
    for (char32_t c = 0; c < 0x2100; ++c) {
        // ASSERT ends the comparison at the first difference, which might otherwise be reported
        // for thousands of characters; it leaves this function only, not the calling test.
        ASSERT_EQ(a.HasGlyph(c), b.HasGlyph(c)) << static_cast<int>(c);
        const Font::Glyph* ga = a.FindGlyph(c);
        const Font::Glyph* gb = b.FindGlyph(c);
        ASSERT_NE(ga, nullptr);
        ASSERT_NE(gb, nullptr);
        EXPECT_EQ(ga->uvMin, gb->uvMin) << static_cast<int>(c);
        EXPECT_EQ(ga->uvMax, gb->uvMax) << static_cast<int>(c);
        EXPECT_EQ(ga->offset, gb->offset) << static_cast<int>(c);
        EXPECT_EQ(ga->size, gb->size) << static_cast<int>(c);
        EXPECT_EQ(ga->advance, gb->advance) << static_cast<int>(c);
    }
    // Covers 95 * 95 = 9025 ordered pairs, since kerning depends on which character comes first.
    for (char32_t l = 0x20; l <= 0x7E; ++l)
        for (char32_t r = 0x20; r <= 0x7E; ++r)
            ASSERT_EQ(a.Kerning(l, r), b.Kerning(l, r)) << static_cast<int>(l) << " " << static_cast<int>(r);
    ASSERT_NE(a.Atlas(), nullptr);
    ASSERT_NE(b.Atlas(), nullptr);
    EXPECT_EQ(a.Atlas()->Width(), b.Atlas()->Width());
    EXPECT_EQ(a.Atlas()->Height(), b.Atlas()->Height());
    // The comparison sits inside EXPECT_TRUE so that a failure prints the message and not the
    // pixel bytes.
    EXPECT_TRUE(a.Atlas()->Image().Data() == b.Atlas()->Image().Data()) << "the atlas pixels differ";
    EXPECT_EQ(a.Atlas()->GetFilter(), b.Atlas()->GetFilter());
}

// Counts whatever lies directly in the folder, so a temporary left behind shows up as well as the
// cache.
int FilesIn(const std::filesystem::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

class FontAtlasCacheTest : public ::testing::Test {
protected:
    // Baked once, without a cache, and shared as the reference, which spares each test a bake of
    // its own.
    static void SetUpTestSuite() {
        fresh = Font::Load(FONT_PATH, Small());
        ASSERT_NE(fresh, nullptr);
    }
    static void TearDownTestSuite() { fresh.reset(); }
    static std::shared_ptr<Font> fresh;
    TempDir dir;
    // Uses dir, so it has to stay below it. Each test gets a new fixture and with it a folder that
    // holds no cache yet.
    std::filesystem::path cache = dir / "font-atlas.bin";
};

std::shared_ptr<Font> FontAtlasCacheTest::fresh;

} // namespace

TEST_F(FontAtlasCacheTest, TheFirstStartBakesAndKeepsTheAtlasAndLaterStartsReadItBackEqual) {
    // Left by a start that was killed while writing the cache.
    TempDir::WriteFile(dir / "font-atlas.bin.tmp-999999", "half a cache");
    // Loaded with no cache path and before the log capture, so it is an independent bake and its
    // messages do not mix with the ones checked below.
    const std::shared_ptr<Font> freshDefault = Font::Load(FONT_PATH);
    ASSERT_NE(freshDefault, nullptr);
    LogCapture log;
    const std::shared_ptr<Font> baked = LoadCached(cache);
    ASSERT_NE(baked, nullptr);
    EXPECT_TRUE(log.Contains("atlas baked and kept in " + cache.string())) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "a missing cache is no fault: " << log.Dump();
    EXPECT_EQ(FilesIn(dir.Path()), 1) << "no temporary, old or new, is left beside the cache";
    const std::string written = TempDir::ReadFile(cache);

    log.Clear();
    const std::shared_ptr<Font> cached = LoadCached(cache);
    ASSERT_NE(cached, nullptr);
    EXPECT_TRUE(log.Contains("atlas read from " + cache.string())) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    EXPECT_EQ(TempDir::ReadFile(cache), written) << "a cache that was used is not written again";
    // Both fonts are held against the separate bake: the first shows that keeping a cache does not
    // alter the result, the second that nothing is lost on the way through the file.
    ExpectSameFont(*freshDefault, *baked);
    ExpectSameFont(*freshDefault, *cached);
    // A font read from the cache still goes by the path of its font file.
    EXPECT_EQ(cached->Name(), FONT_PATH);
}

TEST_F(FontAtlasCacheTest, ACacheThatDoesNotMatchIsBakedAgainWithOneWarningAndRewritten) {
    // What the new bake must not trust: the good cache's bytes, changed.
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        const char* reason;
    };
    // The reasons show what is told apart: bytes that are no font atlas at all, a wrong version,
    // and contents that are not whole. A changed version byte must be named as a version fault,
    // not as damage, and extra bytes at the end count as damage just like missing ones.
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }, "not a font atlas"},
        {"not an atlas", [](std::string) { return std::string("{\"prefs\": 1}\n"); }, "not a font atlas"},
        {"cut in half", [](std::string s) { return s.substr(0, s.size() / 2); }, "damaged or truncated"},
        {"last byte lost", [](std::string s) { return s.substr(0, s.size() - 1); }, "damaged or truncated"},
        {"only the header", [](std::string s) { return s.substr(0, 24); }, "truncated"},
        {"a pixel changed",
         [](std::string s) {
             // Flipping one bit is sure to change the byte. The place is counted from the end of
             // the data, so the cache must hold at least 4000 bytes.
             s[s.size() - 4000] = static_cast<char>(s[s.size() - 4000] ^ 0x10);
             return s;
         },
         "damaged or truncated"},
        {"a glyph metric changed",
         [](std::string s) {
             s[200] = static_cast<char>(s[200] ^ 0x01);
             return s;
         },
         "damaged or truncated"},
        {"another format version",
         [](std::string s) {
             s[8] = static_cast<char>(s[8] + 1);
             return s;
         },
         "field 'version'"},
        {"twice as long", [](std::string s) { return s + s; }, "damaged or truncated"},
    };
    ASSERT_NE(LoadCached(cache, Small()), nullptr);
    const std::string good = TempDir::ReadFile(cache);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir::WriteFile(cache, c.damage(good));
        LogCapture log;
        const std::shared_ptr<Font> font = LoadCached(cache, Small());
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        // Together with the total of one above, this count and the next say that the single
        // warning names both the cache and the reason.
        EXPECT_EQ(log.Count(LogLevel::Warning, "Font atlas cache " + cache.string()), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning, c.reason), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
        ExpectSameFont(*fresh, *font);
        // The rewritten cache equals the first byte for byte, so nothing that varies between
        // bakes, such as a time, may be stored in it.
        EXPECT_EQ(TempDir::ReadFile(cache), good) << "the cache is written again";
    }
}

TEST_F(FontAtlasCacheTest, ACacheFromOtherSettingsOrAnotherFontFileIsBakedAgain) {
    // Each variant of the settings differs from Small() in one value, so a value left out of the
    // comparison makes just its own row fail.
    FontBakeSettings otherPadding = Small();
    otherPadding.padding = 3;
    FontBakeSettings otherSize = Small();
    otherSize.bakeSize = 20.0f;
    FontBakeSettings otherGlyphs = Small();
    otherGlyphs.ranges = {{0x20, 0x5A}};
    FontBakeSettings otherWidth = Small();
    otherWidth.atlasWidth = 512;
    // The font file with one byte more: still a usable font, but not the one the cache was baked from.
    const std::filesystem::path changedFont = dir / "changed.ttf";
    TempDir::WriteFile(changedFont, TempDir::ReadFile(FONT_PATH) + std::string(1, '\0'));

    struct Case {
        const char* name;
        FontBakeSettings settings;
        std::string font;
    };
    const Case cases[] = {
        {"padding", otherPadding, FONT_PATH},         {"bake size", otherSize, FONT_PATH},
        {"glyph set", otherGlyphs, FONT_PATH},        {"atlas width", otherWidth, FONT_PATH},
        {"font file", Small(), changedFont.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Plants a cache made for the other settings or font. From the second row on it replaces
        // the one the previous row left for Small(), which does not match either, so it runs
        // before the log capture to keep its own warning out of the count.
        ASSERT_NE(LoadCached(cache, c.settings, c.font), nullptr);
        LogCapture log;
        const std::shared_ptr<Font> font = LoadCached(cache, Small());
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, "baked from another font file or other bake settings"), 1)
            << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.Dump();
        ExpectSameFont(*fresh, *font);
        // A third load proves the repair: it finds a cache made for Small() and reads it.
        log.Clear();
        ASSERT_NE(LoadCached(cache, Small()), nullptr);
        EXPECT_TRUE(log.Contains("atlas read from")) << "rewritten for these settings: " << log.Dump();
    }
}

TEST_F(FontAtlasCacheTest, AFolderThatCannotBeWrittenJustMeansNoCache) {
    // A folder that is not there stands for a read-only one on every machine, also under root.
    const std::filesystem::path nowhere = dir / "missing" / "font-atlas.bin";
    LogCapture log;
    // A cache that cannot be kept must not fail the load: the font is whole, and the log mentions
    // it without a warning.
    const std::shared_ptr<Font> font = LoadCached(nowhere, Small());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    EXPECT_TRUE(log.Contains("atlas baked, not kept")) << log.Dump();
    ExpectSameFont(*fresh, *font);

    if (::geteuid() == 0) return; // root writes into read-only folders
    const std::filesystem::path locked = dir / "locked";
    std::filesystem::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    log.Clear();
    ASSERT_NE(LoadCached(locked / "font-atlas.bin", Small()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    // Mode 0555 still lets the folder be listed, and the count would show a half-written temporary
    // too.
    EXPECT_EQ(FilesIn(locked), 0);
    ::chmod(locked.c_str(), 0755);
}

// The expected values are written out, not computed, so a change to the function shows up.
// Swapping the xor and the multiply, which gives FNV-1 instead, would already fail on 'a'.
TEST(FontAtlasCacheHash, IsFnv1a64) {
    const struct {
        const char* text;
        std::uint64_t hash;
    } cases[] = {
        {"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull}, {"foobar", 0x85944171f73967e8ull}};
    for (const auto& c : cases)
        EXPECT_EQ(FontAtlasCache::Hash(c.text), c.hash) << c.text;
}
