/*
 * Turns a loaded level into obstacles and stretches of river, then answers whether the boat's hull
 * would touch them at a given moment. Build comes first and fills the hazards, parts and groups,
 * which refer to one another by index and so must be rebuilt together. Observe then fills each
 * moving part's record while its sequence plays, and ShapeAt reads that record back for other
 * times. Check joins the two sides: it places the hull with HullAt and tests it against the parts
 * of one group.
 */
#include "game/devtools/ObstacleCourse.h"

#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeQueries.h"
#include "game/boat/Boat.h"
#include "game/level/GateMovement.h"
#include "game/level/LevelLayout.h"
#include "game/level/Obstacle.h"
#include "game/level/ObstacleRegistry.h"
#include "game/level/ObstacleScript.h"
#include "game/path/BezierSpline.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

namespace {

// Spacing of the river samples the zones are measured on, world units.
constexpr float SAMPLE_SPACING = 0.1f;

// Height is ignored, so an obstacle well above or below the water still counts as near: (0, 5, 0)
// and (3, 0, 4) are 5 apart.
float PlanarDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// How far a shape reaches from its centre.
float Extent(const engine::WorldShape& shape) {
    // The half diagonal reaches the corners, so the bound holds however the box is turned.
    if (shape.kind == engine::ShapeKind::Box) return glm::length(shape.halfExtents);
    return shape.radius + 0.5f * glm::distance(shape.segmentA, shape.segmentB);
}

// The largest growth a script's scale steps give its object.
float ScaleGrowth(const ObstacleScript& script) {
    // Dividing the largest scale target by the smallest present axis gives an upper bound: scale
    // (1, 2, 4) with a step to (3, 3, 3) yields 3. The floor of 1e-3 avoids dividing by zero for a
    // flattened object, and starting from 1 means shrinking never reduces the reach.
    const glm::vec3 now = script.Object().transform.LocalScale();
    const float smallest = std::max(1e-3f, std::min({now.x, now.y, now.z}));
    float growth = 1.0f;
    for (const AnimEntry& step : script.anims)
        if (step.action == AnimAction::Scale)
            growth = std::max(growth, std::max({step.value.x, step.value.y, step.value.z}) / smallest);
    return growth;
}

// An estimate from the script's settings, available before the sequence plays; Observe later takes
// the loop length it records with from the sequence itself. Steps of other actions add nothing,
// and a negative duration counts as zero.
float LoopSeconds(const ObstacleScript& script) {
    float seconds = 0.0f;
    for (const AnimEntry& step : script.anims)
        if (step.action == AnimAction::Wait || step.action == AnimAction::LocalRotate ||
            step.action == AnimAction::Scale)
            seconds += std::max(0.0f, step.duration);
    return seconds;
}

engine::SequenceHandle SequenceOf(const ObstacleScript* script, const GateMovement* gate) {
    if (script) return script->sequence;
    if (gate) return gate->seq;
    return {};
}

} // namespace

