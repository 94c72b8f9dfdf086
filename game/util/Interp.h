// Sine-shaped interpolation between two values, used by the paged scroll view.
#pragma once

namespace game {

class Interp {
public:
    Interp() = delete;

    // From a to b as t goes from 0 to 1 (t is clamped): fast at the start, slow at the end.
    static float SineIn(float a, float b, float t);
    // From a to b as t goes from 0 to 1 (t is clamped): slow at the start, fast at the end.
    static float SineOut(float a, float b, float t);
};

} // namespace game
