#include "game/devtools/Line.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIRect.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace game {

void Line::Apply() {
    auto* rect = Object().GetComponent<engine::UIRect>();
    if (!rect) return;
    const glm::vec2 from{p0};
    const glm::vec2 to{p1};
    const glm::vec2 along = to - from;
    const float length = glm::length(along);
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->pivot = glm::vec2(0.5f);
    rect->anchoredPosition = (from + to) * 0.5f;
    // A little longer than the segment, so the bars of a polyline meet without gaps at its bends.
    rect->sizeDelta = length > 0.0f ? glm::vec2(length + thickness * 0.5f, thickness) : glm::vec2(0.0f);
    const float angle = length > 0.0f ? std::atan2(along.y, along.x) : 0.0f;
    GetTransform().SetLocalRotation(glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f)));
}

} // namespace game
