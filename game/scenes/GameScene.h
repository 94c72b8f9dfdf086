// Builds "GameScene", the one scene the game is played in. The start-up component is added first so that its
// creation step runs before every other game component's.
#pragma once

#include "game/core/LaunchOptions.h"

namespace engine {
class Scene;
}

namespace game {

class GameScene {
public:
    static constexpr const char* kName = "GameScene";
    static void Build(engine::Scene& scene, const LaunchOptions& options);
};

} // namespace game
