#include "game/scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/Runner.h"

namespace game {

void GameScene::Build(engine::Scene& scene, const LaunchOptions&) {
    scene.CreateObject("Runner").AddComponent<Runner>();
}

} // namespace game
