/*
 * Translates between the property text of data files and the enum plus material name, and works
 * out how long a clip lasts. ParseProperty and PropertyText read the same two tables in opposite
 * directions, so a new entry serves both.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

namespace {

// Names are compared whole, so "localScale" cannot capture "localScale.x" whatever the order.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 10> TRANSFORM_PROPERTIES{{
    {"localPosition.x", AnimatedProperty::PositionX},
    {"localPosition.y", AnimatedProperty::PositionY},
    {"localPosition.z", AnimatedProperty::PositionZ},
    {"localEulerAngles.x", AnimatedProperty::EulerX},
    {"localEulerAngles.y", AnimatedProperty::EulerY},
    {"localEulerAngles.z", AnimatedProperty::EulerZ},
    {"localScale.x", AnimatedProperty::ScaleX},
    {"localScale.y", AnimatedProperty::ScaleY},
    {"localScale.z", AnimatedProperty::ScaleZ},
    {"localScale", AnimatedProperty::ScaleUniform},
}};

constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 4> CHANNELS{{
    {".r", AnimatedProperty::MaterialRed},
    {".g", AnimatedProperty::MaterialGreen},
    {".b", AnimatedProperty::MaterialBlue},
    {".a", AnimatedProperty::MaterialAlpha},
}};

constexpr std::string_view MATERIAL = "material.";

} // namespace

float AnimationClip::Length() const {
    // A set length wins even when keys or events lie beyond it. Otherwise the latest end counts:
    // curves ending at 1.5 and an event at 2 give 2, and a clip with neither gives 0.
    if (length > 0.0f) return length;
    float end = 0.0f;
    for (const ClipCurve& c : curves)
        end = std::max(end, c.curve.EndTime());
    for (const AnimationEvent& e : events)
        end = std::max(end, e.time);
    return end;
}

bool AnimationClip::ParseProperty(std::string_view text, AnimatedProperty& property,
                                  std::string& materialProperty) {
    for (const auto& [name, value] : TRANSFORM_PROPERTIES)
        if (text == name) {
            property = value;
            materialProperty.clear();
            return true;
        }
    if (!text.starts_with(MATERIAL)) return false;
    std::string_view rest = text.substr(MATERIAL.size());
    // Written before the name is checked, so callers may use the property only after a true
    // result.
    property = AnimatedProperty::MaterialFloat;
    // "material.tint.r" gives "tint" and MaterialRed. The size test keeps a bare ".r" from
    // becoming an empty name; its dot is then refused below.
    for (const auto& [suffix, value] : CHANNELS)
        if (rest.size() > suffix.size() && rest.ends_with(suffix)) {
            rest.remove_suffix(suffix.size());
            property = value;
            break;
        }
    // A dot still left means an unknown channel or a nested name, as in "material.tint.x".
    if (rest.empty() || rest.find('.') != std::string_view::npos) return false;
    materialProperty = std::string(rest);
    return true;
}

std::string AnimationClip::PropertyText(AnimatedProperty property, const std::string& materialProperty) {
    for (const auto& [name, value] : TRANSFORM_PROPERTIES)
        if (value == property) return std::string(name);
    std::string text = std::string(MATERIAL) + materialProperty;
    // MaterialFloat matches no channel, so its text ends with the plain name.
    for (const auto& [suffix, value] : CHANNELS)
        if (value == property) text += suffix;
    return text;
}

} // namespace engine
