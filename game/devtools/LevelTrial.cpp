/*
 * Plays one level from start to end inside a private engine and reports what happened. Run builds
 * the scene and fills the registry, steps frames until the bot is done, the boat crashes, the
 * wanted group is passed or time is up, then copies the results out before the engine goes. The
 * registry and the preference store are global, so runs cannot overlap.
 */
#include "game/devtools/LevelTrial.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatBuilder.h"
#include "game/campaign/LevelController.h"
#include "game/control/GameController.h"
#include "game/control/Runner.h"
#include "game/core/StaticHelper.h"
#include "game/devtools/AutoplayBot.h"
#include "game/level/Effects.h"
#include "game/services/PersistentData.h"

#include <algorithm>
#include <sstream>

namespace game {

namespace {
// The obstacle policy's course and records, with the finger never lifted.
class HoldThroughPolicy : public ObstaclePolicy {
public:
    // The inherited decision is still called, though its answer is dropped, because it maintains
    // the course and the records that Run reads afterwards.
    bool WantsFingerDown(const LevelLayout& level, const Boat& boat) override {
        ObstaclePolicy::WantsFingerDown(level, boat);
        return true;
    }
};
} // namespace

// Compares times and progress exactly, with no tolerance, as a repeated run should match to the
// last bit. The hazards, the groups, the river length and the fields derived from the crash or the
// wait are left out, so two equal outcomes can still differ there.
bool LevelTrial::Outcome::operator==(const Outcome& other) const {
    if (records.size() != other.records.size()) return false;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].wait != other.records[i].wait ||
            records[i].approachTime != other.records[i].approachTime)
            return false;
    return finished == other.finished && crashed == other.crashed && crashedHazard == other.crashedHazard &&
           finishLineTime == other.finishLineTime && time == other.time && frames == other.frames &&
           progress == other.progress && groupsCrossed == other.groupsCrossed;
}

