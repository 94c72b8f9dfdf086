// A shipped boat drawn through a real GL context: the hull comes out in its palette colour, so vertex
// colours reach the screen through the shared model material. Runs on SDL's offscreen driver, with GL 3.3
// core and with GLES 3.0.
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int SIZE = 128;

glm::u8vec4 Bytes(glm::vec4 colour) {
    return glm::u8vec4(glm::round(glm::clamp(colour, 0.0f, 1.0f) * 255.0f));
}

::testing::AssertionResult Near(glm::u8vec4 got, glm::u8vec4 expected, int tolerance = 2) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(got[i]) - int(expected[i])) > tolerance)
            return ::testing::AssertionFailure()
                   << int(got.r) << "," << int(got.g) << "," << int(got.b) << " is not " << int(expected.r)
                   << "," << int(expected.g) << "," << int(expected.b);
    return ::testing::AssertionSuccess();
}

class ShippedModelGl : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(ShippedModelGl, TheTugsHullAndWheelhouseShowTheirPaletteColours) {
    engine::WindowSettings settings;
    settings.title = "model test";
    settings.width = settings.height = SIZE;
    settings.gles = GetParam();
    settings.hidden = true;
    settings.vsync = false;
    settings.minAspect = settings.maxAspect = 0.0f;
    std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
    ASSERT_NE(window, nullptr) << "GL tests need SDL_VIDEODRIVER=offscreen (EGL) or an X server";
    auto world = std::make_unique<engine::Engine>(true);
    engine::Renderer& renderer = world->AddSystem(engine::Renderer::CreateForWindow(*window));
    renderer.SetAutoPresent(false);
    // No sun and full ambient: every surface shows its colour as it is.
    renderer.settings.ambientColor = {1, 1, 1, 1};

    engine::ModelLibrary library(std::string(RIVERSWEEP_SOURCE_DIR) + "/data/models");
    ASSERT_NE(library.Instantiate("boat_tug", world->ActiveScene()), nullptr);
    // From the starboard side at the waterline: the picture's right is the bow.
    engine::SceneObject& eye = world->ActiveScene().CreateObject("Camera");
    eye.transform.SetLocalPosition({4.0f, 0.05f, 0.0f});
    eye.transform.LookAt({0.0f, 0.0f, 0.0f});
    engine::Camera& camera = eye.AddComponent<engine::Camera>();
    camera.clearMode = engine::Camera::ClearMode::Color;
    camera.backgroundColor = {0.1f, 0.1f, 0.1f, 1.0f};

    world->Frame();
    engine::PixelImage image;
    ASSERT_TRUE(renderer.ReadPixels(image));
    renderer.Present();

    const glm::u8vec4 red = Bytes(*library.Palette().FindColor("red"));
    const glm::u8vec4 cream = Bytes(*library.Palette().FindColor("cream"));
    // About 29 pixels per unit at this distance, the waterline on the middle row: the hull side just
    // below it, and the wheelhouse wall under its windows.
    EXPECT_TRUE(Near(image.At(67, 65), red));
    EXPECT_TRUE(Near(image.At(66, 53), cream));
    int hull = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            hull += Near(image.At(x, y), red) ? 1 : 0;
    EXPECT_GT(hull, 250) << "the hull's side, 1.6 long and 0.3 high above the camera's eye line";
    EXPECT_TRUE(Near(image.At(5, 5), {26, 26, 26, 255})) << "nothing but the boat";

    world.reset();
    window.reset();
}

INSTANTIATE_TEST_SUITE_P(Contexts, ShippedModelGl, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& context) {
                             return context.param ? "Gles30" : "Gl33";
                         });
