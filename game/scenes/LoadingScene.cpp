/*
 * Lays out the loading screen as one canvas whose backdrop holds the title and the progress bar,
 * then creates the controller and hands it the parts it works with. The widgets come first because
 * the controller is given a pointer to the bar's fill.
 */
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
#include "game/ui/ConsentDialogLayout.h"
#include "game/ui/UIBuilder.h"

namespace game {

void LoadingScene::Build(engine::Scene& scene, const LaunchOptions&) {
    using B = UIBuilder;
    engine::Canvas& canvas = B::Canvas(scene, "LoadingCanvas");
    engine::Image& backdrop = B::Backdrop(canvas.Object(), "Backdrop", {0.18f, 0.56f, 0.82f, 1.0f});

    engine::Text& title = B::Label(backdrop.Object(), "Title", "River Sweep", {1000.0f, 260.0f}, 150.0f);
    B::Pin(B::RectOf(title), {0.5f, 0.62f}, glm::vec2(0.0f), glm::vec2(0.5f));

    // The bar: a dark rounded track with a bright fill that grows from the left.
    const B::BarParts bar = B::FillBar(backdrop.Object(), "LoadingBarBack", "LoadingBarFill", {760.0f, 64.0f},
                                       {0.10f, 0.20f, 0.32f, 1.0f}, {1.0f, 0.80f, 0.25f, 1.0f});
    B::Pin(B::RectOf(bar.track), {0.5f, 0.3f}, glm::vec2(0.0f), glm::vec2(0.5f));

    auto& controller = scene.CreateObject("LoadingController").AddComponent<LoadingController>();
    controller.fill_image = &bar.fill;
    // The dialog is built only on request; otherwise `obrik_gdpr_ui` keeps its default. Here it
    // starts open (true), while GameScene builds its own closed (false).
    if (Obrik::StandIn().ConsentDialogRequested())
        controller.obrik_gdpr_ui = ConsentDialogLayout::Build(scene, true).dialog;
}

} // namespace game
