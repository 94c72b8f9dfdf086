// A small offscreen window with an engine, a renderer and one camera looking down +Z from the origin, for
// the GL tests of effects and of the UI canvas. Parameterised on the context: false GL 3.3 core, true
// GLES 3.0.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

inline bool Near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 2) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i])) > tolerance) return false;
    return true;
}

inline ::testing::AssertionResult PixelIs(const engine::PixelImage& image, int x, int y, glm::u8vec4 expected,
                                          int tolerance = 2) {
    const glm::u8vec4 got = image.At(x, y);
    if (Near(got, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << "; expected " << int(expected.r) << "," << int(expected.g) << "," << int(expected.b);
}

// Pixels of `image` inside [x0, x1) x [y0, y1) that match `colour`.
inline int CountPixels(const engine::PixelImage& image, glm::u8vec4 colour, int tolerance = 8, int x0 = 0,
                       int y0 = 0, int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = image.Width();
    if (y1 < 0) y1 = image.Height();
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += Near(image.At(x, y), colour, tolerance);
    return n;
}

class GlTestWindow : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int SIZE = 128;
    static constexpr glm::u8vec4 BACKGROUND{25, 25, 25, 255};

    void SetUp() override {
        engine::WindowSettings s;
        s.title = "render test";
        s.width = SIZE;
        s.height = SIZE;
        s.gles = GetParam();
        s.hidden = true;
        s.vsync = false;
        s.minAspect = s.maxAspect = 0.0f;
        window = engine::Window::Create(s);
        ASSERT_NE(window, nullptr) << "no GL context: GL tests need SDL_VIDEODRIVER=offscreen (EGL) or an X "
                                      "server, and Mesa's software rasteriser";
        world = std::make_unique<engine::Engine>(true);
        renderer = &world->AddSystem(engine::Renderer::CreateForWindow(*window));
        renderer->SetAutoPresent(false);
        cameraObject = &world->ActiveScene().CreateObject("Camera");
        camera = &cameraObject->AddComponent<engine::Camera>();
        camera->clearMode = engine::Camera::ClearMode::Color;
        camera->backgroundColor = glm::vec4(glm::vec3(BACKGROUND) / 255.0f, 1.0f);
    }
    void TearDown() override {
        // The engine (and with it the renderer's GL objects) goes before the context.
        world.reset();
        window.reset();
    }

    // One frame, read back before it is shown.
    engine::PixelImage Draw() {
        world->Frame();
        engine::PixelImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        renderer->Present();
        return image;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Engine> world;
    engine::Renderer* renderer = nullptr;
    engine::SceneObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
};

inline std::string ContextName(const ::testing::TestParamInfo<bool>& context) {
    return context.param ? "Gles30" : "Gl33";
}

} // namespace testsupport
