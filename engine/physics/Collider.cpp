/*
 * Ties a collider to its engine's physics world: activation registers it, deactivation or
 * destruction takes it out, and a non-null `world` tells whether there is anything to undo. Shape
 * and bounds are computed anew from the current transform on each call, independent of the copies
 * the world caches.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"

#include <fmt/format.h>

namespace engine {

Collider::~Collider() {
    // Normally OnDeactivate has unregistered already; this keeps the world from holding a freed collider if a
    // component is ever torn down without it.
    if (world) world->Unregister(*this);
}

WorldShape Collider::ComputeWorldShape() const {
    return MakeWorldShape(GetTransform().LocalToWorld());
}

Aabb Collider::Bounds() const {
    return shapes::Bounds(ComputeWorldShape());
}

// Searches from the collider's own object towards the root, so the nearest body wins. An inactive
// body does not end the search; the next one above takes over.
KinematicBody* Collider::AttachedBody() const {
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* body = dynamic_cast<KinematicBody*>(c.get()); body && body->IsActiveAndEnabled())
                return body;
    return nullptr;
}

void Collider::OnActivate() {
    PhysicsWorld* found = GetEngine().GetSystem<PhysicsWorld>();
    if (!found) {
        Log::Warning(fmt::format("{} on '{}' has no physics world to join; it reports no contacts.",
                                 TypeName(), Object().name));
        return;
    }
    found->Register(*this);
}

void Collider::OnDeactivate() {
    if (world) world->Unregister(*this);
}

} // namespace engine
