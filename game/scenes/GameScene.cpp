#include "game/scenes/GameScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/Runner.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "game/ui/screens/GameScreens.h"

namespace game {

void GameScene::Build(engine::Scene& scene, const LaunchOptions&) {
    scene.CreateObject("Runner").AddComponent<Runner>();
    // The screens' canvas and their director; the screens still to come join them the same way.
    engine::Canvas& canvas = UIBuilder::Canvas(scene, "UICanvas");
    UIDirector& director = scene.CreateObject("UIDirector").AddComponent<UIDirector>();
    GameScreens::Build(director, canvas.Object());
    UIBuilder::Banner(scene);
}

} // namespace game
