#include "tools/soundsynth/Synth.h"
#include "engine/audio/SoundClip.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path CLIPS = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data/sounds/clips";

soundsynth::Book ShippedBook() {
    std::ifstream in(CLIPS / "synth.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const std::optional<soundsynth::Book> book = soundsynth::ReadBook(text.str(), error);
    EXPECT_TRUE(book) << error;
    return book.value_or(soundsynth::Book{});
}

double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0.0;
    for (std::int16_t v : s)
        sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.size()))) / 32768.0;
}

double Db(double ratio) {
    return 20.0 * std::log10(std::max(ratio, 1e-9));
}

// The loudest 50 ms, as the synthesiser measures it for the clip's level.
double LoudestDb(const std::vector<std::int16_t>& s, int rate) {
    const auto window = static_cast<std::size_t>(0.05 * rate);
    double sum = 0.0;
    double loudest = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
        loudest = std::max(loudest, sum / static_cast<double>(std::min(window, i + 1)));
    }
    return Db(std::sqrt(loudest) / 32768.0);
}

int LargestStep(const std::vector<std::int16_t>& s) {
    int step = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

bool IsLoop(const soundsynth::Recipe& r) {
    return r.kind == "music" ||
           (r.kind == "engine" && r.params.value("shape", std::string("loop")) == "loop");
}

// The committed clips are exactly what their recipes render today: the hash of the samples before encoding
// matches the one the tool recorded, and the encoded file decodes to as many samples at about the same
// loudness.
TEST(SoundSynth, EveryCommittedClipMatchesItsRecipe) {
    const soundsynth::Book book = ShippedBook();
    ASSERT_FALSE(book.recipes.empty());
    testsupport::LogCapture log;
    for (const soundsynth::Recipe& recipe : book.recipes) {
        SCOPED_TRACE(recipe.name);
        const std::vector<std::int16_t> pcm = soundsynth::Render(recipe, book.sampleRate);
        EXPECT_EQ(soundsynth::HashPcm(pcm), recipe.pcmHash);
        const auto decoded = engine::SoundClip::Load(CLIPS / (recipe.name + ".ogg"));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->SampleRate(), book.sampleRate);
        EXPECT_EQ(decoded->Channels(), 1);
        EXPECT_EQ(decoded->Samples().size(), pcm.size());
        EXPECT_NEAR(Db(Rms(decoded->Samples())), Db(Rms(pcm)), 1.0);
        if (IsLoop(recipe)) {
            const std::vector<std::int16_t>& d = decoded->Samples();
            EXPECT_LE(std::abs(d.front() - d.back()), LargestStep(d))
                << "the encoded loop clicks at its seam";
        }
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// Soft and even: every clip's loudest 50 ms sits at its recipe's level (a little lower only where the peak
// would clip), the levels stay within a few dB of one another, one-shots start and end at rest, and a loop
// runs on from its end into its start with no larger a step than it takes anywhere inside.
TEST(SoundSynth, ClipsAreLevelledAndNeitherClickNorJumpOut) {
    const soundsynth::Book book = ShippedBook();
    for (const soundsynth::Recipe& recipe : book.recipes) {
        SCOPED_TRACE(recipe.name);
        const std::vector<std::int16_t> pcm = soundsynth::Render(recipe, book.sampleRate);
        ASSERT_GT(pcm.size(), 100u);
        const double loudest = LoudestDb(pcm, book.sampleRate);
        EXPECT_LE(loudest, recipe.level + 0.1);
        EXPECT_GE(loudest, recipe.level - 6.0);
        EXPECT_GE(recipe.level, -27.0);
        EXPECT_LE(recipe.level, -17.0);
        if (IsLoop(recipe)) {
            const int seam = std::abs(pcm.front() - pcm.back());
            EXPECT_LE(seam, LargestStep(pcm)) << "the loop clicks at its seam";
        } else {
            EXPECT_LE(std::abs(pcm.front()), 100);
            EXPECT_LE(std::abs(pcm.back()), 100);
        }
    }
}

TEST(SoundSynth, RenderingIsRepeatableAndABadRecipeNamesItself) {
    const soundsynth::Book book = ShippedBook();
    ASSERT_FALSE(book.recipes.empty());
    EXPECT_EQ(soundsynth::Render(book.recipes[0], book.sampleRate),
              soundsynth::Render(book.recipes[0], book.sampleRate));
    soundsynth::Recipe bad;
    bad.name = "oops";
    bad.kind = "trumpet";
    EXPECT_THROW(
        {
            try {
                soundsynth::Render(bad, book.sampleRate);
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "oops: kind \"trumpet\" is not blip, noise, engine or music");
                throw;
            }
        },
        std::runtime_error);
}

} // namespace
