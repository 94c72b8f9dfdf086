/*
 * Converts the screen's bottom inset to canvas units once and writes it, scaled and negated, as
 * the element's y.
 */
#include "game/ui/ScreenSafeAreaHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"

namespace game {

float ScreenSafeAreaHelper::InsetInCanvasUnits(float bottomInsetPixels, float referenceHeight,
                                               float screenHeightPixels) {
    // Written as a negation so NaN is turned away along with zero and negative heights.
    if (!(screenHeightPixels > 0.0f)) return 0.0f;
    // An inset of 100 px on a 2400 px high screen with reference height 1920 gives 100 × 0.8 = 80
    // units.
    return bottomInsetPixels * (referenceHeight / screenHeightPixels);
}

void ScreenSafeAreaHelper::OnFirstFrame() {
    const auto* screen = GetEngine().GetSystem<engine::UIScreen>();
    auto* rect = Object().GetComponent<engine::UIRect>();
    const auto* canvas = Object().GetComponentInParent<engine::Canvas>();
    if (!screen || !rect || !canvas) return;
    const float inset =
        InsetInCanvasUnits(screen->Insets().bottom, canvas->referenceResolution.y, screen->Size().y);
    // Replaces the y the scene gave; it is not added to it.
    if (inset > 0.0f) rect->anchoredPosition.y = -inset * offset;
}

} // namespace game