void ObstacleCourse::Build(const LevelLayout& level, const Boat& boat, double now) {
    hazards.clear();
    parts.clear();
    groups.clear();
    river = level.path;
    hull = boat.Object().GetComponent<engine::Collider>();
    hullReach = hull ? Extent(hull->ComputeWorldShape()) : 0.8f;
    // Without a river the lists stay empty, so GroupAhead answers -1 and Check answers Clear.
    if (!river) return;
    riverLength = std::max(1e-3f, river->GetAccurateDistance());

    // Both ends are sampled: a river of 10 units gives 101 points, index 100 being its end. At
    // least two points keep the divisor samples - 1 above zero.
    const int samples = std::max(2, static_cast<int>(std::ceil(riverLength / SAMPLE_SPACING)) + 1);
    std::vector<glm::vec3> points(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        points[static_cast<std::size_t>(i)] =
            river->GetAccuratePoint(static_cast<float>(i) / static_cast<float>(samples - 1));

    std::vector<Obstacle*> found;
    level.Object().GetComponentsInChildren(found);
    for (Obstacle* obstacle : found) {
        // The obstacle a respawn removes is still there, marked, until the end of the frame.
        if (obstacle->Object().IsDestroyed()) continue;
        Hazard hazard;
        hazard.object = &obstacle->Object();
        hazard.name = hazard.object->name + " #" + std::to_string(hazards.size() + 1);
        const glm::vec3 origin = hazard.object->transform.Position();
        std::vector<engine::Collider*> colliders;
        hazard.object->GetComponentsInChildren(colliders);
        for (engine::Collider* collider : colliders) {
            // An obstacle without tagged colliders stays in the hazard list but has no parts, and
            // so gets no zone.
            if (collider->Object().tag != ObstacleRegistry::TAG) continue;
            Part part;
            part.collider = collider;
            // The hazard is appended after its parts are gathered, so the present size is the
            // index it will get.
            part.hazard = static_cast<int>(hazards.size());
            part.origin = origin;
            // The nearest mover at or above the collider wins, a script before a gate on the same
            // object. The climb ends at the obstacle itself, so a mover further up the level is
            // not taken for its animation.
            for (const engine::SceneObject* at = &collider->Object(); at; at = at->Parent()) {
                part.script = at->GetComponent<ObstacleScript>();
                part.gate = part.script ? nullptr : at->GetComponent<GateMovement>();
                if (part.script || part.gate || at == hazard.object) break;
            }
            part.still = collider->ComputeWorldShape();
            float reach = PlanarDistance(part.still.center, origin) + Extent(part.still);
            if (part.script) {
                // The whole reach is scaled, not just the shape's extent, because scaling a parent
                // also pushes the collider's centre outwards.
                reach *= ScaleGrowth(*part.script);
                hazard.period = std::max(hazard.period, LoopSeconds(*part.script));
                part.start = now + part.script->delay + 1.0 / FRAMES_PER_SECOND;
            } else if (part.gate) {
                hazard.period = std::max(hazard.period, GateMovement::CYCLE_SECONDS);
                part.start = now + part.gate->delay + 1.0 / FRAMES_PER_SECOND;
            }
            hazard.reach = std::max(hazard.reach, reach);
            hazard.parts.push_back(static_cast<int>(parts.size()));
            parts.push_back(std::move(part));
        }
        // The river's nearest sample names where the obstacle stands.
        float nearest = INFINITY;
        for (int i = 0; i < samples; ++i) {
            const float d = PlanarDistance(points[static_cast<std::size_t>(i)], origin);
            if (d < nearest) {
                nearest = d;
                hazard.at = static_cast<float>(i) / static_cast<float>(samples - 1);
            }
        }
        hazards.push_back(std::move(hazard));
    }

    // Zones: the runs of river samples from which the hull could reach into an obstacle's circle of reach.
    struct Zone {
        float start;
        float end;
        int hazard;
        float period;
    };
    std::vector<Zone> zones;
    const float finish = level.GetNormalizedFinishDistance();
    for (std::size_t h = 0; h < hazards.size(); ++h) {
        const Hazard& hazard = hazards[h];
        if (hazard.parts.empty()) continue;
        // Every part of a hazard carries the same origin, so the first one will do.
        const glm::vec3 origin = parts[static_cast<std::size_t>(hazard.parts.front())].origin;
        const float reach = hazard.reach + REACH_MARGIN + hullReach;
        int runStart = -1;
        // Runs one index past the last sample, which counts as outside, so that a run reaching the
        // river's end is closed too. A river that bends back gives one hazard several zones.
        for (int i = 0; i <= samples; ++i) {
            const bool inside =
                i < samples && PlanarDistance(points[static_cast<std::size_t>(i)], origin) <= reach;
            if (inside && runStart < 0) runStart = i;
            if (!inside && runStart >= 0) {
                // Widened by one sample on each side, since the true edge lies between samples:
                // with 101 samples, a run from 40 to 50 becomes 0.39 to 0.51.
                const float start =
                    static_cast<float>(std::max(0, runStart - 1)) / static_cast<float>(samples - 1);
                const float end =
                    static_cast<float>(std::min(samples - 1, i)) / static_cast<float>(samples - 1);
                // Past the finish line the boat ignores obstacles.
                if (start < finish) zones.push_back({start, end, static_cast<int>(h), hazard.period});
                runStart = -1;
            }
        }
    }
    // The merge below compares each zone with the last group alone, which works only in order of
    // start.
    std::sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) { return a.start < b.start; });

    // The boat needs its stopping distance, a margin and a step or two of travel in front of a zone to wait
    // there; a zone that begins closer than that behind another is crossed in the same go.
    const float stopping =
        boat.deceleration > 0.0f ? boat.maxSpeed * boat.maxSpeed / (2.0f * boat.deceleration) : riverLength;
    // With maxSpeed 4, deceleration 8 and a river of 100, this is (1 + 0.3 + 0.16) / 100 = 0.0146.
    // After a group ending at 0.50, a zone starting at 0.51 joins it and one at 0.52 opens a new
    // group. Without deceleration the clearance exceeds the whole river, so all zones merge.
    const float clearance = (stopping + STOP_MARGIN + 2.0f * 0.02f * boat.maxSpeed) / riverLength;
    for (const Zone& zone : zones) {
        if (!groups.empty() && zone.start - clearance < groups.back().zoneEnd) {
            Group& group = groups.back();
            // A zone can lie wholly inside the group, so the end must not move back.
            group.zoneEnd = std::max(group.zoneEnd, zone.end);
            if (std::find(group.hazards.begin(), group.hazards.end(), zone.hazard) == group.hazards.end())
                group.hazards.push_back(zone.hazard);
            group.period = std::max(group.period, zone.period);
            continue;
        }
        groups.push_back(Group{zone.start, zone.end, {zone.hazard}, zone.period});
    }
}