LevelTrial::Outcome LevelTrial::Run(const engine::Template& level, const Settings& settings,
                                    const std::vector<int>& schedule, int stopAfterGroup) {
    Outcome outcome;
    engine::Prefs prefs;
    // The store is declared outside the block below, so it outlives the engine and everything in
    // the scene that may use it.
    PersistentData::SetStore(&prefs);
    {
        engine::Engine engine(true);
        engine::TouchInput::Install(engine);
        engine::PhysicsWorld::Install(engine);
        engine::TweenManager::Install(engine).SetRandomSeed(settings.seed);

        engine.BeginBatch();
        engine::Scene& scene = engine.ActiveScene();
        scene.CreateObject("Runner").AddComponent<Runner>();
        auto& controller = scene.CreateObject("GameController").AddComponent<GameController>();
        StaticHelper::gameController = &controller;
        controller.random.Seed(settings.seed);
        StaticHelper::effects = &scene.CreateObject("Effects").AddComponent<Effects>();
        Boat& boat = BoatBuilder::Build(scene, {&settings.tuning});
        auto& levels = scene.CreateObject("LevelController").AddComponent<LevelController>();
        StaticHelper::levelController = &levels;
        levels.mainLevels = LevelList("MainLevels", {level});
        if (settings.trashPrefabs.empty()) {
            // A river without trash: one inert item where the first would lie (and one on the circle), so the
            // level controller has a template and the boat nothing to swallow.
            levels.trashPrefabs = {engine::Template("NoTrash", [](engine::SceneObject&) {})};
            levels.trashDensity = 1e6f;
        } else {
            levels.trashPrefabs = settings.trashPrefabs;
            levels.trashDensity = settings.trashDensity;
        }
        levels.random.seed(settings.seed);
        std::ostringstream lines;
        auto& bot = scene.CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
        bot.levelsToPlay = 1;
        bot.out = &lines;
        std::unique_ptr<ObstaclePolicy> policy;
        if (settings.holdThrough)
            policy = std::make_unique<HoldThroughPolicy>();
        else
            policy = std::make_unique<ObstaclePolicy>();
        policy->schedule = schedule;
        // Taken before the move: ownership passes to the bot but the policy object stays where it
        // is, so this reference holds for as long as the bot lives.
        const ObstaclePolicy& plays = *policy;
        bot.policy = std::move(policy);
        engine.EndBatch();

        // The bot loads the level again after the lap; the attempt counts from the first load.
        double loadedAt = -1.0;
        engine::Subscription loaded = levels.OnLevelLoaded.Subscribe([&] {
            if (loadedAt < 0.0) loadedAt = engine.GetClock().TimeExact();
        });
        engine::Subscription crashed = boat.OnCrashed.Subscribe([&] {
            outcome.crashed = true;
            // A negative index means the obstacle is not one of the course's hazards; the
            // reporting below relies on that.
            outcome.crashedHazard = plays.Course().HazardOf(boat.lastHitObstacle);
        });

        // Rounded down to whole frames. The budget counts from the first frame, so time spent
        // before the level loads uses it up too.
        const auto maxFrames = static_cast<long long>(settings.maxSeconds / engine::Clock::VIRTUAL_FRAME);
        const auto& groups = plays.Course().Groups();
        for (long long frame = 0; frame < maxFrames && !bot.Done() && !outcome.crashed; ++frame) {
            engine.Frame();
            if (boat.finished && !outcome.finishLineTime)
                outcome.finishLineTime = engine.GetClock().TimeExact() - loadedAt;
            // Counts groups in order, several in one frame if need be, and so expects them sorted
            // along the river. With zones ending at 0.2, 0.35 and 0.6, a progress of 0.4 gives 2.
            if (!boat.finished && boat.path)
                while (outcome.groupsCrossed < static_cast<int>(groups.size()) &&
                       groups[static_cast<std::size_t>(outcome.groupsCrossed)].zoneEnd <= boat.progressOnPath)
                    ++outcome.groupsCrossed;
            // Groups are numbered from 0, so stopping after group 2 means waiting until 3 have
            // been crossed.
            if (stopAfterGroup >= 0 && outcome.groupsCrossed > stopAfterGroup) break;
        }
        // Past the finish line every group counts as crossed.
        if (boat.finished) outcome.groupsCrossed = static_cast<int>(groups.size());
        outcome.finished = !outcome.crashed && !bot.Results().empty() && bot.Results().front().finished;
        // Without a result from the bot the clock is used. If no level ever loaded, the -1 is
        // raised to 0, so a clock of 12 gives 12 seconds and not 13.
        outcome.time = !bot.Results().empty() ? bot.Results().front().time
                                              : engine.GetClock().TimeExact() - std::max(0.0, loadedAt);
        outcome.frames = engine.GetClock().FrameCount();
        outcome.progress = boat.progressOnPath;
        outcome.riverLength = plays.Course().RiverLength();
        outcome.hazards = plays.Course().Hazards();
        // The scene objects die with the engine while the outcome lives on, so the copied hazards
        // must not keep pointers to them.
        for (ObstacleCourse::Hazard& hazard : outcome.hazards)
            hazard.object = nullptr;
        outcome.groups = groups;
        outcome.records = plays.Records();
        if (outcome.crashedHazard >= 0) {
            outcome.crashedInto = outcome.hazards[static_cast<std::size_t>(outcome.crashedHazard)].name;
            for (std::size_t g = 0; g < groups.size(); ++g)
                for (int h : groups[g].hazards)
                    if (h == outcome.crashedHazard) outcome.crashedGroup = static_cast<int>(g);
        } else if (outcome.crashed) {
            outcome.crashedInto = "an obstacle outside the level";
        }
        // The count crossed is also the index of the next group: after 3 crossings the boat waits
        // at group 3. It stays -1 when the trial was asked to stop early or no group was left.
        if (!outcome.finished && !outcome.crashed && stopAfterGroup < 0 &&
            outcome.groupsCrossed < static_cast<int>(groups.size()))
            outcome.waitingAt = outcome.groupsCrossed;
        // Everything the outcome needs has been copied by now; the bot, the boat and the policy
        // are not to be read after this.
        engine.Shutdown();
    }
    // Done only after the block has destroyed the engine, so components being torn down still find
    // the registry and the store.
    StaticHelper::Clear();
    PersistentData::SetStore(nullptr);
    return outcome;
}

} // namespace game
