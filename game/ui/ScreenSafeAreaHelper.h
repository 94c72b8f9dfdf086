// Moves an element clear of the home bar: before its first frame, when the screen's safe area starts above
// the bottom edge, the element's anchored y becomes −(bottom inset in canvas units) × `offset`, the inset
// converted by the canvas scaler's reference height over the screen height. With no bottom inset the element
// stays where it is. Hooks: OnFirstFrame. Peers: engine::UIScreen, the enclosing engine::Canvas, the
// element's engine::UIRect.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ScreenSafeAreaHelper : public engine::Component {
public:
    float offset = 1.0f;

    // The bottom inset in canvas units of a canvas whose scaler's reference height is `referenceHeight`.
    static float InsetInCanvasUnits(float bottomInsetPixels, float referenceHeight, float screenHeightPixels);

    void OnFirstFrame() override;
};

} // namespace game
