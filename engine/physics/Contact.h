// What a component learns about a contact: which of its colliders touches which other collider, the other
// object and its tag, and the bodies involved. The engine passes it to OnContactBegin/Stay/End of every
// active component on the collider's object and, for a collider that belongs to a body higher up, on the
// body's object too. The pointers and the tag view are valid for the duration of the callback only.
#pragma once

#include <string_view>

namespace engine {

class Collider;
class KinematicBody;
class SceneObject;

struct Contact {
    Collider* collider = nullptr;       // the receiving side's collider (on this object or below its body)
    KinematicBody* body = nullptr;      // the body `collider` belongs to; null for a static collider
    Collider* otherCollider = nullptr;  // the collider on the other side
    SceneObject* otherObject = nullptr; // the object that carries `otherCollider`
    std::string_view otherTag;          // otherObject->tag, e.g. "Obstacle"
    KinematicBody* otherBody = nullptr; // the body `otherCollider` belongs to; null for a static collider
    bool isTrigger = false;             // at least one of the two colliders is a trigger
};

} // namespace engine
