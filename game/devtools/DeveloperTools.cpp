#include "game/devtools/DeveloperTools.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/devtools/AutoplayBot.h"
#include "game/devtools/DebugMenuLayout.h"
#include "game/devtools/HoldPolicy.h"
#include "game/devtools/SimpleScreenshot.h"
#include "game/devtools/TimeScaleController.h"

#include <filesystem>
#include <memory>

namespace game {

void DeveloperTools::Attach(engine::Scene& scene, const LaunchOptions& options) {
    auto& screenshots = scene.CreateObject("SimpleScreenshot").AddComponent<SimpleScreenshot>();
    if (!options.saveDir.empty()) screenshots.folder = std::filesystem::path(options.saveDir) / "screenshots";
    scene.CreateObject("TimeScaleController").AddComponent<TimeScaleController>();
    DebugMenuLayout::Build(scene);

    if (options.autoplay) {
        auto& bot = scene.CreateObject("AutoplayBot").AddComponent<AutoplayBot>();
        bot.levelsToPlay = options.levels;
        bot.shop = options.autoplayShop;
        if (options.autoplayPolicy == "hold") bot.policy = std::make_unique<HoldPolicy>();
        bot.handFromReplay = !options.replayFile.empty();
        // The middle of the screen, clear of every button: the menu's play button sits low, and a finger
        // that lands on a button never drives.
        bot.fingerAt = {options.windowWidth * 0.5f, options.windowHeight * 0.5f};
    }
}

void DeveloperTools::AttachToLoading(engine::Scene& scene, const LaunchOptions& options) {
    // The loading scene shows the dialog only with --consent-dialog; a replay's fingers answer it as they
    // were recorded.
    if (!options.autoplay || !options.consentDialog || !options.replayFile.empty()) return;
    scene.CreateObject("AutoplayBot").AddComponent<AutoplayBot>().consentOnly = true;
}

} // namespace game
