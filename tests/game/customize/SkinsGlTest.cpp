// The boat skins drawn in a real window (offscreen under ctest, or an X server), in the game started the
// way the executable starts it: each skin's icon drawn once from its model, the boat driving the first
// river in every skin, its wake and its crash. The pictures go to the test's working folder:
// "skin-icons.png" (every icon over a light card), "skin-boats.png" (the boat in every skin, cut from the
// play view), "skin-wake.png" and "skin-crash.png" (the whole play view).
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/boat/Boat.h"
#include "game/boat/BoatVisual.h"
#include "game/boat/BoatVisualData.h"
#include "game/core/StaticHelper.h"
#include "game/customize/SkinIcons.h"
#include "game/customize/UnlockSystem.h"
#include "game/startup/GameApp.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using testsupport::WindowedGame;

// `from` drawn onto `to` with its top-left corner at (x, y), blended by its alpha.
void Paste(const engine::PixelImage& from, engine::PixelImage& to, int x, int y) {
    for (int j = 0; j < from.Height(); ++j)
        for (int i = 0; i < from.Width(); ++i) {
            if (x + i < 0 || y + j < 0 || x + i >= to.Width() || y + j >= to.Height()) continue;
            const glm::vec4 src = glm::vec4(from.At(i, j)) / 255.0f;
            const glm::vec4 dst = glm::vec4(to.At(x + i, y + j)) / 255.0f;
            const glm::vec3 mixed = glm::mix(glm::vec3(dst), glm::vec3(src), src.a);
            to.Set(x + i, y + j, glm::u8vec4(glm::round(glm::vec4(mixed, 1.0f) * 255.0f)));
        }
}

engine::PixelImage Crop(const engine::PixelImage& from, int x, int y, int width, int height) {
    engine::PixelImage out(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out.Set(i, j,
                    from.At(std::clamp(x + i, 0, from.Width() - 1), std::clamp(y + j, 0, from.Height() - 1)));
    return out;
}

// How many pixels of two pictures of one size differ clearly.
int Differing(const engine::PixelImage& a, const engine::PixelImage& b) {
    int count = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const glm::ivec4 d = glm::abs(glm::ivec4(a.At(x, y)) - glm::ivec4(b.At(x, y)));
            if (d.r + d.g + d.b > 40) ++count;
        }
    return count;
}

} // namespace

