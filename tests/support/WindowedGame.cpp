/*
 * Steps the real game by hand for picture tests: the options are set before the app is built, and
 * waiting, timed running and capturing all advance it through the same frame call.
 */
#include "tests/support/WindowedGame.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/DataFolder.h"
#include "game/core/StaticHelper.h"

namespace testsupport {

game::LaunchOptions WindowedGame::Options(const std::filesystem::path& saveDir) {
    game::LaunchOptions options;
    options.saveDir = saveDir.string();
    options.dataDir = game::DataFolder::BuiltIn().string();
    // A screenshot run: the clock is virtual and the seed fixed.
    options.screenshotFile = (saveDir / "unused.png").string();
    options.seed = 1;
    return options;
}

bool WindowedGame::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        app.Frame();
    }
    // The last frame may have met the condition, so it is tested once more; with maxFrames 0 this
    // is the sole test.
    return done();
}

void WindowedGame::Seconds(float seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.33 s gives 19.8, then 20.3, so 20 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
        app.Frame();
}

std::optional<engine::PixelImage> WindowedGame::Shot(const std::string& file) {
    // Requested before the frame runs, so that frame is the one written and then loaded.
    app.GetEngine().GetSystem<engine::Renderer>()->RequestScreenshot(file);
    app.Frame();
    return engine::PixelImage::Load(file);
}

engine::Camera* WindowedGame::MainCamera() {
    for (engine::Camera* camera : app.GetEngine().FindAll<engine::Camera>())
        if (camera->Object().tag == game::StaticHelper::MAIN_CAMERA_TAG) return camera;
    return nullptr;
}

} // namespace testsupport
