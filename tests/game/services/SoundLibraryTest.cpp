/*
 * Checks how the library turns a name into a sound effect by reading its JSON file under the
 * sounds folder and loading the clips listed there. An unusable effect file gives no effect and
 * one error, while an unreadable clip leaves an effect that plays silently. Results are kept in
 * both cases, so asking again neither reloads nor reports again. Most tests build a small data
 * folder of their own; the last one loads everything the game ships.
 */
#include "game/services/SoundLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "tests/game/services/AudioRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::SoundEffect;
using game::SoundLibrary;
using testsupport::TempDir;

// The game's real data in the source tree, whose root is supplied by the build as a macro.
const std::filesystem::path SHIPPED = std::filesystem::path(RIVERSWEEP_SOURCE_DIR) / "data";
// Each name stands for three shipped effects; "tug" gives boat_tug_start, boat_tug_loop and
// boat_tug_stop.
const std::vector<std::string> SKINS = {"tug",   "canoe",          "speedboat",  "duck",   "raft",
                                        "barge", "paddle_steamer", "hovercraft", "bathtub"};

TEST(SoundLibrary, ReadsEveryFieldOfAnEffect) {
    TempDir data;
    std::filesystem::create_directories(data / "sounds/clips");
    // Uses a real clip, because the test also expects the log to stay empty and an unreadable one
    // would warn.
    std::filesystem::copy_file(SHIPPED / "sounds/clips/ui_click.ogg", data / "sounds/clips/a.ogg");
    TempDir::WriteFile(data / "sounds/full.json", R"({
        // comments explain values
        "version": 1, "clips": ["clips/a.ogg", "clips/a.ogg"], "volume": 0.5, "minDelay": 0.25,
        "concurrentLimit": "RestartOldest", "maxConcurrentSounds": 3, "sequentialResetTime": 2,
        "mode": "SequentialAutoReset", "mixerAttach": "UI", "looping": true, "pitch": -1.5})");
    testsupport::LogCapture log;
    SoundLibrary library(data.Path());
    const SoundEffect* effect = library.Find("full");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name, "full");
    // The same clip listed twice gives two entries, so the list follows the file and is not
    // reduced to distinct clips.
    EXPECT_EQ(effect->clips.size(), 2u);
    EXPECT_NE(effect->clips[0], nullptr);
    EXPECT_EQ(effect->volume, 0.5f);
    EXPECT_EQ(effect->minDelay, 0.25f);
    EXPECT_EQ(effect->concurrentLimit, SoundEffect::ConcurrentLimit::RestartOldest);
    EXPECT_EQ(effect->maxConcurrentSounds, 3);
    EXPECT_EQ(effect->sequentialResetTime, 2.0f);
    EXPECT_EQ(effect->mode, SoundEffect::Mode::SequentialAutoReset);
    EXPECT_EQ(effect->mixerAttach, "UI");
    EXPECT_TRUE(effect->looping);
    EXPECT_EQ(effect->pitch, -1.5f);
    // The same pointer comes back, so callers share one effect along with its play state, such as
    // its last index and last play time.
    EXPECT_EQ(library.Find("full"), effect);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST(SoundLibrary, ABrokenFileIsReportedOnceWithFileAndFieldAndPlaysNothing) {
    struct Case {
        const char* name;
        const char* content; // nullptr: no file
        // Text that the single error must contain: the file and, where the JSON can be read, the
        // field at fault.
        const char* says;
    };
    // Each file has one thing wrong. Modes and limits are given by name, so the number 2 is
    // refused as a concurrentLimit. A volume of 2 is out of range, and maxConcurrentSounds may be
    // 0 for no limit but not -1. Clip paths that are absolute or lead out of the sounds folder are
    // refused as well.
    const std::vector<Case> cases = {
        {"gone", nullptr, "sounds/gone.json"},
        {"text", "not json", "sounds/text.json"},
        {"loud", R"({"version": 1, "clips": ["clips/a.ogg"], "volume": 2})", "sounds/loud.json: volume:"},
        {"mode", R"({"version": 1, "clips": ["clips/a.ogg"], "mode": "Shuffle"})",
         "sounds/mode.json: mode: \"Shuffle\" is not one of Random, RandomNonLast, SequentialAutoReset"},
        {"limit", R"({"version": 1, "clips": ["clips/a.ogg"], "concurrentLimit": 2})",
         "sounds/limit.json: concurrentLimit:"},
        {"noclips", R"({"version": 1})", "sounds/noclips.json: clips:"},
        {"escape", R"({"version": 1, "clips": ["../../secret.ogg"]})", "sounds/escape.json: clips[0]:"},
        {"absolute", R"({"version": 1, "clips": ["/etc/passwd.wav"]})", "sounds/absolute.json: clips[0]:"},
        {"count", R"({"version": 1, "clips": ["clips/a.ogg"], "maxConcurrentSounds": -1})",
         "sounds/count.json: maxConcurrentSounds:"},
    };
    TempDir data;
    // No clip is written here, so the expected errors have to come from the effect files
    // themselves.
    std::filesystem::create_directories(data / "sounds");
    for (const Case& c : cases)
        if (c.content) TempDir::WriteFile(data / "sounds" / (std::string(c.name) + ".json"), c.content);
    SoundLibrary library(data.Path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_EQ(library.Find(c.name), nullptr);
        // The second request fails as well but adds no error, which shows that the library
        // remembers the failure. A sound requested often cannot flood the log.
        EXPECT_EQ(library.Find(c.name), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(c.says), 1) << log.Dump();
        EXPECT_EQ(log.Count("the sound plays nothing"), 1) << log.Dump();
    }
}

