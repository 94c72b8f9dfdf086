// Builds the loading scene: the loading bar and its controller, and, when the publisher services ask for
// consent at start-up, their consent dialog open over it (the load goes on once it is answered).
#pragma once

#include "game/core/LaunchOptions.h"

namespace engine {
class Scene;
}

namespace game {

class LoadingScene {
public:
    static constexpr const char* NAME = "Loading";
    static void Build(engine::Scene& scene, const LaunchOptions& options);
};

} // namespace game
