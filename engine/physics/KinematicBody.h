// A body that code moves: no forces, no gravity, no pushing. The colliders on its object and below it
// belong to it (one body owns a subtree up to the next body), so they report contacts with static colliders
// and with other bodies, and the body's own object hears about every contact of its colliders.
// Move it through its transform (a teleport) or with MovePosition / MoveRotation, which land at the end of
// the current physics step (or of the next one, when called outside a step), just before contacts are found.
// Hooks: OnActivate / OnDeactivate (joins and leaves the PhysicsWorld; a pending move is applied on leaving).
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class PhysicsWorld;

class KinematicBody : public Component {
public:
    ~KinematicBody() override;

    // Where the body will be after the step: the pending target if a move is under way, else the transform.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // Moves the body over the physics step (world space).
    void MovePosition(glm::vec3 worldPosition);
    void MoveRotation(glm::quat worldRotation);
    // Teleports at once and drops a pending move on that channel.
    void SetPosition(glm::vec3 worldPosition);
    void SetRotation(glm::quat worldRotation);
    bool HasPendingMove() const { return hasPendingPosition || hasPendingRotation; }
    // Puts a pending move into the transform now; the world calls this before it looks for contacts.
    void ApplyPendingMove();

    void OnActivate() final;
    void OnDeactivate() final;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr; // set while registered
    glm::vec3 pendingPosition{0.0f};
    glm::quat pendingRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasPendingPosition = false;
    bool hasPendingRotation = false;
};

} // namespace engine
