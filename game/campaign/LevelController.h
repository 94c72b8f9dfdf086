// Decides which level the player plays and exchanges levels inside the game scene. Levels come from two
// lists: the tutorials, played once while `levelIndex` is below their count, then the main levels, repeating
// from the start after the last one. A missing main entry is skipped and the skip remembered in the stored
// offset. The controller creates the level as a child of its own object, spawns the boat on it and raises
// OnLevelLoaded. It also holds the trash settings the level layout scatters trash with.
// Hooks: OnCreate (the boat's subscription, record, list check), OnFirstFrame (loads the stored level).
// Peers: registered as `levelController`; listens to the game controller's OnLevelCompleted (handed over by
// the game controller) and the boat's OnUpdatedDriving, whose place it passes to the level layout; spawns
// and resets the boat, tells it the level now loaded, gives each level its trash supplies and its lesson
// (Tutorial) the boat's progress, and resets the effects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Template.h"
#include "game/level/LevelList.h"
#include "game/services/JsonRecord.h"

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelLayout;

class LevelController : public engine::Component {
public:
    static constexpr std::string_view DATA_KEY = "LEVEL_DATA";

    // The highest level index kept: the level's number shown to the player and tracked is the index plus
    // one, and must stay a 32-bit integer too.
    static constexpr int MAX_LEVEL_INDEX = std::numeric_limits<int>::max() - 1;

    struct Data {
        std::int32_t levelIndex = 0;       // levels finished so far
        std::int32_t offsetLevelIndex = 0; // one more for every missing main entry met
        std::int32_t offsetVersion = 0;    // kept with the record; the level order does not read it
        GAME_JSON_RECORD(Data, levelIndex, offsetLevelIndex, offsetVersion)

        // Three lines, for debugging.
        std::string ToString() const;
    };

    Data data;
    LevelList tutorialLevels;
    LevelList mainLevels;
    LevelLayout* currentLevel = nullptr;
    float trashDensity = 1.0f; // world units between trash items along both paths of a level
    std::vector<engine::Template> trashPrefabs;
    // Every random draw of a level's set-up (trash placement, scenery choice); seed it for reproducible
    // levels.
    std::mt19937 random{std::random_device{}()};

    engine::Event<> OnLevelLoaded;

    void LoadLevelFromIndex();
    void LoadLevelFromData();
    void LoadLevel(const engine::Template& levelPrefab);
    void UnloadCurrentLevel();
    void SaveData();
    void CheckNullLevels();
    bool CheckNullLevelList(const LevelList& list);

    // Subscribes GameController_OnLevelCompleted to the game controller's event, which it hands over at its
    // creation.
    void ListenForCompletedLevels(engine::Event<>& levelCompleted);
    // Subscribed to the game controller's OnLevelCompleted: one more level done, stored at once.
    void GameController_OnLevelCompleted();
    // Subscribed to the boat's OnUpdatedDriving.
    void Boat_OnUpdatedDriving();

    void OnCreate() override;
    void OnFirstFrame() override;

private:
    // The template the level order picks for `levelIndex` (growing the offset past missing main entries),
    // or null, with one error logged, when there is none to play.
    const engine::Template* PickLevel();
    // The level now loaded, for the controller and the boat alike.
    void SetCurrentLevel(LevelLayout* level);

    engine::Subscription levelCompletedSubscription;
    engine::Subscription boatSubscription;
};

} // namespace game
