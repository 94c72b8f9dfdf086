// The developer aids a run of the game scene gets on top of the game itself: the screenshot key, the
// slow-motion key, the debug button with its menu and graph (DebugMenuLayout), and with --autoplay the bot
// that plays through the real finger input (and, in the loading scene, answers the consent dialog). Joined
// after the scene's own objects, so they are created last.
#pragma once

#include "game/core/LaunchOptions.h"

namespace engine {
class Scene;
}

namespace game {

class DeveloperTools {
public:
    static void Attach(engine::Scene& scene, const LaunchOptions& options);
    // With --autoplay and --consent-dialog, the bot in the loading scene, where it only answers the consent
    // dialog.
    static void AttachToLoading(engine::Scene& scene, const LaunchOptions& options);
};

} // namespace game