TEST(Skins, IconsBoatsWakeAndCrashAreDrawn) {
    testsupport::TempDir save;
    WindowedGame game(save.Path());
    ASSERT_TRUE(game.app.Start()) << "GL tests need SDL_VIDEODRIVER=offscreen (EGL) or an X server";
    ASSERT_TRUE(
        game.RunUntil([] { return game::StaticHelper::boat && game::StaticHelper::unlockSystem; }, 600));
    game.Seconds(0.5f);
    game::UnlockSystem& unlocks = *game::StaticHelper::unlockSystem;
    ASSERT_FALSE(unlocks.pages.empty());
    const std::vector<game::UnlockSystem::Item> skins = unlocks.pages[0].items;
    ASSERT_EQ(skins.size(), 9u);

    // Each icon once, from its own model: opaque over the skin's card colour, the boat standing out from
    // it and from the other skins' boats.
    engine::Scene& scene = game::StaticHelper::boat->Object().GetScene();
    EXPECT_EQ(game::SkinIcons::DrawMissing(scene, skins), 9);
    EXPECT_EQ(game::SkinIcons::DrawMissing(scene, skins), 0) << "icons are drawn once and kept";
    constexpr int CELL = game::SkinIcons::ICON_SIZE;
    engine::PixelImage sheet(CELL * 3 + 40, CELL * 3 + 40, {250, 246, 238, 255});
    for (std::size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE(skins[i]->name);
        ASSERT_NE(skins[i]->icon, nullptr);
        const engine::PixelImage& icon = skins[i]->icon->Image();
        ASSERT_EQ(icon.Width(), CELL);
        ASSERT_EQ(icon.Height(), CELL);
        EXPECT_EQ(icon.At(0, 0).a, 255);
        const engine::PixelImage background(CELL, CELL,
                                            glm::u8vec4(glm::round(skins[i]->iconBackground * 255.0f)));
        EXPECT_GT(Differing(icon, background), CELL * CELL / 10);
        if (i > 0) {
            EXPECT_GT(Differing(icon, skins[0]->icon->Image()), CELL * CELL / 20)
                << "tug and this look alike";
        }
        Paste(icon, sheet, 10 + static_cast<int>(i % 3) * (CELL + 10),
              10 + static_cast<int>(i / 3) * (CELL + 10));
    }
    EXPECT_TRUE(sheet.WritePng("skin-icons.png"));

    // Without a card colour the picture keeps its alpha: clear around the boat, solid on it.
    game::BoatVisualData clear = *skins[3];
    clear.iconBackground = glm::vec4(0.0f);
    const std::shared_ptr<engine::Texture> cutOut = game::SkinIcons::Draw(scene, clear, 64);
    ASSERT_NE(cutOut, nullptr);
    int solid = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (cutOut->Image().At(x, y).a == 255) ++solid;
    EXPECT_EQ(cutOut->Image().At(0, 0).a, 0);
    EXPECT_EQ(cutOut->Image().At(32, 32).a, 255);
    EXPECT_GT(solid, 64 * 64 / 10);
    EXPECT_LT(solid, 64 * 64 * 3 / 4);

    // The boat drives off, and is dressed in every skin in turn as it goes.
    auto* touch = game.app.GetEngine().GetSystem<engine::TouchInput>();
    touch->Press(0, {360.0f, 600.0f});
    game.Seconds(1.0f);
    game::Boat& boat = *game::StaticHelper::boat;
    engine::Camera* camera = game.MainCamera();
    ASSERT_NE(camera, nullptr);
    constexpr int CUT = 240;
    engine::PixelImage boats(CUT * 3, CUT * 3);
    std::optional<engine::PixelImage> first;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE(skins[i]->name);
        boat.boatVisual->ApplyVisual(*skins[i]);
        game.Seconds(0.1f);
        const std::optional<engine::PixelImage> shot = game.Shot("skin-boat-" + skins[i]->name + ".png");
        ASSERT_TRUE(shot);
        const glm::vec3 at =
            camera->WorldToViewportPoint(boat.GetTransform().Position() + glm::vec3(0, 0.4f, 0));
        const int x = static_cast<int>(at.x * static_cast<float>(shot->Width())) - CUT / 2;
        const int y = static_cast<int>((1.0f - at.y) * static_cast<float>(shot->Height())) - CUT / 2;
        const engine::PixelImage cut = Crop(*shot, x, y, CUT, CUT);
        if (!first) {
            first = cut;
        } else {
            EXPECT_GT(Differing(cut, *first), 400) << "the boat in this skin looks like the first";
        }
        Paste(cut, boats, static_cast<int>(i % 3) * CUT, static_cast<int>(i / 3) * CUT);
    }
    EXPECT_TRUE(boats.WritePng("skin-boats.png"));

    // The wake behind the moving boat, then the crash.
    boat.boatVisual->ApplyVisual(*skins[0]);
    game.Seconds(0.8f);
    const std::optional<engine::PixelImage> wake = game.Shot("skin-wake.png");
    ASSERT_TRUE(wake);
    boat.OnBoatCrashed(nullptr);
    game.Seconds(0.12f);
    const std::optional<engine::PixelImage> crash = game.Shot("skin-crash.png");
    ASSERT_TRUE(crash);
    EXPECT_GT(Differing(*wake, *crash), 5000) << "the explosion is hardly visible";
    touch->Release(0, {360.0f, 600.0f});
}
