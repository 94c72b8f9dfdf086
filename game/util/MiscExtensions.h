// Value mapping; the finish gauge turns its needle with it.
#pragma once

namespace game {

class MiscExtensions {
public:
    MiscExtensions() = delete;

    // Maps `value` linearly from [from1, to1] onto [from2, to2]; values outside the first range map outside
    // the second (no clamping).
    static float Map(float value, float from1, float to1, float from2, float to2);
};

} // namespace game
