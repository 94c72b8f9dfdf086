// A headless game-scene stand-in for the UI tests: a virtual-clock engine with the UI pass and the tween
// library, a 1080x1920 screen (so canvas units equal pixels, with y turned up), one canvas built by the
// game's builder, a director on its own object and a memory preference store for the stored level index.
#pragma once

#include "engine/platform/Prefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"
#include "game/core/StaticHelper.h"
#include "game/services/PersistentData.h"
#include "game/ui/UIBuilder.h"
#include "game/ui/UIDirector.h"
#include "tests/support/SceneFixture.h"

#include <string>

namespace uitest {

class UITestScene : public testsupport::SceneFixture {
public:
    engine::PointerRouter& router = engine::PointerRouter::Install(engine);
    engine::TweenManager& tweens = engine::TweenManager::Install(engine);
    engine::Prefs store;
    engine::Canvas& canvas = game::UIBuilder::Canvas(Scene(), "Canvas");

    UITestScene() {
        router.Screen().SetSize({1080.0f, 1920.0f});
        game::PersistentData::SetStore(&store);
    }
    ~UITestScene() override {
        engine.Shutdown();
        game::PersistentData::SetStore(nullptr);
        game::StaticHelper::Clear();
    }

    // A director on its own object; views are registered on it by the caller.
    game::UIDirector& AddDirector() {
        return Scene().CreateObject("UIDirector").AddComponent<game::UIDirector>();
    }
    void StoreLevelIndex(int index) {
        store.SetString("LEVEL_DATA", "{\"levelIndex\":" + std::to_string(index) + "}");
    }

    // A rectangle whose bottom-left corner is at `at` in its parent, of `size`.
    static engine::UIRect& Box(engine::SceneObject& parent, std::string name, glm::vec2 at, glm::vec2 size) {
        engine::UIRect& rect = engine::UIRect::Create(parent, std::move(name));
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.pivot = {0.0f, 0.0f};
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        return rect;
    }
};

} // namespace uitest
