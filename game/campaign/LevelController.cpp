/*
 * Turns the stored level index into a level standing in the scene. The record read in OnCreate
 * feeds PickLevel, and LoadLevel exchanges the old level for the template it returns. Finishing a
 * level only raises and saves the index, so the next one appears when LoadLevelFromIndex is called
 * again. The current level is known both here and to the boat, and SetCurrentLevel writes both
 * together. Loading also works with no boat registered.
 */
#include "game/campaign/LevelController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/boat/Boat.h"
#include "game/core/StaticHelper.h"
#include "game/level/Effects.h"
#include "game/level/LevelLayout.h"
#include "game/level/Tutorial.h"
#include "game/services/PersistentData.h"

#include <algorithm>
#include <fmt/format.h>
#include <limits>

namespace game {

namespace {

constexpr const char* LOG_TAG = "<color=orange>[Levels] </color>";

} // namespace

std::string LevelController::Data::ToString() const {
    return fmt::format(
        "levelIndex: {0}\n            offsetNewLevelIndex: {1}\n            offsetVersion: {2}", levelIndex,
        offsetLevelIndex, offsetVersion);
}

void LevelController::ListenForCompletedLevels(engine::Event<>& levelCompleted) {
    levelCompletedSubscription = levelCompleted.Subscribe([this] { GameController_OnLevelCompleted(); });
}

void LevelController::OnCreate() {
    // The boat must be registered before this hook runs; otherwise no subscription is made here
    // and the level gets no driving updates.
    if (Boat* boat = StaticHelper::boat)
        boatSubscription = boat->OnUpdatedDriving.Subscribe([this] { Boat_OnUpdatedDriving(); });
    data = PersistentData::LoadJsonData<Data>(DATA_KEY);
    // Only the upper end is clamped: 2147483647 becomes 2147483646. Negative values pass: -1 skips
    // the load in OnFirstFrame, and PickLevel refuses any other.
    if (data.levelIndex > MAX_LEVEL_INDEX) {
        engine::Log::Warning(fmt::format("{}{}: levelIndex {} is past the last level number; playing {}",
                                         LOG_TAG, DATA_KEY, data.levelIndex, MAX_LEVEL_INDEX));
        data.levelIndex = MAX_LEVEL_INDEX;
    }
    CheckNullLevels();
}

void LevelController::OnFirstFrame() {
    // A level placed below the controller while authoring is the current one until a load replaces it.
    for (engine::SceneObject* child : Object().Children()) {
        if (!child->ActiveInHierarchy()) continue;
        if (LevelLayout* placed = child->GetComponentInChildren<LevelLayout>()) {
            SetCurrentLevel(placed);
            break;
        }
    }
    // At -1 the placed level stays current as it stands, without Setup or a spawn from here. It
    // also stays when PickLevel finds nothing.
    if (data.levelIndex != -1) LoadLevelFromIndex();
}

// With 3 tutorials, 5 main levels and offset 0, index 2 is tutorial 2, index 3 is main 0 and index
// 9 is main (9 - 3) % 5 = 1. If main 1 is missing, the offset becomes 1 and main 2 is played;
// index 10 then gives (10 + 1 - 3) % 5 = 3, so main 2 is not repeated.
const engine::Template* LevelController::PickLevel() {
    const int tutorialCount = tutorialLevels.Count();
    const int mainCount = mainLevels.Count();
    if (data.levelIndex < 0) {
        engine::Log::Error(
            fmt::format("{}No level to load: level index {} is negative.", LOG_TAG, data.levelIndex));
        return nullptr;
    }
    if (data.levelIndex < tutorialCount) {
        // Unlike a main entry, a missing tutorial is not skipped: the index stays, and so does the
        // loaded level.
        if (!tutorialLevels.IsPresent(data.levelIndex)) {
            engine::Log::Error(fmt::format("{}No level to load for level index {}: {} index {} is missing.",
                                           LOG_TAG, data.levelIndex, tutorialLevels.name, data.levelIndex));
            return nullptr;
        }
        return &tutorialLevels.levels[static_cast<std::size_t>(data.levelIndex)];
    }
    // Without a present main entry the search below would never end.
    bool anyPresent = false;
    for (int i = 0; i < mainCount && !anyPresent; ++i)
        anyPresent = mainLevels.IsPresent(i);
    // An empty main list ends here too, which keeps the modulo below from dividing by zero.
    if (!anyPresent) {
        engine::Log::Error(fmt::format("{}No level to load for level index {}: the list {} has no level.",
                                       LOG_TAG, data.levelIndex, mainLevels.name));
        return nullptr;
    }
    while (true) {
        // Wide arithmetic and a modulo that never goes negative: a stored offset may be anything.
        const std::int64_t shifted =
            static_cast<std::int64_t>(data.levelIndex) + data.offsetLevelIndex - tutorialCount;
        // With 5 levels, a shifted value of -2 gives (-2 + 5) % 5 = 3.
        const int position = static_cast<int>(((shifted % mainCount) + mainCount) % mainCount);
        if (mainLevels.IsPresent(position)) return &mainLevels.levels[static_cast<std::size_t>(position)];
        data.offsetLevelIndex =
            static_cast<std::int32_t>(static_cast<std::int64_t>(data.offsetLevelIndex) + 1);
    }
}

void LevelController::LoadLevelFromIndex() {
    const engine::Template* levelPrefab = PickLevel();
    if (!levelPrefab) return;
    LoadLevel(*levelPrefab);
    // Saved after the pick because PickLevel may have grown the offset.
    SaveData();
}

void LevelController::LoadLevelFromData() {
    LoadLevelFromIndex();
}

void LevelController::LoadLevel(const engine::Template& levelPrefab) {
    // The old level goes first, so a template without a LevelLayout leaves no current level and
    // raises no OnLevelLoaded.
    UnloadCurrentLevel();
    engine::SceneObject& root = levelPrefab.Instantiate(Object().GetScene(), &Object());
    SetCurrentLevel(root.GetComponent<LevelLayout>());
    if (!currentLevel) {
        engine::Log::Error(
            fmt::format("{}Level {} has no LevelLayout on its root; it is not played.", LOG_TAG, root.name));
        root.Destroy();
        return;
    }
    // The level receives pointers to this controller's prefabs and generator, so both must outlive
    // it.
    currentLevel->supplies = {trashDensity, &trashPrefabs, &random};
    if (Tutorial* lesson = root.GetComponentInChildren<Tutorial>())
        lesson->boatProgress = StaticHelper::boat ? &StaticHelper::boat->progressOnPath : nullptr;
    currentLevel->Setup();
    if (Boat* boat = StaticHelper::boat) {
        boat->Spawn(currentLevel->GetSpawnProgress(), currentLevel->path);
        engine::Log::Info(fmt::format(
            "{}Level {} loaded at level index {}; boat spawned {} units down a river of {}.", LOG_TAG,
            root.name, data.levelIndex, LevelLayout::START_DISTANCE, currentLevel->length));
    }
    // Raised last, so listeners find the level current and any boat already spawned.
    OnLevelLoaded.Raise();
}

void LevelController::UnloadCurrentLevel() {
    if (currentLevel) currentLevel->Object().Destroy();
    SetCurrentLevel(nullptr);
    if (Boat* boat = StaticHelper::boat) boat->Reset();
    if (Effects* effects = StaticHelper::effects) effects->Reset();
}

void LevelController::SaveData() {
    PersistentData::SaveJsonData(data, DATA_KEY);
}

void LevelController::CheckNullLevels() {
    // Both results are taken before they are combined; calls inside the && would skip the main
    // list after a missing tutorial.
    const bool tutorialsComplete = CheckNullLevelList(tutorialLevels);
    const bool mainComplete = CheckNullLevelList(mainLevels);
    if (tutorialsComplete && mainComplete)
        engine::Log::Info(std::string(LOG_TAG) + "Level check passed successfully.");
}

bool LevelController::CheckNullLevelList(const LevelList& list) {
    bool complete = true;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.IsPresent(i)) continue;
        engine::Log::Error(fmt::format("{} index {} is null!!!", list.name, i));
        complete = false;
    }
    return complete;
}

void LevelController::GameController_OnLevelCompleted() {
    // Saturates: a wrapped index would be negative, and no level could be loaded from it again.
    if (data.levelIndex < MAX_LEVEL_INDEX) ++data.levelIndex;
    SaveData();
}

void LevelController::Boat_OnUpdatedDriving() {
    const Boat* boat = StaticHelper::boat;
    // After an unload there may be no level, and an update arriving then is dropped.
    if (!currentLevel || !boat) return;
    currentLevel->OnBoatUpdatedDriving({boat->path, boat->progressOnPath, boat->isOnFinishCircle,
                                        boat->completedFinishCircle, boat->startFinishCircleProgress});
}

void LevelController::SetCurrentLevel(LevelLayout* level) {
    currentLevel = level;
    if (Boat* boat = StaticHelper::boat) boat->currentLevel = level;
}

} // namespace game
