#include "game/ui/BannerStrip.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/services/Obrik.h"

namespace game {

void BannerStrip::OnCreate() {
    engine::SceneObject& self = Object();
    // A rect that is already on the object is reused and stretched, so the component works on
    // prepared and bare objects alike.
    if (auto* rect = self.GetComponent<engine::UIRect>())
        rect->FillParent();
    else
        self.AddComponent<engine::UIRect>().FillParent();
    if (!self.GetComponent<engine::SafeArea>()) self.AddComponent<engine::SafeArea>();

    strip = &engine::UIRect::Create(self, "BannerStrip");
    // The anchors span the parent's full width at its bottom edge, so a sizeDelta of {0, 150}
    // means no extra width and a height of 150 units.
    strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip->pivot = {0.5f, 0.0f};
    strip->anchoredPosition = glm::vec2(0.0f);
    strip->sizeDelta = {0.0f, HEIGHT};
    auto& back = strip->Object().AddComponent<engine::Image>();
    back.color = color;

    engine::UIRect& labelRect = engine::UIRect::Create(strip->Object(), "Label");
    labelRect.FillParent();
    auto& label = labelRect.Object().AddComponent<engine::Text>();
    label.text = LABEL;
    label.color = textColor;
    label.fontSize = HEIGHT * 0.36f;
    label.wrap = false;
    Follow();
}

void BannerStrip::OnFrame() {
    Follow();
}

void BannerStrip::Follow() {
    if (!strip) return;
    const bool shown = Obrik::StandIn().IsBannerShown();
    // Toggles the child, not this component's own object, and only when the state differs.
    if (strip->Object().ActiveSelf() != shown) strip->Object().SetActive(shown);
}

} // namespace game
