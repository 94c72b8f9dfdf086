// Finds which colliders touch after every physics step and tells the components about it, and answers ray and
// sphere queries. An engine system: install it once with PhysicsWorld::Install(engine) before building
// scenes, and reach it with engine.GetSystem<PhysicsWorld>().
//
// After each physics step (AfterPhysicsStep) it applies the bodies' pending moves, refreshes the world shape
// of every collider whose transform or shape fields changed, finds the touching pairs and delivers
// OnContactBegin / OnContactStay / OnContactEnd to every active component of each collider's object and, for
// a collider below its body's object, of the body's object too.
//   - A pair counts only when at least one side belongs to a KinematicBody; two static colliders never
//     report, and colliders of one body never report each other. Triggers and solid colliders report alike;
//     Contact::isTrigger tells them apart.
//   - The 32 x 32 layer matrix (SceneObject::layer, default: every layer meets every layer) filters pairs.
//     An object with a layer outside 0..31 meets nothing.
//   - Order: pairs in ascending order of (lower collider id, higher collider id), ids counting colliders in
//     the order they first joined; within a pair the lower id's side first, its object before its body's
//     object, components in their object's order. Nothing depends on where objects sit in memory.
//   - A collider that is disabled, deactivated or destroyed stops reporting at once and its pairs end
//     silently: no OnContactEnd on either side, and it is not mentioned by events still pending in the same
//     step. A collider destroyed from a contact callback still exists until the end of the frame, so the
//     event under way still reaches its partner's side. When it comes back (reactivated) it begins anew.
//   - A pair that stops touching, or stops qualifying (layer matrix, body removed) while both colliders live,
//     gets OnContactEnd.
//   - Detection is discrete, at the end of each step: a move longer than a thin collider can pass through it.
// Broad phase: a sweep along one axis (chosen by the spread of the colliders when the order is rebuilt) over
// an order kept sorted by insertion, so a step with few moving colliders costs little more than one pass.
// Steady state allocates nothing: every list is kept and reused.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WorldShape.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

namespace engine {

class Engine;
class KinematicBody;
class SceneObject;

enum class QueryTriggers { Include, Ignore };
// AllPairs tests every pair: slow, kept as the reference the sweep is measured and checked against.
enum class BroadPhase { SweepAndPrune, AllPairs };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f}; // outward, at `point`
    float distance = 0.0f;
};

struct PhysicsStepStats {
    std::size_t colliders = 0; // registered colliders
    std::size_t moved = 0;     // colliders whose world shape was recomputed
    std::size_t tested = 0;    // pairs given to the exact shape test
    std::size_t touching = 0;  // pairs in contact after the step
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr std::uint32_t ALL_LAYERS = 0xffffffffu;

    // Adds the world to the engine (once; later calls return the same world). Colliders and bodies already
    // active join it.
    static PhysicsWorld& Install(Engine& engine);

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    void SetBroadPhase(BroadPhase mode) { broadPhase = mode; }
    BroadPhase GetBroadPhase() const { return broadPhase; }

    // Nearest collider entered by the ray within maxDistance, on a layer in layerMask. Rays starting inside a
    // collider do not hit it. Equal distances go to the older collider.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = ALL_LAYERS,
                                      QueryTriggers triggers = QueryTriggers::Include);
    // Colliders overlapping the sphere, in id order, into `results` (cleared first; reuse it to avoid
    // allocating).
    void OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                       std::vector<Collider*>& results, QueryTriggers triggers = QueryTriggers::Include);
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask = ALL_LAYERS,
                                         QueryTriggers triggers = QueryTriggers::Include);

    // Brings the cached world shapes up to date with the transforms; queries do this themselves.
    void SyncTransforms();
    // One detection and delivery pass; the engine runs it after every physics step.
    void Step();
    void AfterPhysicsStep(Engine&) override { Step(); }

    const PhysicsStepStats& LastStepStats() const { return stats; }
    std::uint64_t StepCount() const { return stepCount; }
    std::size_t ColliderCount() const;

private:
    friend class Collider;
    friend class KinematicBody;

    // The local pose of one object on a collider's chain up to the root, as last measured.
    struct LocalPose {
        const SceneObject* object = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // Deeper chains are measured again every step.
    static constexpr int CHAIN_DEPTH = 6;
    enum class ChainChange { None, Moved, Relinked };
    struct Entry {
        Collider* collider = nullptr; // null once unregistered, until the table is compacted
        KinematicBody* body = nullptr;
        WorldShape shape;
        Aabb bounds;
        std::array<LocalPose, CHAIN_DEPTH> chain{};
        int chainLength = -1; // objects in `chain`; -1 when unknown or too deep
        // The collider's transform's world stamp when `chain` was last compared: while it stays the same,
        // nothing on the chain changed and the comparison is skipped.
        std::uint64_t worldStamp = 0;
        Collider::ShapeKey key{};
        std::uint64_t bodyVersion = 0;
        std::uint32_t id = 0;
        std::uint32_t layerBit = 0;
        int layer = -1;
        bool live = false;
        bool trigger = false;
        bool fresh = true;
    };
    struct SweepItem {
        float min;
        float max;
        std::uint32_t entry;
    };
    struct Pair {
        std::uint64_t key; // lower id in the high half
        Collider* a;       // lower id; null once the pair is dropped
        Collider* b;
    };
    enum class EventKind : std::uint8_t { Begin, Stay, End };
    struct PendingEvent {
        EventKind kind;
        Collider* a;
        Collider* b;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void RegisterBody(KinematicBody& body);
    void UnregisterBody(KinematicBody& body);

    void Compact();
    void RefreshEntries();
    static ChainChange CompareChain(const Entry& entry, const SceneObject& object);
    static void RecordChain(Entry& entry, const SceneObject& object);
    KinematicBody* ResolveBody(const SceneObject& object) const;
    KinematicBody* BodyFor(Collider& collider);
    void SortSweep();
    void FindPairsBySweep();
    void FindAllPairs();
    void TryPair(const Entry& first, const Entry& second);
    void BuildEvents();
    void Deliver();
    static const char* HookName(EventKind kind);
    void DeliverSide(std::size_t eventIndex, bool sideA);
    void DeliverToObject(std::size_t eventIndex, bool sideA, SceneObject& object);

    std::vector<Entry> entries;
    std::vector<SweepItem> sweep;
    std::vector<std::int32_t> remap;
    std::vector<KinematicBody*> bodies;
    std::vector<Pair> previous;
    std::vector<Pair> current;
    std::vector<PendingEvent> events;
    std::array<std::uint32_t, 32> layerMasks;
    PhysicsStepStats stats;
    BroadPhase broadPhase = BroadPhase::SweepAndPrune;
    std::uint64_t stepCount = 0;
    std::uint64_t bodyVersion = 1;
    std::uint32_t nextId = 0;
    std::size_t joinedSinceSort = 0;
    int sweepAxis = 2;
    bool needsCompaction = false;
    bool inStep = false;
};

} // namespace engine
