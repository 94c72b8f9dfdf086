// Builds the loading scene: the loading bar and its controller, and the publisher services' consent dialog
// when one is to be shown.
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
