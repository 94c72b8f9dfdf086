// A UI image: a tinted rectangle or sprite that can be partly filled (loading bars, gauges, radial timers)
// and have rounded corners. It is what the pointer hits when it is a raycast target. Layout and drawing come
// from the UI pass (UILayout, UIBatch); this holds what the game and tweens change. Fill: Horizontal fills
// from the left (Start) or the right (End); Vertical from the bottom (Start) or the top (End); Radial sweeps
// around the centre from 12 o'clock (Start) or 6 o'clock (End), clockwise or not.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/SpriteAtlas.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {

class Image : public Component {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial };
    enum class FillOrigin { Start, End };

    glm::vec4 color{1.0f};
    std::string sprite; // name of a sprite in the UI atlas; empty: a plain (possibly rounded) rectangle
    float cornerRadius = 0.0f; // in reference pixels
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Start;
    bool fillClockwise = true;
    // Hit by the pointer (and so counts as "over UI"); an image with zero alpha still blocks when set.
    bool raycastTarget = true;
    // Multiplies color when drawn; owned by the control that uses this image (a button's pressed and disabled
    // tints), so colour tweens and control states never overwrite each other.
    glm::vec4 tint{1.0f};

    float FillAmount() const { return fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    friend class UIBatch;

    float fillAmount = 1.0f;
    // The atlas lookup of `sprite`, redone only when the name or the atlas changes.
    std::string resolvedName;
    const SpriteAtlas* resolvedAtlas = nullptr;
    SpriteFrame resolvedFrame;
    bool resolvedFound = false;
    bool resolvedOnce = false;
};

} // namespace engine
