#include "engine/render/Camera.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(cameraToWorld);
}

namespace {
// How much taller than the given extent a view of `aspect` must be to keep the width of `keepBelow`.
float WidthKeepingStretch(float aspect, float keepBelow) {
    return keepBelow > 0.0f && aspect > 0.0f && aspect < keepBelow ? keepBelow / aspect : 1.0f;
}
} // namespace

float Camera::FieldOfViewFor(float viewAspect) const {
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    const float stretch = WidthKeepingStretch(viewAspect, keepWidthBelowAspect);
    if (stretch == 1.0f) return fov;
    return std::min(179.0f, glm::degrees(2.0f * std::atan(std::tan(glm::radians(fov) * 0.5f) * stretch)));
}

glm::mat4 Camera::ProjectionMatrix(float viewAspect) const {
    const float a = viewAspect > 0.0f ? viewAspect : 1.0f;
    const float nearPlane = std::max(nearClip, 1e-4f);
    const float farPlane = std::max(farClip, nearPlane + 1e-3f);
    // GL clip space with the camera looking down +Z: the left-handed forms of the usual matrices.
    if (projection == Projection::Orthographic) {
        const float h = orthographicSize * WidthKeepingStretch(a, keepWidthBelowAspect);
        return glm::orthoLH_NO(-h * a, h * a, -h, h, nearPlane, farPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(FieldOfViewFor(a)), a, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // In perspective w equals the depth, so a point in the camera's own plane has no projection;
    // it reads as the viewport's centre.
    if (std::abs(clip.w) < 1e-8f) return {0.5f, 0.5f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    // Half the view's height at that depth; the width follows from the aspect.
    const float halfHeight = projection == Projection::Orthographic
                                 ? orthographicSize * WidthKeepingStretch(aspect, keepWidthBelowAspect)
                                 : viewport.z * std::tan(glm::radians(FieldOfViewFor(aspect)) * 0.5f);
    const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * halfHeight * aspect,
                          (viewport.y * 2.0f - 1.0f) * halfHeight, viewport.z};
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

} // namespace engine
