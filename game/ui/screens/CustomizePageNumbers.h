// The row of page markers under the customize screen's pages: one per page, the current one enlarged to
// 1.25. A marker has two children, "Active" (shown on the current page's marker) and "InActive".
// Hooks: none. Peers: the marker template, TweenManager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class CustomizePageNumbers : public engine::Component {
public:
    static constexpr float ACTIVE_SCALE = 1.25f;
    static constexpr float DURATION = 0.35f;
    static constexpr const char* ACTIVE = "Active";
    static constexpr const char* INACTIVE = "InActive";
    static constexpr const char* BROKEN_TEMPLATE =
        "Page Number incorrect children (needs \"Active\" and \"InActive\")";

    engine::Template prefabNumber;
    engine::SceneObject* target = nullptr; // the markers' parent; the component's own object when unset
    std::vector<engine::SceneObject*> pageNumbers;

    void Init(int pageCount);
    void SetPage(int page, bool with_animation);
    void ShowNumber(engine::SceneObject& marker, bool with_animation);
    void HideNumber(engine::SceneObject& marker, bool with_animation);

private:
    // False, with the error logged, for a marker without both children.
    bool SetMarker(engine::SceneObject& marker, bool active, float scale, bool with_animation);
};

} // namespace game
