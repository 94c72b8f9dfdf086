// Fits the element to the screen's safe area (UIScreen's insets), edge by edge, so content stays clear of
// notches and home bars. The UI pass sets the element's anchors from its parent's rectangle (which should not
// be rotated or scaled) and zeroes its offsets, before the element is placed.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class UIRect;
class UIScreen;

class SafeArea : public Component {
public:
    bool applyTop = true;
    bool applyBottom = true;
    bool applyLeft = true;
    bool applyRight = true;

    void Apply(UIRect& rect, const UIRect& parent, const Canvas& canvas, const UIScreen& screen) const;
};

} // namespace engine
