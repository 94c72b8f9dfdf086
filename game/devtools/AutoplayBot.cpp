#include "game/devtools/AutoplayBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "game/boat/Boat.h"
#include "game/core/GameController.h"
#include "game/core/StaticHelper.h"
#include "game/devtools/ObstaclePolicy.h"
#include "game/level/LevelController.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"

#include <algorithm>
#include <fmt/format.h>
#include <iostream>

namespace game {

std::string AutoplayBot::FormatResult(const Result& result, int levelsToPlay) {
    const std::string number = levelsToPlay > 0 ? fmt::format("{}/{}", result.number, levelsToPlay)
                                                : fmt::format("{}", result.number);
    if (result.finished) {
        return fmt::format(
            "[Autoplay] level {}: index {} {} finished: {:.2f} s to the finish line, {:.2f} s with "
            "the lap, coins {:+d} (advanced by the bot; no transition yet)",
            number, result.levelIndex, result.file, result.finishLineTime.value_or(result.time), result.time,
            result.coins);
    }
    return fmt::format(
        "[Autoplay] level {}: index {} {} crashed after {:.2f} s, coins {:+d} (reloaded by the bot "
        "one second later; no transition yet)",
        number, result.levelIndex, result.file, result.time, result.coins);
}

std::string AutoplayBot::FormatTotal(const std::vector<Result>& results, int levelsToPlay,
                                     bool stoppedEarly) {
    const auto finished =
        std::count_if(results.begin(), results.end(), [](const Result& r) { return r.finished; });
    double time = 0.0;
    int coins = 0;
    for (const Result& r : results) {
        time += r.time;
        coins += r.coins;
    }
    std::string line =
        fmt::format("[Autoplay] total: {} levels, {} finished, {} crashed, {:.2f} s simulated, "
                    "coins {:+d}",
                    results.size(), finished, static_cast<long>(results.size()) - finished, time, coins);
    if (stoppedEarly) line += fmt::format(" (stopped after {} of {} levels)", results.size(), levelsToPlay);
    return line;
}

std::ostream& AutoplayBot::Out() const {
    return out ? *out : std::cout;
}

double AutoplayBot::Now() const {
    return GetEngine().GetClock().TimeExact();
}

int AutoplayBot::Coins() const {
    return StaticHelper::gameController ? StaticHelper::gameController->data.coins : 0;
}

void AutoplayBot::OnCreate() {
    if (!policy) policy = std::make_unique<ObstaclePolicy>();
    if (LevelController* controller = StaticHelper::levelController)
        levelLoaded = controller->OnLevelLoaded.Subscribe([this] { LevelLoaded(); });
    else
        engine::Log::Error("[Autoplay] The scene has no level controller; the bot has nothing to play.");
    if (Boat* boat = StaticHelper::boat)
        boatSpawned = boat->OnFinishedSpawn.Subscribe([this] { BoatSpawned(); });
    const std::string count =
        levelsToPlay > 0 ? fmt::format("{} levels", levelsToPlay) : "until the game quits";
    engine::Log::Info(handFromReplay
                          ? fmt::format("[Autoplay] Fingers come from the replay; the bot keeps the level "
                                        "flow for {}.",
                                        count)
                          : fmt::format("[Autoplay] The bot plays {}.", count));
}

void AutoplayBot::LevelLoaded() {
    if (done) return;
    LevelController* controller = StaticHelper::levelController;
    LevelLayout* level = controller ? controller->currentLevel : nullptr;
    if (!level) return;
    current = Result{};
    current.number = static_cast<int>(results.size()) + 1;
    current.levelIndex = controller->data.levelIndex;
    const LevelSource* source = level->Object().GetComponent<LevelSource>();
    current.file = source && !source->file.empty() ? source->file : level->Object().name;
    levelStart = Now();
    coinsAtStart = Coins();
    crashRealTime.reset();
    playing = true;
    if (Boat* boat = StaticHelper::boat) policy->OnLevelStart(*level, *boat);
}

void AutoplayBot::BoatSpawned() {
    // A level load spawns the boat before the level controller announces the level, and LevelLoaded starts
    // the policy then; a spawn while a level is under way is a continue.
    if (done || !playing) return;
    LevelController* controller = StaticHelper::levelController;
    LevelLayout* level = controller ? controller->currentLevel : nullptr;
    if (level && StaticHelper::boat) policy->OnLevelStart(*level, *StaticHelper::boat);
}

void AutoplayBot::OnFrame() {
    if (done) return;
    LevelController* controller = StaticHelper::levelController;
    Boat* boat = StaticHelper::boat;
    LevelLayout* level = controller ? controller->currentLevel : nullptr;
    if (!boat || !level || !playing) {
        SetFinger(false);
        if (++framesWithoutLevel >= kGiveUpFrames) GiveUp();
        return;
    }
    framesWithoutLevel = 0;
    if (boat->finished && !current.finishLineTime) current.finishLineTime = Now() - levelStart;
    if (!boat->alive) {
        SetFinger(false);
        const double now = GetEngine().GetClock().RealTimeExact();
        if (!crashRealTime) crashRealTime = now;
        if (now - *crashRealTime >= kCrashWait) EndLevel(false);
        return;
    }
    if (boat->completedFinishCircle) {
        EndLevel(true);
        return;
    }
    // From the finish line on the boat drives itself and ignores fingers.
    SetFinger(!boat->finished && policy->WantsFingerDown(*level, *boat));
}

void AutoplayBot::EndLevel(bool finished) {
    current.finished = finished;
    current.time = Now() - levelStart;
    current.coins = Coins() - coinsAtStart;
    results.push_back(current);
    playing = false;
    Out() << FormatResult(current, levelsToPlay) << std::endl;
    // Lifted before the next level, so its first touch is a fresh finger-down that starts it.
    SetFinger(false);
    const bool last = levelsToPlay > 0 && static_cast<int>(results.size()) >= levelsToPlay;
    if (last) done = true;
    // Stands in for the level transition: after a finish the index already points at the next level.
    if (LevelController* controller = StaticHelper::levelController) controller->LoadLevelFromData();
    if (last) {
        Out() << FormatTotal(results, levelsToPlay, false) << std::endl;
        totalWritten = true;
        GetEngine().Quit();
    }
}

void AutoplayBot::GiveUp() {
    engine::Log::Error(fmt::format(
        "[Autoplay] No level to play for {} frames; the bot stops and the game quits.", kGiveUpFrames));
    done = true;
    Out() << FormatTotal(results, levelsToPlay, levelsToPlay > 0) << std::endl;
    totalWritten = true;
    GetEngine().Quit();
}

void AutoplayBot::SetFinger(bool down) {
    if (handFromReplay) return;
    auto* touch = GetEngine().GetSystem<engine::TouchInput>();
    if (!touch) return;
    const std::int64_t frame = GetEngine().GetClock().FrameCount();
    // A finger lifted behind the bot's back (the window lost focus) is pressed again. A press lands at the
    // start of the next frame, so it is only missed from then on.
    if (fingerDown && frame > pressFrame) {
        const auto& fingers = touch->Fingers();
        const bool present = std::any_of(fingers.begin(), fingers.end(),
                                         [](const engine::Finger& f) { return f.id == kFingerId; });
        if (!present) fingerDown = false;
    }
    if (down == fingerDown) return;
    fingerDown = down;
    if (down) {
        touch->Press(kFingerId, fingerAt);
        pressFrame = frame;
    } else {
        touch->Release(kFingerId, fingerAt);
    }
}

void AutoplayBot::OnDestroy() {
    if (totalWritten) return;
    totalWritten = true;
    const bool stoppedEarly = levelsToPlay > 0 && static_cast<int>(results.size()) < levelsToPlay;
    Out() << FormatTotal(results, levelsToPlay, stoppedEarly) << std::endl;
}

} // namespace game