TEST(SoundLibrary, ANameThatIsNotAPlainFileNameFindsNothing) {
    TempDir data;
    SoundLibrary library(data.Path());
    // Path parts, capitals and spaces are all refused. The folder is empty, so the wording of the
    // error matters: it must reject the name and not report a missing file.
    for (const char* name : {"../data/sounds/ui_click", "UI_CLICK", "", "a/b", "ui click"}) {
        SCOPED_TRACE(name);
        testsupport::LogCapture log;
        EXPECT_EQ(library.Find(name), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not a sound effect name"), 1) << log.Dump();
    }
}

TEST(SoundLibrary, ACorruptClipWarnsOnceAndItsPlaysAreSilent) {
    audiotest::AudioRig rig(true);
    TempDir data;
    std::filesystem::create_directories(data / "sounds/clips");
    TempDir::WriteFile(data / "sounds/clips/bad.ogg", "OggS and then noise");
    TempDir::WriteFile(data / "sounds/bad.json",
                       R"({"version": 1, "clips": ["clips/bad.ogg"], "maxConcurrentSounds": 0})");
    testsupport::LogCapture log;
    SoundLibrary library(data.Path());
    SoundEffect* effect = library.Find("bad");
    ASSERT_NE(effect, nullptr);
    // The unreadable clip keeps its place as a null entry, so the effect still counts as having
    // clips and Play does not give the warning for an effect without any.
    ASSERT_EQ(effect->clips.size(), 1u);
    EXPECT_EQ(effect->clips[0], nullptr);
    for (int i = 0; i < 3; ++i) {
        effect->Play();
        rig.engine.RunFrames(1);
    }
    // The capture began before the effect was loaded, so this one warning covers the load and all
    // three plays.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << log.Dump();
    EXPECT_EQ(log.Count("clips/bad.ogg: not a readable Ogg Vorbis stream"), 1) << log.Dump();
    EXPECT_LE(rig.RenderPeak(0.1), 4);
}

TEST(SoundLibrary, EveryShippedEffectLoadsWithAllItsClips) {
    testsupport::LogCapture log;
    SoundLibrary library(SHIPPED);
    const std::vector<std::string> names = library.Names();
    // Without this check an empty or misplaced data folder would let the loop below pass without
    // testing anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const SoundEffect* effect = library.Find(name);
        ASSERT_NE(effect, nullptr);
        ASSERT_FALSE(effect->clips.empty());
        for (const auto& clip : effect->clips)
            EXPECT_NE(clip, nullptr);
    }
    // Goes from the skins to the files, so a skin whose sounds were never added is caught; the
    // loop above sees only effects that exist.
    for (const std::string& skin : SKINS) {
        SCOPED_TRACE(skin);
        const SoundEffect* loop = library.Find("boat_" + skin + "_loop");
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->looping);
        EXPECT_NE(library.Find("boat_" + skin + "_start"), nullptr);
        EXPECT_NE(library.Find("boat_" + skin + "_stop"), nullptr);
    }
    EXPECT_NE(library.Find("boat_crash"), nullptr);
    // Covers every load in this test, so a shipped effect that loads but logs anything at all also
    // fails.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

} // namespace
