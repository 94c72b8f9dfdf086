// Builds "GameScene", the one scene the game is played in, from the data files: the start-up component first,
// the game controller, the effects container, the unlock system with the skins of data/skins/ in the pages of
// data/tuning/unlocks.json, the boat with the tuning of data/tuning/boat.json, the camera rig, the level
// controller with the level lists of data/levels/ and the trash of data/tuning/trash.json, and the visual
// controller with the presets of data/presets/ (recolouring one set of shared materials),
// then the screens. It fills the registry slots of what it builds, before any creation step runs. The
// developer aids (DeveloperTools) join after it.
#pragma once

#include "game/core/LaunchOptions.h"

namespace engine {
class Scene;
}

namespace game {

class GameScene {
public:
    static constexpr const char* NAME = "GameScene";
    // Data files, below the data folder.
    static constexpr const char* BOAT_TUNING_FILE = "tuning/boat.json";
    static constexpr const char* TRASH_FILE = "tuning/trash.json";
    static constexpr const char* TUTORIAL_LIST_FILE = "levels/tutorial.json";
    static constexpr const char* MAIN_LIST_FILE = "levels/main.json";
    static constexpr const char* SKINS_FOLDER = "skins";
    static constexpr const char* UNLOCKS_FILE = "tuning/unlocks.json";

    static void Build(engine::Scene& scene, const LaunchOptions& options);
};

} // namespace game
