/*
 * Keeps a table of registered colliders with their cached world shape, bounds, body and layer, and
 * turns it into contact callbacks once per step. Step applies pending moves, compacts and
 * refreshes the table, gathers touching pairs in `current`, sorts them, merges them with
 * `previous` into `events` and delivers those. Ray and sphere queries read the same table after
 * SyncTransforms has refreshed it. Colliders may leave while callbacks run: Unregister nulls
 * pointers in place and leaves removal for later, so indices and keys hold during delivery. Cached
 * bodies carry the `bodyVersion` they were resolved under, so a body joining or leaving makes them
 * stale.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Contact.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fmt/format.h>
#include <limits>

namespace engine {

namespace {

// Above this many colliders joining between two steps (a level being built), one full sort beats moving
// each newcomer into place.
constexpr std::size_t FULL_SORT_THRESHOLD = 8;

// Rotation and scale in the columns, position in the last: the object's local matrix, built and chained
// without general 4 x 4 products (the matrices are the larger part of a step's cost).
glm::mat4 LocalAffine(const Transform& t) {
    // The columns of a rotation matrix are the turned local axes, so scaling each column stretches
    // the object along its own axes before it is rotated.
    const glm::mat3 r = glm::mat3_cast(t.LocalRotation());
    return {glm::vec4(r[0] * t.LocalScale().x, 0.0f), glm::vec4(r[1] * t.LocalScale().y, 0.0f),
            glm::vec4(r[2] * t.LocalScale().z, 0.0f), glm::vec4(t.LocalPosition(), 1.0f)};
}

// Both matrices must have 0, 0, 0, 1 as their bottom row, since it is written back without being
// computed. The axes take only the parent's rotation and scale, the position its translation too:
// a child at (1, 0, 0) under a parent at (10, 0, 0) with scale 2 lands at (12, 0, 0).
glm::mat4 ComposeAffine(const glm::mat4& parent, const glm::mat4& child) {
    const glm::mat3 p(parent);
    return {glm::vec4(p * glm::vec3(child[0]), 0.0f), glm::vec4(p * glm::vec3(child[1]), 0.0f),
            glm::vec4(p * glm::vec3(child[2]), 0.0f),
            glm::vec4(p * glm::vec3(child[3]) + glm::vec3(parent[3]), 1.0f)};
}

// Starts with the object's own matrix and puts each ancestor's on the left up to the root, so the
// result maps local points straight to the world.
glm::mat4 WorldMatrix(const SceneObject& object) {
    glm::mat4 m = LocalAffine(object.transform);
    for (const SceneObject* p = object.Parent(); p; p = p->Parent())
        m = ComposeAffine(LocalAffine(p->transform), m);
    return m;
}

// Sorting by this key sorts by the lower id, then by the higher: ids 2 and 7 give
// 0x0000000200000007, which comes before any pair whose lower id is 3. The cast must precede the
// shift, because shifting a 32-bit value by 32 is undefined.
std::uint64_t PairKey(std::uint32_t low, std::uint32_t high) {
    return (static_cast<std::uint64_t>(low) << 32) | high;
}

} // namespace

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<PhysicsWorld>()) return *existing;
    PhysicsWorld& world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    // Components that were active before the world existed are picked up here; the colliders among
    // them that have no id yet get one in the order FindAll lists them.
    for (KinematicBody* body : engine.FindAll<KinematicBody>())
        if (body->IsActiveAndEnabled()) world.RegisterBody(*body);
    for (Collider* collider : engine.FindAll<Collider>())
        if (collider->IsActiveAndEnabled()) world.Register(*collider);
    return world;
}

PhysicsWorld::PhysicsWorld() {
    layerMasks.fill(0xffffffffu);
}

// Clears the back pointers, so a collider or body that outlives the world is not left pointing at
// it.
PhysicsWorld::~PhysicsWorld() {
    for (Entry& e : entries)
        if (e.collider) {
            e.collider->world = nullptr;
            e.collider->slot = -1;
        }
    for (KinematicBody* body : bodies)
        body->world = nullptr;
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA >= Layers::COUNT || layerB < 0 || layerB >= Layers::COUNT) {
        Log::Warning(fmt::format("SetLayerCollision({}, {}): layers run from 0 to 31; nothing changed.",
                                 layerA, layerB));
        return;
    }
    // The matrix is kept symmetric because TryPair reads only the first collider's row, and either
    // collider may come first. Switching off layers 3 and 5 clears bit 5 in row 3 and bit 3 in row
    // 5; with equal layers both writes hit the same bit.
    const std::uint32_t bitA = 1u << layerA;
    const std::uint32_t bitB = 1u << layerB;
    if (collide) {
        layerMasks[layerA] |= bitB;
        layerMasks[layerB] |= bitA;
    } else {
        layerMasks[layerA] &= ~bitB;
        layerMasks[layerB] &= ~bitA;
    }
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA >= Layers::COUNT || layerB < 0 || layerB >= Layers::COUNT) return false;
    return (layerMasks[layerA] >> layerB) & 1u;
}

std::size_t PhysicsWorld::ColliderCount() const {
    std::size_t n = 0;
    for (const Entry& e : entries)
        if (e.collider) ++n;
    return n;
}

// Joining twice changes nothing. Ids start at 1 and survive leaving, so a collider that rejoins
// keeps its place in the delivery order although its new entry goes to the end of the table. The
// entry is not live until RefreshEntries has measured it, and the zero limits in `sweep` are
// placeholders that SortSweep overwrites.
void PhysicsWorld::Register(Collider& collider) {
    if (collider.world == this) return;
    if (collider.id == 0) collider.id = ++nextId;
    collider.world = this;
    collider.slot = static_cast<std::int32_t>(entries.size());
    Entry entry;
    entry.collider = &collider;
    entry.id = collider.id;
    entries.push_back(entry);
    sweep.push_back({0.0f, 0.0f, static_cast<std::uint32_t>(collider.slot)});
    ++joinedSinceSort;
}

// Leaves the entry in the table as a hole, so other colliders' slots stay right until Compact
// runs. Dropped pairs keep their keys, so `previous` stays sorted for the merge in BuildEvents.
void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world != this) return;
    entries[static_cast<std::size_t>(collider.slot)].collider = nullptr;
    entries[static_cast<std::size_t>(collider.slot)].live = false;
    collider.world = nullptr;
    collider.slot = -1;
    needsCompaction = true;
    // Drop every mention at once, so nothing later in this step (or the next) touches it again.
    for (auto* list : {&previous, &current})
        for (Pair& p : *list)
            if (p.a == &collider || p.b == &collider) p.a = p.b = nullptr;
    for (PendingEvent& ev : events)
        if (ev.a == &collider || ev.b == &collider) ev.a = ev.b = nullptr;
}

void PhysicsWorld::RegisterBody(KinematicBody& body) {
    if (body.world == this) return;
    body.world = this;
    bodies.push_back(&body);
    // Makes the body cached in every entry stale, since the newcomer may now be the nearest one
    // for colliders below it.
    ++bodyVersion;
}

void PhysicsWorld::UnregisterBody(KinematicBody& body) {
    if (body.world != this) return;
    body.world = nullptr;
    std::erase(bodies, &body);
    ++bodyVersion;
}

// Closes the holes while keeping the order of the survivors, and updates the slots and sweep
// indices that refer to them. With entries A, hole, C, `remap` becomes 0, -1, 1: C moves to slot
// 1, the sweep item for entry 1 goes and the one for entry 2 now says 1.
void PhysicsWorld::Compact() {
    if (!needsCompaction) return;
    needsCompaction = false;
    remap.resize(entries.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].collider) {
            remap[i] = -1;
            continue;
        }
        remap[i] = static_cast<std::int32_t>(kept);
        if (kept != i) entries[kept] = entries[i];
        entries[kept].collider->slot = static_cast<std::int32_t>(kept);
        ++kept;
    }
    entries.resize(kept);
    // Items of removed entries must go before the renumbering below, which would turn their -1
    // into a huge index.
    std::erase_if(sweep, [&](const SweepItem& item) { return remap[item.entry] < 0; });
    for (SweepItem& item : sweep)
        item.entry = static_cast<std::uint32_t>(remap[item.entry]);
}

// Climbs from the object to the root and searches the registered bodies at each level, so the
// nearest active body wins. The cost grows with depth times bodies, which is why entries cache the
// answer.
KinematicBody* PhysicsWorld::ResolveBody(const SceneObject& object) const {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (KinematicBody* body : bodies)
            if (&body->Object() == o && body->IsActiveAndEnabled()) return body;
    return nullptr;
}

KinematicBody* PhysicsWorld::BodyFor(Collider& collider) {
    if (collider.world != this) return nullptr;
    Entry& e = entries[static_cast<std::size_t>(collider.slot)];
    // The version is compared first on purpose: after a body has left, the cached pointer may
    // dangle, and the mismatch keeps it from being followed.
    if (e.bodyVersion != bodyVersion || (e.body && !e.body->IsActiveAndEnabled())) {
        e.body = ResolveBody(collider.Object());
        e.bodyVersion = bodyVersion;
    }
    return e.body;
}

// Values are compared exactly, so the smallest change counts as a move. A different object at some
// level or a different length means Relinked, which outranks Moved because the body may have
// changed too. A recorded length of -1 fails the first test and also gives Relinked.
PhysicsWorld::ChainChange PhysicsWorld::CompareChain(const Entry& entry, const SceneObject& object) {
    ChainChange change = ChainChange::None;
    int i = 0;
    for (const SceneObject* o = &object; o; o = o->Parent(), ++i) {
        if (i >= entry.chainLength || entry.chain[static_cast<std::size_t>(i)].object != o)
            return ChainChange::Relinked;
        const LocalPose& pose = entry.chain[static_cast<std::size_t>(i)];
        const Transform& t = o->transform;
        if (pose.position != t.LocalPosition() || pose.rotation != t.LocalRotation() ||
            pose.scale != t.LocalScale())
            change = ChainChange::Moved;
    }
    // Catches a chain that became shorter: three objects recorded and two found, all matching,
    // still means an ancestor is gone.
    return i == entry.chainLength ? change : ChainChange::Relinked;
}

void PhysicsWorld::RecordChain(Entry& entry, const SceneObject& object) {
    int i = 0;
    for (const SceneObject* o = &object; o; o = o->Parent(), ++i) {
        // Six objects fit; a seventh marks the chain as unknown, so CompareChain cannot match a
        // truncated record.
        if (i >= CHAIN_DEPTH) {
            entry.chainLength = -1;
            return;
        }
        const Transform& t = o->transform;
        entry.chain[static_cast<std::size_t>(i)] = {o, t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    entry.chainLength = i;
}

// Brings each live entry up to date and rebuilds the shape only if the chain or the shape fields
// changed. Pair finding and queries then work from the cached values, so an edit made afterwards
// counts only from the next refresh.
void PhysicsWorld::RefreshEntries() {
    std::size_t moved = 0;
    for (Entry& e : entries) {
        if (!e.collider) continue;
        Collider& c = *e.collider;
        e.live = c.IsActiveAndEnabled();
        if (!e.live) continue;
        const SceneObject& object = c.Object();
        // Most colliders of a level never move: an unchanged world stamp says so without looking up the
        // chain. Otherwise comparing the local poses up the chain is still cheaper than building the world
        // matrix, and tells a move from a change of ancestors.
        const std::uint64_t worldStamp = object.transform.CheckedWorldStamp();
        // `fresh` is tested first because a new entry's stamp is just the initial 0 and says
        // nothing about a shape that has not been built yet.
        const ChainChange change = e.fresh                      ? ChainChange::Relinked
                                   : worldStamp == e.worldStamp ? ChainChange::None
                                                                : CompareChain(e, object);
        e.worldStamp = worldStamp;
        const Collider::ShapeKey key = c.Key();
        // The key catches edits that leave the transform alone, such as a new radius.
        if (change != ChainChange::None || key != e.key) {
            e.shape = c.MakeWorldShape(WorldMatrix(object));
            e.bounds = shapes::Bounds(e.shape);
            RecordChain(e, object);
            e.key = key;
            e.fresh = false;
            ++moved;
        }
        // A new chain of ancestors (reparenting) may mean another body.
        if (change == ChainChange::Relinked || e.bodyVersion != bodyVersion ||
            (e.body && !e.body->IsActiveAndEnabled())) {
            e.body = ResolveBody(object);
            e.bodyVersion = bodyVersion;
        }
        e.layer = object.layer;
        e.layerBit = Layers::Mask(e.layer);
        e.trigger = c.isTrigger;
    }
    stats.moved = moved;
}

// Inside a step holes are left alone, as RefreshEntries and the queries skip them.
void PhysicsWorld::SyncTransforms() {
    if (!inStep) Compact();
    // RefreshEntries overwrites this count; it is put back so the statistics keep describing the
    // last step and not a query.
    const std::size_t movedInStep = stats.moved;
    RefreshEntries();
    stats.moved = movedInStep;
}

void PhysicsWorld::SortSweep() {
    const int axisBefore = sweepAxis;
    if (joinedSinceSort > FULL_SORT_THRESHOLD) {
        // Many newcomers: pick the axis along which the colliders spread most, then sort once.
        glm::vec3 sum(0.0f);
        glm::vec3 sumSq(0.0f);
        float count = 0.0f;
        for (const Entry& e : entries)
            if (e.live) {
                const glm::vec3 c = 0.5f * (e.bounds.min + e.bounds.max);
                sum += c;
                sumSq += c * c;
                count += 1.0f;
            }
        if (count > 1.0f) {
            // Mean of the squares minus square of the mean, per axis. Two centres at x = 0 and 10
            // and z = 0 and 2 give 50 - 25 = 25 for x and 2 - 1 = 1 for z, so with equal y the
            // sweep runs along x. A tie with z goes to z.
            const glm::vec3 variance = sumSq / count - (sum / count) * (sum / count);
            sweepAxis = variance.x > variance.y ? (variance.x > variance.z ? 0 : 2)
                                                : (variance.y > variance.z ? 1 : 2);
        }
    }
    // Limits are copied afresh for every item, as colliders may have moved without changing their
    // place in the list. Entries that are not live keep their old bounds and are skipped later.
    for (SweepItem& item : sweep) {
        const Aabb& b = entries[item.entry].bounds;
        item.min = b.min[sweepAxis];
        item.max = b.max[sweepAxis];
    }
    if (joinedSinceSort > FULL_SORT_THRESHOLD || axisBefore != sweepAxis) {
        std::sort(sweep.begin(), sweep.end(), [&](const SweepItem& l, const SweepItem& r) {
            // Equal starts fall back to the id, which gives the sort one definite result.
            if (l.min != r.min) return l.min < r.min;
            return entries[l.entry].id < entries[r.entry].id;
        });
    } else {
        // Between steps the order barely changes: insertion sort moves only what moved.
        for (std::size_t i = 1; i < sweep.size(); ++i) {
            const SweepItem item = sweep[i];
            std::size_t j = i;
            // Larger starts shift right until the item fits: with 1, 4, 6, 3 the 3 passes 6 and 4
            // and lands second. Newcomers appended at the end find their place the same way.
            while (j > 0 && sweep[j - 1].min > item.min) {
                sweep[j] = sweep[j - 1];
                --j;
            }
            sweep[j] = item;
        }
    }
    joinedSinceSort = 0;
}

// Runs the cheap tests before the exact one and records the pair lower id first, so the result
// does not depend on which collider the broad phase passes as `first`.
void PhysicsWorld::TryPair(const Entry& first, const Entry& second) {
    if (!second.live) return;
    if (!first.body && !second.body) return;
    // Colliders of one body are skipped here; a static collider has a null body and so still
    // differs from its partner's.
    if (first.body == second.body) return;
    // The zero test must come first: it keeps a collider without a layer bit from using its layer
    // as an index into the masks.
    if (first.layerBit == 0 || (layerMasks[static_cast<std::size_t>(first.layer)] & second.layerBit) == 0)
        return;
    if (!first.bounds.Overlaps(second.bounds)) return;
    ++stats.tested;
    if (!shapes::Overlap(first.shape, second.shape)) return;
    const bool firstLow = first.id < second.id;
    const Entry& low = firstLow ? first : second;
    const Entry& high = firstLow ? second : first;
    current.push_back({PairKey(low.id, high.id), low.collider, high.collider});
}

void PhysicsWorld::FindPairsBySweep() {
    const std::size_t n = sweep.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& first = entries[sweep[i].entry];
        if (!first.live) continue;
        const float reach = sweep[i].max;
        // Items are sorted by start, so the first one that begins beyond `reach` ends the search.
        // With spans 0..5, 3..4 and 6..9, the first is tried against the second and stops at the
        // third. The equal case stays in, so spans that just touch are tried.
        for (std::size_t j = i + 1; j < n && sweep[j].min <= reach; ++j)
            TryPair(first, entries[sweep[j].entry]);
    }
}

void PhysicsWorld::FindAllPairs() {
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries[i].live) continue;
        for (std::size_t j = i + 1; j < n; ++j)
            TryPair(entries[i], entries[j]);
    }
}

// Merges the two lists, which must both be sorted by key: a key only in `previous` ends, one only
// in `current` begins, one in both stays. If 1-2 and 1-3 touched before and 1-3 and 2-4 touch now,
// the events are End, Stay, Begin, already in delivery order.
void PhysicsWorld::BuildEvents() {
    events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous.size() || j < current.size()) {
        if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
            const Pair& p = previous[i++];
            // A pair whose collider went away ends silently.
            if (p.a && p.b && p.a->IsActiveAndEnabled() && p.b->IsActiveAndEnabled())
                events.push_back({EventKind::End, p.a, p.b});
        } else if (i == previous.size() || current[j].key < previous[i].key) {
            events.push_back({EventKind::Begin, current[j].a, current[j].b});
            ++j;
        } else {
            // Same pair as before; if the earlier one was dropped (its collider left and came back) it begins
            // anew.
            const EventKind kind = previous[i].a ? EventKind::Stay : EventKind::Begin;
            events.push_back({kind, current[j].a, current[j].b});
            ++i;
            ++j;
        }
    }
}

const char* PhysicsWorld::HookName(EventKind kind) {
    switch (kind) {
    case EventKind::Begin:
        return "OnContactBegin";
    case EventKind::Stay:
        return "OnContactStay";
    case EventKind::End:
        break;
    }
    return "OnContactEnd";
}

void PhysicsWorld::DeliverToObject(std::size_t eventIndex, bool sideA, SceneObject& object) {
    const auto& components = object.Components();
    // Components added by a callback wait for the next event.
    const std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A callback may have dropped either collider (and, in principle, the object with it): look again.
        const PendingEvent& ev = events[eventIndex];
        if (!ev.a || !ev.b) return;
        // A callback may also have removed components, so the count taken at the start is no safe
        // bound by itself.
        if (i >= components.size()) return;
        Component* component = components[i].get();
        if (!component->IsActiveAndEnabled()) continue;
        Collider& self = sideA ? *ev.a : *ev.b;
        Collider& other = sideA ? *ev.b : *ev.a;
        const EventKind kind = ev.kind;
        Contact contact;
        contact.collider = &self;
        // Bodies are looked up for each component, because an earlier callback may have added,
        // removed or disabled one.
        contact.body = BodyFor(self);
        contact.otherCollider = &other;
        contact.otherObject = &other.Object();
        contact.otherTag = other.Object().tag;
        contact.otherBody = BodyFor(other);
        contact.isTrigger = self.isTrigger || other.isTrigger;
        try {
            switch (kind) {
            case EventKind::Begin:
                component->OnContactBegin(contact);
                break;
            case EventKind::Stay:
                component->OnContactStay(contact);
                break;
            case EventKind::End:
                component->OnContactEnd(contact);
                break;
            }
        } catch (const std::exception& e) {
            Log::Error(fmt::format("{} on '{}' failed in {}: {}", component->TypeName(),
                                   component->Object().name, HookName(kind), e.what()));
            // A component that throws is switched off so it does not fail again every step; the
            // remaining components still get the event.
            component->SetEnabled(false);
        } catch (...) {
            Log::Error(fmt::format("{} on '{}' failed in {}: unknown exception", component->TypeName(),
                                   component->Object().name, HookName(kind)));
            component->SetEnabled(false);
        }
    }
}

void PhysicsWorld::DeliverSide(std::size_t eventIndex, bool sideA) {
    const PendingEvent& ev = events[eventIndex];
    if (!ev.a || !ev.b) return;
    Collider& self = sideA ? *ev.a : *ev.b;
    // A collider destroyed by an earlier callback hears nothing more; its partner still does.
    if (!self.IsActiveAndEnabled()) return;
    SceneObject& selfObject = self.Object();
    DeliverToObject(eventIndex, sideA, selfObject);
    // The first round of callbacks may have dropped a collider, so the event is checked again
    // before the body is looked up.
    const PendingEvent& after = events[eventIndex];
    if (!after.a || !after.b) return;
    KinematicBody* body = BodyFor(sideA ? *after.a : *after.b);
    // When the body sits on the collider's own object, its components have already heard the
    // event; the comparison prevents a second delivery.
    if (body && &body->Object() != &selfObject) DeliverToObject(eventIndex, sideA, body->Object());
}

void PhysicsWorld::Deliver() {
    // No event is added while delivering, so indices stay valid; dropped colliders are nulled in place.
    for (std::size_t k = 0; k < events.size(); ++k) {
        DeliverSide(k, true);
        DeliverSide(k, false);
    }
}

void PhysicsWorld::Step() {
    // A callback that calls Step returns here; a nested pass would clear `events` while Deliver is
    // still walking through it.
    if (inStep) return;
    inStep = true;
    ++stepCount;
    stats.tested = 0;
    // Moves land at the end of the step, before contacts are looked for. Applying one runs no other code,
    // so the list cannot change under us.
    for (KinematicBody* body : bodies)
        if (body->HasPendingMove()) body->ApplyPendingMove();
    // Compacting comes before the refresh and the pair search, while no event is pending, so both
    // work on a table without holes.
    Compact();
    RefreshEntries();
    current.clear();
    if (broadPhase == BroadPhase::SweepAndPrune) {
        SortSweep();
        FindPairsBySweep();
    } else {
        FindAllPairs();
    }
    // The broad phases find pairs in different orders; sorting gives BuildEvents the order its
    // merge relies on and makes delivery the same for both.
    std::sort(current.begin(), current.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });
    BuildEvents();
    Deliver();
    // Pairs dropped during delivery must not become history: a collider that left and came back
    // then finds no earlier pair and gets Begin next step. Erasing keeps the rest sorted.
    std::erase_if(current, [](const Pair& p) { return !p.a || !p.b; });
    // Swapping lets both lists keep their memory for the next step.
    previous.swap(current);
    current.clear();
    events.clear();
    stats.colliders = ColliderCount();
    stats.touching = previous.size();
    inStep = false;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    // Written as negations so that NaN is turned away too, since every comparison with NaN is
    // false. A maximum distance of 0 is allowed.
    if (!(length > 1e-12f) || !(maxDistance >= 0.0f)) return std::nullopt;
    // With a unit direction the hit distance is a world length, whatever length the caller's
    // vector had.
    const glm::vec3 unit = direction / length;
    SyncTransforms();
    std::optional<RaycastHit> best;
    std::uint32_t bestId = 0;
    for (const Entry& e : entries) {
        if (!e.collider || !e.live || (e.layerBit & layerMask) == 0) continue;
        if (e.trigger && triggers == QueryTriggers::Ignore) continue;
        float distance = 0.0f;
        glm::vec3 normal(0.0f);
        if (!shapes::Raycast(e.shape, origin, unit, maxDistance, distance, normal)) continue;
        // Table order is not id order once a collider has rejoined, so ties are settled by id:
        // with ids 7 and 4 both at distance 2, 4 replaces 7 if seen second and is kept if seen
        // first.
        if (best && (distance > best->distance || (distance == best->distance && e.id > bestId))) continue;
        best = RaycastHit{e.collider, origin + unit * distance, normal, distance};
        bestId = e.id;
    }
    return best;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                 std::vector<Collider*>& results, QueryTriggers triggers) {
    results.clear();
    // A negative or NaN radius gives an empty result; 0 is allowed and probes a single point.
    if (!(radius >= 0.0f)) return;
    SyncTransforms();
    WorldShape probe;
    probe.kind = ShapeKind::Sphere;
    // Both segment ends are set to the centre as well, so the probe has a segment of zero length
    // there.
    probe.center = probe.segmentA = probe.segmentB = center;
    probe.radius = radius;
    const Aabb probeBounds = shapes::Bounds(probe);
    for (const Entry& e : entries) {
        if (!e.collider || !e.live || (e.layerBit & layerMask) == 0) continue;
        if (e.trigger && triggers == QueryTriggers::Ignore) continue;
        if (!probeBounds.Overlaps(e.bounds) || !shapes::Overlap(probe, e.shape)) continue;
        results.push_back(e.collider);
    }
    // Entries are visited in table order, which changes when colliders rejoin; sorting gives
    // callers a stable order.
    std::sort(results.begin(), results.end(),
              [](const Collider* l, const Collider* r) { return l->Id() < r->Id(); });
}

// Allocates a new list on each call that finds something; the overload above reuses the caller's.
std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> results;
    OverlapSphere(center, radius, layerMask, results, triggers);
    return results;
}

} // namespace engine
