// Shared pieces of the physics tests: an engine with a virtual clock and the physics world installed, a
// component that writes every contact it hears into a journal, and helpers to place shapes.
#pragma once

#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace physicstest {

// Holds copies of names, tags and flags instead of pointers, so a record can still be read after a
// test has destroyed the objects it tells about.
struct ContactRecord {
    std::uint64_t step = 0;
    std::string kind; // "begin", "stay", "end"
    // The object whose component was called. It differs from `collider` when a body hears about a
    // collider on one of its children.
    std::string receiver;
    std::string collider; // name of the object carrying Contact::collider
    std::string other;
    std::string otherTag;
    bool isTrigger = false;
    bool hasBody = false;
    bool hasOtherBody = false;

    // "receiver kind other", enough to compare orders.
    std::string Line() const { return receiver + " " + kind + " " + other; }
};

// Recorders of one scene share a single journal, so its order is the order of delivery across
// objects. The journal is held by reference and must outlive any callback.
class ContactRecorder : public engine::Component {
public:
    explicit ContactRecorder(std::vector<ContactRecord>& journal) : journal(journal) {}
    void OnContactBegin(const engine::Contact& c) override { Write("begin", c); }
    void OnContactStay(const engine::Contact& c) override { Write("stay", c); }
    void OnContactEnd(const engine::Contact& c) override { Write("end", c); }

private:
    void Write(const char* kind, const engine::Contact& c) {
        ContactRecord r;
        // Needs a PhysicsWorld in the engine; the pointer is used without a check. Reading the
        // count inside the callback stamps the record with the step that delivers it.
        r.step = GetEngine().GetSystem<engine::PhysicsWorld>()->StepCount();
        r.kind = kind;
        r.receiver = Object().name;
        r.collider = c.collider->Object().name;
        r.other = c.otherObject->name;
        r.otherTag = std::string(c.otherTag);
        r.isTrigger = c.isTrigger;
        r.hasBody = c.body != nullptr;
        r.hasOtherBody = c.otherBody != nullptr;
        journal.push_back(r);
    }
    std::vector<ContactRecord>& journal;
};

struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f}; // degrees
    glm::vec3 scale{1.0f};
};

// Sets local values, so for a child the pose is relative to its parent.
inline void Apply(engine::SceneObject& object, const Pose& pose) {
    object.transform.SetLocalPosition(pose.position);
    object.transform.SetLocalRotation(engine::math::Euler(pose.euler));
    object.transform.SetLocalScale(pose.scale);
}

// Owns the engine, the physics world and the journal for one test. Tests place objects, run steps
// and compare the journal, often clearing it between phases so that only new events remain.
class PhysicsScene {
public:
    PhysicsScene() : world(engine::PhysicsWorld::Install(engine)) {}

    engine::Scene& Scene() { return engine.ActiveScene(); }

    engine::SceneObject& Create(const std::string& name, const Pose& pose = {},
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = parent ? parent->CreateChild(name) : Scene().CreateObject(name);
        Apply(o, pose);
        return o;
    }
    // The recorder goes on before any component the test adds later, so it journals a contact
    // before such a handler can act on it.
    engine::SceneObject& CreateRecorded(const std::string& name, const Pose& pose = {},
                                        engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = Create(name, pose, parent);
        o.AddComponent<ContactRecorder>(journal);
        return o;
    }

    // Runs frames until `count` more physics steps have happened.
    void Steps(int count) {
        // Counts physics steps and not frames, because the two run at different rates: 60 frames
        // bring 50 steps.
        const std::uint64_t target = world.StepCount() + static_cast<std::uint64_t>(count);
        // The guard limits the wait, for example to 8 frames for one step, so a world that stops
        // stepping makes a test fail instead of hang.
        for (int guard = 0; guard < count * 4 + 4 && world.StepCount() < target; ++guard)
            engine.Frame();
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& r : journal)
            out.push_back(r.Line());
        return out;
    }
    // Returns copies in journal order, so the result stays valid after the journal is cleared.
    std::vector<ContactRecord> For(const std::string& receiver) const {
        std::vector<ContactRecord> out;
        for (const auto& r : journal)
            if (r.receiver == receiver) out.push_back(r);
        return out;
    }

    // Must be declared before `world`: members are initialised in declaration order, and the world
    // is installed into this engine.
    engine::Engine engine{true};
    engine::PhysicsWorld& world;
    std::vector<ContactRecord> journal;
};

// The shape is set after the component has been added, so the collider starts with its default
// values. It must be configured before the next step for that step to use the given size and
// trigger flag.
inline engine::BoxCollider& AddBox(engine::SceneObject& o, glm::vec3 size = glm::vec3(1.0f),
                                   bool trigger = false) {
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

inline engine::SphereCollider& AddSphere(engine::SceneObject& o, float radius = 0.5f, bool trigger = false) {
    auto& c = o.AddComponent<engine::SphereCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    return c;
}

// Radius, height and direction have no defaults here, unlike the sizes of the other two helpers,
// so every call states the whole shape.
inline engine::CapsuleCollider& AddCapsule(engine::SceneObject& o, float radius, float height,
                                           engine::CapsuleDirection direction, bool trigger = false) {
    auto& c = o.AddComponent<engine::CapsuleCollider>();
    c.radius = radius;
    c.height = height;
    c.direction = direction;
    c.isTrigger = trigger;
    return c;
}

} // namespace physicstest