void ObstacleCourse::Observe(double now) {
    for (Part& part : parts) {
        if (!Moves(part)) continue;
        const engine::SequenceHandle sequence = SequenceOf(part.script, part.gate);
        if (!sequence.IsActive()) continue;
        if (part.loop <= 0.0f) {
            part.loop = sequence.Duration(false);
            if (part.loop <= 0.0f) {
                // An empty loop never moves its object.
                part.script = nullptr;
                part.gate = nullptr;
                // With both movers cleared, Moves turns false and ShapeAt returns this shape for
                // every time.
                part.still = part.collider->ComputeWorldShape();
                continue;
            }
            const auto frames =
                static_cast<std::size_t>(std::max<long long>(1, std::llround(part.loop * FRAMES_PER_SECOND)));
            // One slot per frame of a pass, so a loop of 1.5 seconds has 90. There is at least
            // one, as the count is used as a divisor.
            part.frames.assign(frames, engine::WorldShape{});
            part.seen.assign(frames, 0);
        }
        // The frame's tweens have not run yet: what stands there now is the previous frame's pose.
        part.observedPhase = std::fmod(static_cast<double>(sequence.Elapsed()), part.loop);
        part.observedAt = now - 1.0 / FRAMES_PER_SECOND;
        // Rounding can land one past the end, and the remainder wraps it: in a 1.5 second loop,
        // phase 1.495 rounds to 90 and becomes slot 0.
        const std::size_t frame =
            static_cast<std::size_t>(std::llround(part.observedPhase * FRAMES_PER_SECOND)) %
            part.frames.size();
        // Each slot is measured once; later passes only refresh the observed phase and time, which
        // keeps the forecast in step with the sequence.
        if (!part.seen[frame]) {
            part.frames[frame] = part.collider->ComputeWorldShape();
            part.seen[frame] = 1;
        }
    }
}

