// Controller of the loading scene: plays the loading bar, waits until the publisher services report that they
// are initialised and their consent dialog is closed, then loads "GameScene" exactly once.
// Hooks: OnFirstFrame (bar animation), OnFrame (the wait).
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class SceneObject;
} // namespace engine

namespace game {

class LoadingController : public engine::Component {
public:
    static constexpr float BAR_SECONDS = 2.25f;
    static constexpr const char* GAME_SCENE = "GameScene";

    engine::Image* fill_image = nullptr;
    bool ui_loading_finished = false;
    bool loading = false;
    bool started_loading_banner = false;
    engine::SceneObject* obrik_gdpr_ui = nullptr; // the consent dialog; loading waits while it is active

    void OnFirstFrame() override;
    void OnFrame() override;
};

} // namespace game
