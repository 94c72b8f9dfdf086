/*
 * Checks how sound effects choose clips, hold back plays and share a pool of audio sources, and
 * how the sound and music switches reach the volumes. Each rig has its own engine and clock, and
 * clips end and delay windows pass as a test advances that clock. Play returns the source it used,
 * or null when the play is skipped, and the tests then look into the manager's pool and its map
 * from sources to effects. The later tests add a tagged camera and the Audio component, which need
 * frames to run before the manager has its music source and the stored switches.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/services/Audio.h"
#include "tests/game/services/AudioRig.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using audiotest::AudioRig;
using engine::AudioSource;
using game::AudioManager;
using game::PersistentData;
using game::SoundEffect;
using Limit = SoundEffect::ConcurrentLimit;

TEST(SoundEffect, SequentialModeStepsThroughTheClipsAndStartsAgainAfterAPause) {
    AudioRig rig;
    auto effect = AudioRig::Effect(3, 0.1);
    effect->mode = SoundEffect::Mode::SequentialAutoReset;
    effect->sequentialResetTime = 1.0f;
    // Zero means no limit, so a play cannot be refused here because earlier ones are still
    // sounding.
    effect->maxConcurrentSounds = 0;
    // Each pair is the wait before a play and the clip expected from it. The fourth play stays on
    // clip 2, since the sequence does not wrap at its end. Only the wait of 1.6, longer than the
    // reset time of 1.0, brings it back to clip 0.
    const std::vector<std::pair<double, int>> plays = {{0.0, 0}, {0.3, 1}, {0.3, 2}, {0.3, 2}, {1.6, 0}};
    for (const auto& [wait, clip] : plays) {
        rig.Advance(wait);
        SCOPED_TRACE(rig.engine.GetClock().Time());
        AudioSource* source = effect->Play();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(effect->lastIndex, clip);
        EXPECT_EQ(source->clip, effect->clips[static_cast<std::size_t>(clip)]);
    }
}

TEST(SoundEffect, RandomNonLastNeverRepeatsAndWithOneClipAlwaysPlaysIt) {
    AudioRig rig;
    // With one clip there is no other to choose, so avoiding the last one must give way and clip 0
    // plays each time.
    auto single = AudioRig::Effect(1, 0.01);
    single->mode = SoundEffect::Mode::RandomNonLast;
    auto several = AudioRig::Effect(3, 0.01);
    several->mode = SoundEffect::Mode::RandomNonLast;
    for (auto* effect : {single.get(), several.get()})
        effect->maxConcurrentSounds = 0;
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(single->Play(), nullptr);
        EXPECT_EQ(single->lastIndex, 0);
        const int before = several->lastIndex;
        ASSERT_NE(several->Play(), nullptr);
        EXPECT_NE(several->lastIndex, before);
        seen.insert(several->lastIndex);
    }
    // Alternating between two clips would also avoid repeats, so this asks that all three turn up
    // within the 40 plays.
    EXPECT_EQ(seen.size(), 3u);
}

TEST(SoundEffect, APlayWithinTheMinimumDelayIsSkipped) {
    AudioRig rig;
    auto effect = AudioRig::Effect(2, 1.0);
    effect->minDelay = 0.1f;
    effect->maxConcurrentSounds = 0;
    rig.Advance(0.5);
    ASSERT_NE(effect->Play(1), nullptr);
    rig.Advance(0.05);
    EXPECT_EQ(effect->Play(0), nullptr);
    // A skipped play leaves the index alone: clip 0 was asked for, but clip 1 is still the last
    // one played.
    EXPECT_EQ(effect->lastIndex, 1);
    rig.Advance(0.05);
    // Now 0.1 has passed since clip 1 played, and a gap equal to the minimum delay is enough. The
    // skipped play halfway did not restart the window, or this one would be refused too.
    EXPECT_NE(effect->Play(0), nullptr);
    EXPECT_EQ(effect->lastIndex, 0);
}

TEST(SoundEffect, ConcurrencyLimitsDecideWhatAFurtherPlayDoes) {
    struct Case {
        const char* name;
        Limit limit;
        int max;
        int plays;    // overlapping plays of the same effect
        int started;  // how many of them returned a source
        int poolSize; // sources in the pool afterwards
    };
    // A limit of 0 switches limiting off in every mode. With RestartOldest each play still returns
    // a source, so started counts all plays while the pool stays at the limit: four plays with a
    // limit of two use two sources.
    const std::vector<Case> cases = {
        {"none ignores the limit", Limit::None, 1, 3, 3, 3},
        {"dont-play skips the third of two", Limit::DontPlay, 2, 3, 2, 2},
        {"restart-oldest reuses the one source", Limit::RestartOldest, 1, 3, 3, 1},
        {"restart-oldest with two keeps two", Limit::RestartOldest, 2, 4, 4, 2},
        {"no limit: dont-play", Limit::DontPlay, 0, 4, 4, 4},
        {"no limit: restart-oldest", Limit::RestartOldest, 0, 4, 4, 4},
        {"no limit: none", Limit::None, 0, 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRig rig;
        // The clip lasts 1.0 and the plays are 0.1 apart, so even the fourth, at 0.3, overlaps the
        // first.
        auto effect = AudioRig::Effect(1, 1.0);
        effect->concurrentLimit = c.limit;
        effect->maxConcurrentSounds = c.max;
        int started = 0;
        for (int i = 0; i < c.plays; ++i) {
            if (effect->Play()) ++started;
            rig.Advance(0.1);
        }
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(static_cast<int>(rig.Manager().audioSources.size()), c.poolSize);
    }
}

TEST(SoundEffect, ASkippedDontPlayStillRestartsTheDelayWindow) {
    AudioRig rig;
    auto effect = AudioRig::Effect(1, 1.0);
    effect->concurrentLimit = Limit::DontPlay;
    effect->maxConcurrentSounds = 2;
    effect->minDelay = 0.1f;
    rig.Advance(0.2);
    ASSERT_NE(effect->Play(), nullptr);
    rig.Advance(0.15);
    ASSERT_NE(effect->Play(), nullptr);
    rig.Advance(0.15);
    const float skippedAt = rig.engine.GetClock().Time();
    // The plays at 0.2 and 0.35 are both still sounding, so the limit refuses this one at 0.5. The
    // delay window is not the cause, as 0.15 has passed.
    EXPECT_EQ(effect->Play(), nullptr);
    EXPECT_FLOAT_EQ(effect->lastPlayTime, skippedAt);
    // Frees both places under the limit, so only the delay window can refuse the next play.
    // Counted from the play at 0.35 that window would have ended at 0.45; counted from the skipped
    // one it lasts until 0.6.
    effect->StopAll();
    rig.Advance(0.05);
    EXPECT_EQ(effect->Play(), nullptr) << "the skipped play's window still holds";
    rig.Advance(0.05);
    EXPECT_NE(effect->Play(), nullptr);
}

TEST(SoundEffect, RestartOldestTakesOverTheLongestPlayingSourceWithTheNewClip) {
    AudioRig rig;
    auto effect = AudioRig::Effect(2, 1.0);
    effect->concurrentLimit = Limit::RestartOldest;
    effect->maxConcurrentSounds = 2;
    AudioSource* first = effect->Play(0);
    rig.Advance(0.3);
    AudioSource* second = effect->Play(0);
    rig.Advance(0.2);
    ASSERT_NE(first, second);
    // At 0.5 both sources are busy. The first has played since 0 and the second since 0.3, so the
    // first is taken over and the second becomes the oldest.
    AudioSource* third = effect->Play(1);
    EXPECT_EQ(third, first);
    EXPECT_EQ(third->clip, effect->clips[1]);
    // Position zero shows that the source was started afresh and did not carry on from 0.5 with
    // another clip.
    EXPECT_FLOAT_EQ(third->Time(), 0.0f);
    EXPECT_TRUE(third->IsPlaying());
    EXPECT_EQ(rig.Manager().GetOldestSource(*effect), second);
}

TEST(SoundEffect, FinishedSourcesAreReusedInPoolOrderWhateverTheyPlayedBefore) {
    AudioRig rig;
    auto a = AudioRig::Effect(1, 0.2);
    auto b = AudioRig::Effect(1, 0.2);
    a->maxConcurrentSounds = 0;
    b->maxConcurrentSounds = 0;
    AudioSource* first = a->Play();
    AudioSource* second = b->Play();
    rig.Advance(0.3);
    // Both clips of 0.2 are over after 0.3, so the search for a free source starts at the front of
    // the pool and hands b the source that a had used.
    EXPECT_EQ(b->Play(), first);
    EXPECT_EQ(a->Play(), second);
    EXPECT_EQ(rig.Manager().audioSources.size(), 2u);
    // Reuse replaces the effect recorded for a source. A growing map would keep stale entries that
    // count towards the wrong effect's limit.
    EXPECT_EQ(rig.Manager().sourceEffectMap.size(), 2u);
}

TEST(SoundEffect, NoClipsWarnsAndPlaysNothing) {
    AudioRig rig;
    auto effect = AudioRig::Effect(0);
    testsupport::LogCapture log;
    EXPECT_EQ(effect->Play(), nullptr);
    effect->Play3D({1.0f, 2.0f, 3.0f}, 1.0f);
    // Two warnings, one from Play and one from Play3D, so both paths check for clips.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Trying to play sound effect test_effect, but no clips are assigned"),
              2)
        << log.Dump();
}

TEST(SoundEffect, PositionalPlaysGetTheirOwnPositionedSources) {
    AudioRig rig;
    auto effect = AudioRig::Effect(1, 1.0);
    effect->maxConcurrentSounds = 0;
    effect->Play3D({4.0f, 0.0f, 9.0f}, 1.5f);
    effect->Play3D({-2.0f, 1.0f, 0.0f}, 0.5f);
    ASSERT_EQ(rig.Manager().audioSources3D.size(), 2u);
    AudioSource* far = rig.Manager().audioSources3D[0].source;
    EXPECT_EQ(far->spatialBlend, 1.0f);
    EXPECT_EQ(far->pitch, 1.5f);
    EXPECT_EQ(far->GetTransform().Position(), glm::vec3(4.0f, 0.0f, 9.0f));
    // Positional plays keep to their own list, so a flat play cannot pick up a source that has
    // been placed in the scene.
    EXPECT_TRUE(rig.Manager().audioSources.empty());
}

TEST(AudioManager, VolumesFollowTheSwitches) {
    AudioRig rig;
    engine::SceneObject& camera = rig.engine.ActiveScene().CreateObject("Main Camera");
    camera.tag = game::StaticHelper::MAIN_CAMERA_TAG;
    auto& music = camera.AddComponent<AudioSource>();
    music.volume = 0.6f;
    AudioManager& manager = rig.Manager();
    // The manager finds the camera by its tag during a frame. It then takes the camera's source as
    // the music and remembers 0.6 as the volume to return to.
    rig.Advance(1.0 / 60.0);
    ASSERT_EQ(manager.music, &music);
    EXPECT_FLOAT_EQ(manager.defaultMusicVolume, 0.6f);
    EXPECT_EQ(manager.sourcesGO->Parent(), &camera);

    auto loop = AudioRig::Effect(1, 1.0);
    loop->looping = true;
    auto shot = AudioRig::Effect(1, 1.0);
    shot->volume = 0.5f;
    AudioSource* looping = loop->Play();
    // Calls the handler directly, so only the manager's reaction is tested and no setting is
    // stored.
    manager.OnSoundStateChanged(false);
    EXPECT_EQ(looping->volume, 1.0f) << "a loop already playing keeps its volume";
    // With sound off a play still returns a source, but at volume 0 in place of the effect's own
    // 0.5.
    EXPECT_EQ(shot->Play()->volume, 0.0f);
    manager.OnSoundStateChanged(true);
    rig.Advance(0.1);
    EXPECT_EQ(shot->Play()->volume, 0.5f);

    manager.OnMusicStateChanged(false);
    EXPECT_EQ(music.volume, 0.0f);
    manager.OnMusicStateChanged(true);
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
    // The music is silent at 0.25, inside the requested 0.5, and back at its remembered 0.6 by
    // 0.75.
    manager.FadeOutMusicTemporarily(0.5f);
    rig.Advance(0.25);
    EXPECT_EQ(music.volume, 0.0f);
    rig.Advance(0.5);
    EXPECT_FLOAT_EQ(music.volume, 0.6f);
}

// Guards a fault: the flat sources live under the scene's camera, so destroying the camera left the pool and
// the map pointing at freed sources until the next scene load, and the next play used one.
TEST(AudioManager, SourcesDestroyedWithTheirCameraAreDroppedFromThePool) {
    AudioRig rig;
    engine::SceneObject& camera = rig.engine.ActiveScene().CreateObject("Main Camera");
    camera.tag = game::StaticHelper::MAIN_CAMERA_TAG;
    camera.AddComponent<AudioSource>().volume = 0.6f;
    AudioManager& manager = rig.Manager();
    rig.engine.RunFrames(1);
    auto effect = AudioRig::Effect(1, 1.0);
    effect->concurrentLimit = Limit::DontPlay;
    effect->maxConcurrentSounds = 2;
    ASSERT_NE(effect->Play(), nullptr);
    ASSERT_EQ(manager.audioSources.size(), 1u);

    camera.Destroy();
    rig.engine.RunFrames(1);
    // From here on, the manager and the effect are used in several ways that would each reach the
    // destroyed sources if these were still listed: the music switch, stopping, the limit check
    // and the search for the oldest source.
    manager.OnMusicStateChanged(true);
    EXPECT_EQ(manager.music, nullptr);
    effect->StopAll();
    EXPECT_TRUE(manager.IsBelowConcurrentLimit(*effect));
    EXPECT_EQ(manager.GetOldestSource(*effect), nullptr);
    EXPECT_TRUE(manager.audioSources.empty());
    EXPECT_TRUE(manager.sourceEffectMap.empty());

    AudioSource* next = effect->Play();
    ASSERT_NE(next, nullptr);
    // The object that held the flat sources went with the camera, so this play has to make a new
    // holder before it can add a source.
    EXPECT_EQ(&next->Object(), manager.sourcesGO);
    EXPECT_EQ(manager.sourcesGO->name, AudioManager::SOURCES_NAME);
    EXPECT_EQ(manager.audioSources.size(), 1u);
}

struct StartUp {
    const char* name;
    // Settings put into the store before the first frame; an empty list stands for a fresh
    // install.
    std::vector<std::pair<std::string_view, int>> stored;
    float musicVolume;
    float soundVolume;
};

TEST(Audio, BeforeItsFirstFrameTheStoredSwitchesReachTheManagerMusicFirst) {
    const std::vector<StartUp> cases = {
        {"fresh install: music off, sound on", {}, 0.0f, 1.0f},
        {"music on, sound off",
         {{PersistentData::DATA_MUSIC, 1}, {PersistentData::DATA_SOUND, 0}},
         0.6f,
         0.0f},
    };
    for (const StartUp& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRig rig;
        for (const auto& [key, value] : c.stored)
            rig.store.SetInt(key, value);
        // Counts calls to a listener that was there before the Audio component. Zero means that
        // the listeners are cleared before the stored states are announced, not after.
        int staleCalls = 0;
        PersistentData::OnSoundStateChanged.SubscribeForever([&staleCalls](bool) { ++staleCalls; });
        engine::SceneObject& camera = rig.engine.ActiveScene().CreateObject("Main Camera");
        camera.tag = game::StaticHelper::MAIN_CAMERA_TAG;
        camera.AddComponent<AudioSource>().volume = 0.6f;
        rig.engine.ActiveScene().CreateObject("Audio").AddComponent<game::Audio>();
        rig.engine.RunFrames(2);

        AudioManager& manager = rig.Manager();
        EXPECT_EQ(staleCalls, 0) << "earlier listeners of the switches are dropped";
        // When music is on this is the camera source's own 0.6 and not 1, because the manager
        // scales to the volume it found there.
        EXPECT_FLOAT_EQ(manager.musicVolume, c.musicVolume);
        EXPECT_FLOAT_EQ(manager.soundVolume, c.soundVolume);
        ASSERT_NE(manager.music, nullptr);
        EXPECT_FLOAT_EQ(manager.music->volume, c.musicVolume);

        std::vector<std::string> order;
        // Subscribed in the opposite order to the one expected, so the result can only come from
        // the order in which the service announces.
        PersistentData::OnSoundStateChanged.SubscribeForever([&order](bool) { order.emplace_back("sound"); });
        PersistentData::OnMusicStateChanged.SubscribeForever([&order](bool) { order.emplace_back("music"); });
        PersistentData::LoadInitialStates();
        EXPECT_EQ(order, (std::vector<std::string>{"music", "sound"}));
        // These listeners refer to a list that ends with this pass of the loop, so they must be
        // removed before it goes.
        PersistentData::ClearStateChangedReferences();
    }
}

TEST(Audio, TheLoopbackDeviceHearsAPlayAndSilenceOnceTheSoundSwitchIsOff) {
    AudioRig rig(true);
    ASSERT_TRUE(rig.device->Live());
    rig.engine.ActiveScene().CreateObject("Audio").AddComponent<game::Audio>();
    rig.engine.RunFrames(2);
    auto effect = AudioRig::Effect(1, 0.3);
    effect->maxConcurrentSounds = 0;
    // Measures the output before anything plays, so the later peak can be put down to the effect.
    EXPECT_LE(rig.RenderPeak(0.1), 4);

    ASSERT_NE(effect->Play(), nullptr);
    rig.engine.RunFrames(1);
    EXPECT_GT(rig.RenderPeak(0.1), 4000);

    // Takes the full path: the setting is stored and announced, and the Audio component has
    // connected that event to the manager.
    PersistentData::SaveSoundState(false);
    // Ends the earlier play, which began at full volume. The sound rendered below can then come
    // only from the new play, which does start but is silent.
    effect->StopAll();
    rig.Advance(0.2);
    ASSERT_NE(effect->Play(), nullptr);
    rig.engine.RunFrames(1);
    EXPECT_LE(rig.RenderPeak(0.1), 4);
}

} // namespace
