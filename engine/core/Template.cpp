/*
 * Runs a builder on a new or existing root inside an engine creation batch, which the guard closes
 * on return or throw.
 */
#include "engine/core/Template.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Closes the engine's creation batch even when a builder throws.
struct BatchGuard {
    Engine& engine;
    explicit BatchGuard(Engine& e) : engine(e) { engine.BeginBatch(); }
    ~BatchGuard() { engine.EndBatch(); }
};
} // namespace

SceneObject& Template::Instantiate(Scene& scene, SceneObject* parent) const {
    BatchGuard guard(scene.GetEngine());
    // With a parent, the new object joins the parent's scene, and `scene` serves only to reach the
    // engine. An empty builder still yields a bare named object.
    SceneObject& root = parent ? parent->CreateChild(name) : scene.CreateObject(name);
    if (builder) builder(root);
    return root;
}

void Template::BuildOn(SceneObject& root) const {
    BatchGuard guard(root.GetEngine());
    if (builder) builder(root);
}

SceneObject& Template::Instantiate(SceneObject& parent) const {
    return Instantiate(parent.GetScene(), &parent);
}

} // namespace engine
