// One animation as data: float curves over time, each bound to a property of an object found by a path of
// child names below the animated object ("" is the object itself), and named events at set times. Clips are
// shared between animators and never changed while they play. Properties are written as text in data files:
//   localPosition.x|y|z   localEulerAngles.x|y|z (degrees)   localScale.x|y|z   localScale (all three)
//   material.<name>       a float of the MeshRenderer's material on that object
//   material.<name>.r|g|b|a  one channel of a colour of that material
#pragma once

#include "engine/render/FloatCurve.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    ScaleUniform,
    MaterialFloat,
    MaterialRed,
    MaterialGreen,
    MaterialBlue,
    MaterialAlpha,
};

struct ClipCurve {
    std::string path; // child names separated by '/'; empty: the animated object
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::string materialProperty; // material properties only
    FloatCurve curve;
};

struct AnimationEvent {
    float time = 0.0f;    // seconds into the clip
    std::string callback; // the name handed to the animator's handlers
};

class AnimationClip {
public:
    std::string name;
    // Seconds; 0 or less: up to the last key or event.
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;

    float Length() const;

    // The property text of data files; false when it names no property we animate.
    static bool ParseProperty(std::string_view text, AnimatedProperty& property,
                              std::string& materialProperty);
    static std::string PropertyText(AnimatedProperty property, const std::string& materialProperty);
    static bool IsMaterial(AnimatedProperty property) { return property >= AnimatedProperty::MaterialFloat; }
};

} // namespace engine
