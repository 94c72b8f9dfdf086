// Moves the camera rig's root after its target (the boat) every frame, once everything else has moved, and
// can aim the root at the target. Each world axis follows on its own, by a share of the way from the rig's
// start position, and the root catches up at a rate: the default rate reaches the target in one frame,
// smaller ones give an exponential catch-up.
// Hooks: OnFirstFrame (records the start position), OnLateFrame (the follow step). Switched off (disabled)
// while the game controller glides the rig to the finish, and on again when the menu returns.
// Peers: none reached; CameraPreset writes the catch-up rate, the game controller enables and disables it.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {
class SceneObject;
}

namespace game {

class CameraFollow : public engine::Component {
public:
    engine::SceneObject* Target = nullptr; // the object followed; nothing happens without one
    glm::vec3 distance{0.0f};              // world offset of the rig from the target
    bool _FollowX = true;                  // follow the target along that world axis
    bool _FollowY = true;
    bool _FollowZ = true;
    bool lookAt = true;            // aim the rig at the target
    float _LookAtStrength = 1.0f;  // share of the aiming angles applied, 0..1
    float _FollowXStrength = 1.0f; // share of the way from the start position to the followed one, per axis
    float _FollowYStrength = 1.0f;
    float _FollowZStrength = 1.0f;
    float _FollowSpeed = 100.0f; // per second: the share of the way left covered in a second
    // Reference point of the follow strengths: the rig's position before its first frame.
    glm::vec3 _StartPosition{0.0f};

    // Authoring: the offset becomes the rig's position minus the target's.
    void Recalculate();
    // Authoring: one follow step now, with this frame's time.
    void Reposition();

    void OnFirstFrame() override;
    void OnLateFrame() override;

private:
    void FollowStep(float deltaTime);
    // The target, unless it has been destroyed since it was set.
    engine::SceneObject* LiveTarget();

    const engine::SceneObject* watchedTarget = nullptr;
    std::shared_ptr<const bool> watchedAlive;
};

} // namespace game