bool ObstacleCourse::ShapeAt(const Part& part, double time, engine::WorldShape& shape) const {
    if (!Moves(part)) {
        shape = part.still;
        return true;
    }
    if (part.observedAt < 0.0 || part.loop <= 0.0f) {
        // Not playing yet: it stands still until its delay has passed.
        if (time < part.start - 0.5 / FRAMES_PER_SECOND) {
            shape = part.still;
            return true;
        }
        return false;
    }
    // Carries the last observed phase forward: with a loop of 1.5, phase 1.2 seen half a second
    // before `time` gives 0.2, frame 12. fmod keeps the sign, so a time before the observation can
    // come out negative and has the loop added below.
    const double phase = std::fmod(part.observedPhase + (time - part.observedAt), part.loop);
    const auto count = static_cast<long long>(part.frames.size());
    const long long frame =
        std::llround((phase < 0.0 ? phase + part.loop : phase) * FRAMES_PER_SECOND) % count;
    // A loop whose length is not a whole number of frames shows each pass at slightly other moments; the
    // neighbouring frame stands in for one not seen yet.
    for (long long offset : {0LL, 1LL, -1LL}) {
        // Adding count keeps the index in range for the frame before the first: of 90 slots, 0 - 1
        // becomes 89.
        const auto at = static_cast<std::size_t>(((frame + offset) % count + count) % count);
        if (part.seen[at]) {
            shape = part.frames[at];
            return true;
        }
    }
    return false;
}

// Needs a river, which Check tests before calling. The boat itself is not moved: the collider's
// shape is computed for a pose built from the river's point and direction.
engine::WorldShape ObstacleCourse::HullAt(float progress, float margin) const {
    const float at = std::clamp(progress, 0.0f, 1.0f);
    const glm::vec3 point = river->GetAccuratePoint(at);
    const glm::vec3 direction = river->GetAccurateDirection(at);
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), point) *
                           glm::mat4_cast(engine::math::LookRotation(direction, engine::math::UP));
    engine::WorldShape shape = hull ? hull->MakeWorldShape(pose) : engine::WorldShape{};
    if (!hull) {
        shape.center = shape.segmentA = shape.segmentB = point;
        shape.radius = hullReach;
    }
    if (shape.kind == engine::ShapeKind::Box)
        shape.halfExtents += glm::vec3(margin);
    else
        shape.radius += margin;
    return shape;
}

ObstacleCourse::Forecast ObstacleCourse::Check(int group, float progress, double time, float margin) const {
    if (group < 0 || group >= static_cast<int>(groups.size()) || !river) return Forecast::Clear;
    const engine::WorldShape boatShape = HullAt(progress, margin);
    Forecast result = Forecast::Clear;
    engine::WorldShape shape;
    for (int index : groups[static_cast<std::size_t>(group)].hazards) {
        const Hazard& hazard = hazards[static_cast<std::size_t>(index)];
        if (hazard.parts.empty()) continue;
        const glm::vec3 origin = parts[static_cast<std::size_t>(hazard.parts.front())].origin;
        // Skips distant obstacles before the costlier shape test, and also keeps their unseen
        // frames from turning the answer into Unknown.
        if (PlanarDistance(boatShape.center, origin) > hazard.reach + REACH_MARGIN + hullReach + margin)
            continue;
        for (int p : hazard.parts) {
            if (!ShapeAt(parts[static_cast<std::size_t>(p)], time, shape)) {
                // The search goes on, because a later part may be known to touch the hull and Hit
                // outranks Unknown.
                result = Forecast::Unknown;
                continue;
            }
            if (engine::shapes::Overlap(boatShape, shape)) return Forecast::Hit;
        }
    }
    return result;
}

// Groups lie in river order with rising ends, so the first match is the nearest; a boat inside a
// zone gets that zone's group.
int ObstacleCourse::GroupAhead(float progress) const {
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].zoneEnd > progress) return static_cast<int>(g);
    return -1;
}

// Climbs from the object through its parents, so the nearest enclosing obstacle wins; null gives
// -1.
int ObstacleCourse::HazardOf(const engine::SceneObject* object) const {
    for (const engine::SceneObject* at = object; at; at = at->Parent())
        for (std::size_t h = 0; h < hazards.size(); ++h)
            if (hazards[h].object == at) return static_cast<int>(h);
    return -1;
}

} // namespace game
