#include "game/scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/Runner.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"

namespace game {

void GameScene::Build(engine::Scene& scene, const LaunchOptions&) {
    scene.CreateObject("Runner").AddComponent<Runner>();
    // The screens' canvas and their director; the screens join it as they are written.
    UIBuilder::Canvas(scene, "UICanvas");
    scene.CreateObject("UIDirector").AddComponent<UIDirector>();
    UIBuilder::Banner(scene);
}

} // namespace game
