// A UI image: a tinted rectangle or sprite that can be partly filled (loading bars, gauges, radial timers).
// Drawing and layout come from the UI canvas; this holds what the game and tweens change.
#pragma once

#include "engine/core/Component.h"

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

    float FillAmount() const { return fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    float fillAmount = 1.0f;
};

} // namespace engine
