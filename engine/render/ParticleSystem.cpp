/*
 * Simulates particles on the CPU and turns them into camera-facing quads. The living particles
 * fill the first `count` places of the pool in birth order. Each Simulate call ages and moves
 * them, emits new ones by bursts, time and distance, then applies the over-life curves and
 * refreshes the bounds. Play and Stop only switch emission, so particles already born live on
 * unless they are cleared. Positions and velocities are in world space or the emitter's own space
 * according to simulationSpace, which spawning, gravity, bounds and quads must all respect.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A step never walks more cycles than this: a huge delta on a very short cycle must not stall the frame.
constexpr int MAX_CYCLES_PER_STEP = 64;

// Whole particles owed by `carry`, which keeps the fraction. Sums of frame deltas fall a hair short of round
// numbers (sixty 1/60 s frames make 0.99999 s), so a hair short of a whole particle counts as one.
int TakeWhole(float& carry) {
    // With carry 2.4 this takes 2 and leaves 0.4. With 2.9995 it takes 3, and the clamp below
    // turns the remaining -0.0005 into 0.
    const int n = static_cast<int>(std::floor(carry + 1e-3f));
    if (n <= 0) return 0;
    carry = std::max(carry - static_cast<float>(n), 0.0f);
    return n;
}

} // namespace

void ParticleSystem::SetSeed(std::uint64_t value) {
    seed = value;
    random.Seed(value);
}

void ParticleSystem::Play() {
    if (emitting) return;
    // Reseeding only when no particle is alive makes a start from empty repeat the same random
    // sequence; with particles left over, the sequence runs on.
    if (count == 0) random.Seed(seed);
    emitting = true;
    time = 0.0f;
    // Lets a burst at time 0 fire in the first step.
    startedCycle = false;
    rateCarry = 0.0f;
    distanceCarry = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    if (clear) Clear();
}

// The pool keeps its memory; a negative radius marks that there are no bounds.
void ParticleSystem::Clear() {
    count = 0;
    boundsRadius = -1.0f;
}

// The pool grows but never shrinks. When maxParticles has been lowered, the cut falls on the end
// of the pool, which holds the youngest particles.
void ParticleSystem::Reserve() {
    maxParticles = std::max(maxParticles, 0);
    if (static_cast<int>(pool.size()) < maxParticles) pool.resize(static_cast<std::size_t>(maxParticles));
    count = std::min(count, maxParticles);
}

// Works whether or not the system is playing. Start and end point are the same and the age spread
// is 0, so all n are born at the emitter with age 0.
void ParticleSystem::Emit(int n) {
    Reserve();
    const Transform& t = GetTransform();
    const glm::vec3 at = t.Position();
    Spawn(n, t.LocalToWorld(), at, at, 0.0f);
    UpdateBounds();
}

void ParticleSystem::OnActivate() {
    // Forgets the old position, so a move made while inactive does not count as distance
    // travelled.
    hasLastPosition = false;
    if (playOnActivate) Play();
}

void ParticleSystem::OnDeactivate() {
    Stop(true);
}

void ParticleSystem::OnLateFrame() {
    const Clock& clock = GetEngine().GetClock();
    Simulate(unscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void ParticleSystem::SpawnOne(const glm::mat4& emitterToWorld, glm::vec3 worldOrigin, float age) {
    // With no room left the particle is dropped without a message, before any random number is
    // drawn.
    if (count >= maxParticles || count >= static_cast<int>(pool.size())) return;
    glm::vec3 position(0.0f);
    glm::vec3 direction(0.0f, 0.0f, 1.0f);
    switch (shape.shape) {
    case Shape::Point:
        direction = random.OnUnitSphere();
        break;
    case Shape::Sphere: {
        const glm::vec3 unit = shape.fromSurface ? random.OnUnitSphere() : random.InsideUnitSphere();
        position = unit * shape.radius;
        const float length = glm::length(unit);
        // A sample almost at the centre has no usable direction, so a random one stands in and a
        // division by nearly zero is avoided.
        direction = length > 1e-5f ? unit / length : random.OnUnitSphere();
        break;
    }
    // The cone opens along local +z. With angle 30 and radius 2, a disc sample 0.5 from the centre
    // starts 1 unit off the axis and leans out by 15 degrees. With radius 0 there is no position
    // to derive the lean from, so lean and turn are drawn separately; the square root keeps
    // directions from crowding around the axis.
    case Shape::Cone: {
        const glm::vec2 disc = random.InsideUnitCircle();
        const float along = glm::length(disc);
        glm::vec2 radial = along > 1e-5f ? disc / along : glm::vec2(1.0f, 0.0f);
        float spread = shape.angle * math::DEG_TO_RAD;
        if (shape.radius > 0.0f) {
            // Particles from the rim lean out by the full angle, those from the centre go straight.
            spread *= along;
        } else {
            spread *= std::sqrt(random.Value());
            const float turn = random.Value() * 2.0f * math::PI;
            radial = {std::cos(turn), std::sin(turn)};
        }
        position = glm::vec3(disc * shape.radius, 0.0f);
        direction = {radial.x * std::sin(spread), radial.y * std::sin(spread), std::cos(spread)};
        break;
    }
    case Shape::Box:
        // Subtracting 0.5 centres the box on the emitter; the direction stays local +z.
        position = (glm::vec3(random.Value(), random.Value(), random.Value()) - 0.5f) * shape.boxSize;
        break;
    }
    if (shape.randomizeDirection > 0.0f) {
        const glm::vec3 mixed =
            glm::mix(direction, random.OnUnitSphere(), std::clamp(shape.randomizeDirection, 0.0f, 1.0f));
        const float length = glm::length(mixed);
        // Mixing two nearly opposite directions can cancel them out; the unmixed direction is then
        // kept.
        if (length > 1e-5f) direction = mixed / length;
    }

    Particle& p = pool[static_cast<std::size_t>(count++)];
    // The lower limit keeps the division of age by lifetime finite.
    p.lifetime = std::max(startLifetime.Pick(random), 1e-4f);
    const float speed = startSpeed.Pick(random);
    p.startSize = startSize.Pick(random);
    p.startColor = startColor.Pick(random);
    glm::vec3 g = gravity;
    if (simulationSpace == SimulationSpace::World) {
        // The emitter's scale stretches the start position but not the speed, because the
        // direction is normalised again after the transform. A scale that flattens the direction
        // to zero gives a particle at rest.
        const glm::mat3 basis(emitterToWorld);
        p.position = worldOrigin + basis * position;
        const glm::vec3 worldDirection = basis * direction;
        const float length = glm::length(worldDirection);
        p.velocity = length > 1e-8f ? worldDirection / length * speed : glm::vec3(0.0f);
    } else {
        p.position = position;
        p.velocity = direction * speed;
        // Particles in local space move in the emitter's axes, so world gravity is turned into
        // them.
        g = GetTransform().InverseTransformDirection(gravity);
    }
    // Born `age` seconds ago: move it on by that much so particles of one frame spread out.
    p.age = std::min(age, p.lifetime * 0.999f);
    // Velocity first, then position, as in Simulate. The age was capped just below the lifetime,
    // so even a particle with a lifetime shorter than the frame is born alive.
    p.velocity += g * p.age;
    p.position += p.velocity * p.age;
}

// Places each particle in the middle of its share of the way. With n = 2, f is 0.25 and 0.75,
// giving ages of 0.75 and 0.25 of the spread: the one nearest `from` is the oldest. A count of
// zero or less spawns nothing.
void ParticleSystem::Spawn(int n, const glm::mat4& emitterToWorld, glm::vec3 from, glm::vec3 to,
                           float ageSpread) {
    for (int i = 0; i < n; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        SpawnOne(emitterToWorld, glm::mix(from, to, f), ageSpread * (1.0f - f));
    }
}

// The start of a span is excluded except at the beginning of a cycle, so a burst on a boundary
// fires once. With spans 0 to 0.5 and 0.5 to 1, a burst at 0.5 belongs to the first. Bursts later
// than the duration never fire.
void ParticleSystem::FireBursts(float from, float to, bool inclusiveStart, const glm::mat4& emitterToWorld,
                                glm::vec3 at) {
    for (const Burst& b : bursts) {
        const bool after = inclusiveStart ? b.time >= from : b.time > from;
        if (after && b.time <= to && b.time <= duration) Spawn(b.count, emitterToWorld, at, at, 0.0f);
    }
}

void ParticleSystem::Simulate(float dt) {
    Reserve();
    dt = std::max(dt, 0.0f);
    const Transform& transform = GetTransform();
    const glm::mat4 emitterToWorld = transform.LocalToWorld();
    const glm::vec3 position = transform.Position();
    // The first step after activation has no earlier position, so it counts as no movement.
    if (!hasLastPosition) {
        lastEmitterPosition = position;
        hasLastPosition = true;
    }

    // Age and move the living; the dead are dropped in place, so the pool keeps birth order.
    const glm::vec3 g =
        simulationSpace == SimulationSpace::World ? gravity : transform.InverseTransformDirection(gravity);
    int alive = 0;
    for (int i = 0; i < count; ++i) {
        // Copying is safe for the particles still to be read, because the write index never passes
        // the read index.
        Particle p = pool[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        pool[static_cast<std::size_t>(alive++)] = p;
    }
    count = alive;

    if (emitting) {
        // A duration of zero would leave the loop below without progress.
        const float cycle = std::max(duration, 1e-3f);
        float remaining = dt;
        // Splits the step at cycle ends. With a looping cycle of 1, time 0.9 and dt 0.3, the first
        // round covers 0.1 and the second 0.2, taking the first third and the remaining two thirds
        // of the emitter's path. If the round limit is reached, the time left over is dropped.
        for (int cycles = 0; cycles < MAX_CYCLES_PER_STEP; ++cycles) {
            const float end = std::min(time + remaining, cycle);
            const float span = end - time;
            FireBursts(time, end, !startedCycle, emitterToWorld, position);
            startedCycle = true;
            rateCarry += rateOverTime * span;
            if (const int n = TakeWhole(rateCarry); n > 0) {
                // Spread over the part of the frame this span covers, and along the way the emitter went.
                const float startFraction = dt > 0.0f ? (dt - remaining) / dt : 1.0f;
                const float endFraction = dt > 0.0f ? (dt - remaining + span) / dt : 1.0f;
                Spawn(n, emitterToWorld, glm::mix(lastEmitterPosition, position, startFraction),
                      glm::mix(lastEmitterPosition, position, endFraction), span);
            }
            remaining -= span;
            time = end;
            if (time >= cycle) {
                if (!looping) {
                    emitting = false;
                    break;
                }
                time = 0.0f;
                // The next span includes time 0 again, so bursts there fire in every cycle, even
                // when this step ends exactly on the boundary.
                startedCycle = false;
            }
            if (remaining <= 0.0f) break;
        }
    }
    // Moving 1.75 units at 2 per unit adds 3.5: from an empty carry, 3 are spawned along the path
    // and 0.5 waits for the next step. A system that has just ended its last cycle is skipped.
    if (emitting && rateOverDistance > 0.0f) {
        distanceCarry += glm::length(position - lastEmitterPosition) * rateOverDistance;
        if (const int n = TakeWhole(distanceCarry); n > 0) {
            Spawn(n, emitterToWorld, lastEmitterPosition, position, dt);
        }
    }
    // Updated even while not emitting, so a later Play does not spread particles over the way
    // travelled in between.
    lastEmitterPosition = position;

    // Runs after emission so that particles born in this step get their size and colour too.
    for (int i = 0; i < count; ++i) {
        Particle& p = pool[static_cast<std::size_t>(i)];
        const float life = p.age / p.lifetime;
        p.size = p.startSize * sizeOverLife.Evaluate(life, 1.0f);
        p.color = p.startColor * colorOverLife.Evaluate(life);
    }
    UpdateBounds();
}

void ParticleSystem::UpdateBounds() {
    if (count == 0) {
        boundsRadius = -1.0f;
        return;
    }
    glm::vec3 lo(pool[0].position), hi(pool[0].position);
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Particle& p = pool[static_cast<std::size_t>(i)];
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        largest = std::max(largest, std::abs(p.size));
    }
    glm::vec3 centre = (lo + hi) * 0.5f;
    float radius = glm::length(hi - lo) * 0.5f;
    // Local bounds are moved to world space. The largest axis scale is used so that the sphere
    // still encloses everything under uneven scale; the quad size is not scaled, just as
    // BuildQuads leaves it unscaled.
    if (simulationSpace == SimulationSpace::Local) {
        const Transform& t = GetTransform();
        centre = t.TransformPoint(centre);
        const glm::vec3 scale = glm::abs(t.LossyScale());
        radius *= std::max(scale.x, std::max(scale.y, scale.z));
    }
    boundsCenter = centre;
    // Half the largest quad's diagonal covers a quad turned any way.
    boundsRadius = radius + largest * 0.7072f;
}

// Writes four corners per particle in the order lower left, lower right, upper left, upper right,
// which the indices used for drawing must match. The buffer only grows, so entries past four times
// the returned count may be left over from earlier calls.
int ParticleSystem::BuildQuads(glm::vec3 cameraRight, glm::vec3 cameraUp,
                               std::vector<MeshVertex>& vertices) const {
    const std::size_t needed = static_cast<std::size_t>(count) * 4;
    if (vertices.size() < needed) vertices.resize(needed);
    const bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? GetTransform().LocalToWorld() : glm::mat4(1.0f);
    // One normal serves all the quads; the camera's right and up must not be parallel, or there is
    // no length to normalise.
    const glm::vec3 normal = glm::normalize(glm::cross(cameraUp, cameraRight));
    for (int i = 0; i < count; ++i) {
        const Particle& p = pool[static_cast<std::size_t>(i)];
        const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
        const glm::vec3 r = cameraRight * (p.size * 0.5f);
        const glm::vec3 u = cameraUp * (p.size * 0.5f);
        MeshVertex* v = &vertices[static_cast<std::size_t>(i) * 4];
        v[0] = {centre - r - u, normal, p.color, {0.0f, 0.0f}};
        v[1] = {centre + r - u, normal, p.color, {1.0f, 0.0f}};
        v[2] = {centre - r + u, normal, p.color, {0.0f, 1.0f}};
        v[3] = {centre + r + u, normal, p.color, {1.0f, 1.0f}};
    }
    return count;
}

} // namespace engine
