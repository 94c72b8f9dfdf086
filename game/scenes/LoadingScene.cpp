#include "game/scenes/LoadingScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/core/LoadingController.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikConsentDialog.h"

namespace game {

void LoadingScene::Build(engine::Scene& scene, const LaunchOptions&) {
    engine::SceneObject& canvas = scene.CreateObject("LoadingCanvas");
    engine::SceneObject& barBack = canvas.CreateChild("LoadingBarBack");
    auto& back = barBack.AddComponent<engine::Image>();
    back.color = {0.10f, 0.20f, 0.32f, 1.0f};
    back.cornerRadius = 14.0f;
    engine::SceneObject& barFill = barBack.CreateChild("LoadingBarFill");
    auto& fill = barFill.AddComponent<engine::Image>();
    fill.color = {1.0f, 0.80f, 0.25f, 1.0f};
    fill.cornerRadius = 14.0f;
    fill.fillMethod = engine::Image::FillMethod::Horizontal;
    fill.SetFillAmount(0.0f);

    auto& controller = scene.CreateObject("LoadingController").AddComponent<LoadingController>();
    controller.fill_image = &fill;
    if (Obrik::StandIn().ConsentDialogRequested()) {
        engine::SceneObject& dialog = scene.CreateObject("ConsentDialog");
        dialog.AddComponent<ObrikConsentDialog>();
        controller.obrik_gdpr_ui = &dialog;
    }
}

} // namespace game
