/*
 * Moves a prop by sampling one repeating curve at two phases, one for height and one for tilt. The
 * phases are fixed on the first frame, and each physics step computes the pose afresh from the
 * clock, so no error builds up.
 */
#include "game/view/BuoyAnimator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

#include <cmath>
#include <functional>
#include <random>

namespace game {

engine::FloatCurve BuoyAnimator::DefaultCurve() {
    engine::FloatCurve swell;
    swell.AddKey(0.0f, -1.0f);
    swell.AddKey(0.5f, 1.0f);
    swell.AddKey(1.0f, -1.0f);
    swell.preWrap = engine::FloatCurve::WrapMode::Loop;
    swell.postWrap = engine::FloatCurve::WrapMode::Loop;
    return swell;
}

float BuoyAnimator::Sample(float time) const {
    return curve.Evaluate(time);
}

void BuoyAnimator::OnFirstFrame() {
    // Drawn from where the prop stands, so a level looks the same on every run and draws nothing from the
    // level's own random stream.
    const glm::vec3 at = GetTransform().Position();
    // Without the shift, x 3, z 5 and x 5, z 3 would give the same seed, and a prop with x equal
    // to z would get seed 1.
    const std::size_t seed = std::hash<float>{}(at.x) ^ (std::hash<float>{}(at.z) << 1u);
    std::minstd_rand random(static_cast<std::minstd_rand::result_type>(seed | 1u));
    offset = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    rotationOffset = offset + 0.75f;
}

void BuoyAnimator::OnPhysicsStep() {
    const float t = GetEngine().GetClock().Time();
    const float a = Sample(t * amplitude + offset);
    const float b = Sample(t * amplitude + rotationOffset);
    engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.LocalPosition();
    // Replaces the local height outright, so the prop bobs around its parent's zero level.
    position.y = a * magnitude;
    transform.SetLocalPosition(position);
    glm::vec3 euler = transform.LocalEulerAngles();
    euler.x = b * rotationAmount;
    transform.SetLocalEulerAngles(euler);
}

} // namespace game
