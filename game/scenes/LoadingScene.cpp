#include "game/scenes/LoadingScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/control/LoadingController.h"
#include "game/services/Obrik.h"
#include "game/services/ObrikConsentDialog.h"
#include "game/ui/UIBuilder.h"

namespace game {

void LoadingScene::Build(engine::Scene& scene, const LaunchOptions&) {
    engine::Canvas& canvas = UIBuilder::Canvas(scene, "LoadingCanvas");
    engine::UIRect& backdrop = engine::UIRect::Create(canvas.Object(), "Backdrop");
    backdrop.FillParent();
    backdrop.Object().AddComponent<engine::Image>().color = {0.18f, 0.56f, 0.82f, 1.0f};

    engine::Text& title =
        UIBuilder::Label(backdrop.Object(), "Title", "River Sweep", {1000.0f, 260.0f}, 150.0f);
    title.Object().GetComponent<engine::UIRect>()->SetAnchors({0.5f, 0.62f}, {0.5f, 0.62f});

    // The bar: a dark rounded track with a bright fill that grows from the left.
    engine::UIRect& track = engine::UIRect::Create(backdrop.Object(), "LoadingBarBack");
    track.SetAnchors({0.5f, 0.3f}, {0.5f, 0.3f});
    track.sizeDelta = {760.0f, 64.0f};
    auto& back = track.Object().AddComponent<engine::Image>();
    back.color = {0.10f, 0.20f, 0.32f, 1.0f};
    back.cornerRadius = 32.0f;
    engine::UIRect& fillRect = engine::UIRect::Create(track.Object(), "LoadingBarFill");
    fillRect.FillParent();
    auto& fill = fillRect.Object().AddComponent<engine::Image>();
    fill.color = {1.0f, 0.80f, 0.25f, 1.0f};
    fill.cornerRadius = 32.0f;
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
