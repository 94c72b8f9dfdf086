// The UI render pass without GL: what it hands the router, and that the headless renderer leaves it idle.
#include "engine/uirender/UIRenderPass.h"
#include "engine/render/Renderer.h"
#include "engine/ui/MonospaceFontMetrics.h"
#include "tests/engine/ui/UIWorld.h"

#include <gtest/gtest.h>

TEST(UIRenderPass, HandsTheRouterItsFontsAndSpritesAndDrawsNothingHeadless) {
    uitest::UIWorld ui;
    std::unique_ptr<engine::Renderer> created = engine::Renderer::CreateNull({1080, 1920});
    engine::UIRenderPass& pass = engine::UIRenderPass::Install(ui.engine, ui.router, *created);
    engine::Renderer& renderer = ui.engine.AddSystem(std::move(created));
    EXPECT_EQ(&engine::UIRenderPass::Install(ui.engine, ui.router, renderer), &pass) << "installed once";
    EXPECT_EQ(&ui.router.GetFontMetrics(), &pass.Fonts());
    EXPECT_NE(renderer.Shaders().Find(engine::UIRenderPass::SHADER_NAME), nullptr);

    ui.ImageBox(ui.Root(), "Dot", {0, 0}, {100, 100}).sprite = engine::UISpriteAtlas::CIRCLE;
    ui.Frames(2);
    EXPECT_EQ(ui.router.DrawList().runs.size(), 1u);
    EXPECT_EQ(ui.router.DrawList().vertices[0].shade, static_cast<float>(engine::UIShade::Sprite))
        << "the router found the pass's sprites";
    EXPECT_EQ(pass.LastFrame().drawCalls, 0) << "the headless renderer calls no overlay stage";

    // Its shutdown hook gives the router back its own stand-in, so nothing points at the pass any more.
    pass.Shutdown(ui.engine);
    EXPECT_NE(dynamic_cast<const engine::MonospaceFontMetrics*>(&ui.router.GetFontMetrics()), nullptr);
    ui.Frames(1);
    EXPECT_EQ(ui.router.DrawList().vertices[0].shade, static_cast<float>(engine::UIShade::Solid));
}
