// Builds "GameScene", the one scene the game is played in, from the data files: the start-up component first
// (its creation step fills the registry every other component reads in its own), the game controller, the
// effects container, the boat with the tuning of data/tuning/boat.json, and the level controller with the
// level lists of data/levels/ and the trash of data/tuning/trash.json. With --autoplay the bot joins last.
#pragma once

#include "game/core/LaunchOptions.h"

namespace engine {
class ModelLibrary;
class Scene;
} // namespace engine

namespace game {

class Boat;
class BoatTuning;

class GameScene {
public:
    static constexpr const char* kName = "GameScene";
    // Data files, below the data folder.
    static constexpr const char* kBoatTuningFile = "tuning/boat.json";
    static constexpr const char* kTrashFile = "tuning/trash.json";
    static constexpr const char* kTutorialListFile = "levels/tutorial.json";
    static constexpr const char* kMainListFile = "levels/main.json";

    static void Build(engine::Scene& scene, const LaunchOptions& options);
    // The player's boat as the game builds it: hull collider, driving, finger input, visual and wake. Without
    // `models` it wears no model and throws bare bags (tools that only drive it).
    static Boat& BuildBoat(engine::Scene& scene, const BoatTuning& tuning, engine::ModelLibrary* models);
};

} // namespace game
