/*
 * Turns the screen's insets into anchors that are fractions of the parent's rectangle, so the
 * element covers the safe area whatever part of the canvas the parent spans.
 */
#include "engine/ui/SafeArea.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIScreen.h"

namespace engine {

void SafeArea::Apply(UIRect& rect, const UIRect& parent, const Canvas& canvas, const UIScreen& screen) const {
    const SafeAreaInsets insets = screen.Insets();
    const float scale = canvas.ScaleFactor();
    const Bounds2 canvasScreen{{0.0f, 0.0f}, canvas.Size()};
    // Dividing by the canvas scale turns insets into canvas units: 90 at scale 1.5 becomes 60, an
    // anchor of 0.1 under a parent 600 wide starting at 0.
    const Bounds2 safe{{applyLeft ? insets.left / scale : 0.0f, applyBottom ? insets.bottom / scale : 0.0f},
                       {canvasScreen.max.x - (applyRight ? insets.right / scale : 0.0f),
                        canvasScreen.max.y - (applyTop ? insets.top / scale : 0.0f)}};
    const Bounds2& area = parent.CanvasBounds();
    const glm::vec2 size = area.Size();
    // An empty parent would divide by zero below, so the anchors stay as they were.
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    rect.SetAnchors((safe.min - area.min) / size, (safe.max - area.min) / size);
    rect.SetOffsets(glm::vec2(0.0f), glm::vec2(0.0f));
}

} // namespace engine
