/*
 * Writes small sound files into a temporary directory, loads them through SoundClip::Load and
 * checks the decoded samples, the null result and the log. The WAV inputs are byte vectors from
 * audiotest::WavBytes, which Text turns into strings for TempDir::WriteFile, while the last test
 * loads an Ogg clip from the source tree. Each LogCapture is made before the loads it judges, so
 * its counts belong to those loads.
 */
#include "engine/audio/SoundClip.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::SoundClip;

std::string Text(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(SoundClip, ReadsSixteenAndEightBitWav) {
    testsupport::TempDir dir;
    testsupport::TempDir::WriteFile(dir / "a.wav",
                                    Text(audiotest::WavBytes(1, 22050, 16, {0, 1000, -1000, 32767})));
    testsupport::TempDir::WriteFile(dir / "b.wav",
                                    Text(audiotest::WavBytes(2, 44100, 8, {128, 255, 0, 128})));
    testsupport::LogCapture log;

    const auto a = SoundClip::Load(dir / "a.wav");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Channels(), 1);
    EXPECT_EQ(a->SampleRate(), 22050);
    EXPECT_EQ(a->Samples(), (std::vector<std::int16_t>{0, 1000, -1000, 32767}));

    const auto b = SoundClip::Load(dir / "b.wav");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Channels(), 2);
    EXPECT_EQ(b->FrameCount(), 2u);
    // Eight-bit WAV samples are unsigned with silence at 128, so a stored v becomes (v - 128) *
    // 256: 255 gives 32512 and 0 gives -32768. Four values over two channels make the two frames.
    EXPECT_EQ(b->Samples(), (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.Dump();
}

TEST(SoundClip, ABrokenFileGivesOneWarningNamingItAndNoClip) {
    const std::vector<unsigned char> good = audiotest::WavBytes(1, 22050, 16, {1, 2, 3, 4});
    // Twenty bytes are enough to be recognised as RIFF WAVE but end before the format chunk's
    // content.
    std::vector<unsigned char> truncatedHeader(good.begin(), good.begin() + 20);
    // The final 3 is the WAV format tag for floating point, so the tag gets this file refused, not
    // its 16-bit width.
    std::vector<unsigned char> float32 = audiotest::WavBytes(1, 22050, 16, {1, 2}, 3);
    struct Case {
        const char* file;
        std::string content;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"empty.wav", "", "not a RIFF WAVE file"},
        {"text.wav", "hello, not a sound at all", "not a RIFF WAVE file"},
        {"torn.wav", Text(truncatedHeader), "no format chunk"},
        {"float.wav", Text(float32), "is not 8- or 16-bit PCM"},
        {"rate.wav", Text(audiotest::WavBytes(1, 3, 16, {1, 2})), "is not a game sound"},
        {"garbage.ogg", "OggS but then nothing that decodes", "not a readable Ogg Vorbis stream"},
        {"sound.mp3", "ID3", "not an .ogg or .wav file"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::TempDir::WriteFile(dir / c.file, c.content);
        testsupport::LogCapture log;
        EXPECT_EQ(SoundClip::Load(dir / c.file), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.file), 1) << log.Dump();
        EXPECT_EQ(log.Count(c.says), 1) << log.Dump();
    }
    testsupport::LogCapture log;
    EXPECT_EQ(SoundClip::Load(dir / "missing.ogg"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "missing.ogg: the file cannot be read"), 1) << log.Dump();
}

TEST(SoundClip, DecodesAShippedOggClip) {
    const auto clip = SoundClip::Load(std::string(RIVERSWEEP_SOURCE_DIR) + "/data/sounds/clips/ui_click.ogg");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_NEAR(clip->Duration(), 0.09, 0.001);
    // Vorbis is lossy, so exact samples are not compared; a peak above 3000 shows that the decoder
    // gave sound and not silence.
    EXPECT_GT(audiotest::Peak(clip->Samples()), 3000);
}

} // namespace
