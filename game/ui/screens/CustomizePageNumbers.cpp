/*
 * Creates one marker per page and shows which page is current. Init must run before SetPage, which
 * visits every marker in `pageNumbers` and passes it to SetMarker, where the children are switched
 * and the scale is set.
 */
#include "game/ui/screens/CustomizePageNumbers.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

// Appends without clearing, so call it once: Init(3) twice would leave 6 markers. An invalid
// template yields none.
void CustomizePageNumbers::Init(int pageCount) {
    engine::SceneObject& parent = target ? *target : Object();
    for (int i = 0; i < pageCount && prefabNumber.IsValid(); ++i)
        pageNumbers.push_back(&prefabNumber.Instantiate(parent));
}

// A page outside the range, such as -1, leaves every marker inactive.
void CustomizePageNumbers::SetPage(int page, bool with_animation) {
    for (std::size_t i = 0; i < pageNumbers.size(); ++i)
        if (static_cast<int>(i) == page)
            ShowNumber(*pageNumbers[i], with_animation);
        else
            HideNumber(*pageNumbers[i], with_animation);
}

void CustomizePageNumbers::ShowNumber(engine::SceneObject& marker, bool with_animation) {
    SetMarker(marker, true, ACTIVE_SCALE, with_animation);
}

void CustomizePageNumbers::HideNumber(engine::SceneObject& marker, bool with_animation) {
    SetMarker(marker, false, 1.0f, with_animation);
}

bool CustomizePageNumbers::SetMarker(engine::SceneObject& marker, bool active, float scale,
                                     bool with_animation) {
    engine::SceneObject* on = marker.Find(ACTIVE);
    engine::SceneObject* off = marker.Find(INACTIVE);
    if (!on || !off) {
        engine::Log::Error(BROKEN_TEMPLATE);
        return false;
    }
    on->SetActive(active);
    off->SetActive(!active);
    auto* tweens = engine::TweenManager::Find(GetEngine());
    // Stops an earlier resize first, or fast page changes would leave two tweens writing one
    // scale.
    if (tweens) tweens->KillTarget(&marker.transform);
    if (with_animation && tweens)
        tweens->Scale(marker.transform, scale, DURATION).TieTo(marker);
    else
        marker.transform.SetLocalScale(glm::vec3(scale));
    return true;
}

} // namespace game
