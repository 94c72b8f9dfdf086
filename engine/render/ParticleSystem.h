// A particle effect simulated on the CPU and drawn by the Renderer as camera-facing quads, one draw call
// per system. Particles are born by rate (per second and per world unit the emitter travels) and by bursts
// at set times of each cycle of `duration`; each takes a start lifetime, speed, size and colour (constant or
// random between two), leaves the emitter's shape, falls with `gravity` and is tinted and scaled over its
// life. Local simulation keeps particles in the emitter's frame (they move with it); world simulation lets
// them stay where they were born.
// Hooks: OnActivate plays when playOnActivate is set; OnLateFrame advances the simulation by the frame's
// scaled (or real) delta, after the per-frame movement of the emitter; OnDeactivate stops and clears.
// Peers: the Renderer reads Particles() and builds the quads, drawn in birth order (newest on top, no depth
// sort inside one system); a null material draws with its default soft round particle. Draws from a seeded
// RandomStream: the same seed replays the same effect. The pool has room for maxParticles from the first
// simulated frame on, so a running effect allocates nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/FloatCurve.h"
#include "engine/render/Material.h"
#include "engine/render/RandomStream.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

namespace engine {

struct MeshVertex;

// A value that is either constant (min == max) or drawn uniformly between two.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
    FloatRange() = default;
    // Not explicit, so a constant can stand where a range is asked for: `startSize = 2.0f`.
    FloatRange(float constant) : min(constant), max(constant) {}
    FloatRange(float a, float b) : min(a), max(b) {}
    float Pick(RandomStream& random) const { return min == max ? min : random.Range(min, max); }
};

// A colour that is either constant or a random mix between two.
struct ColorRange {
    glm::vec4 min{1.0f};
    glm::vec4 max{1.0f};
    ColorRange() = default;
    ColorRange(glm::vec4 constant) : min(constant), max(constant) {}
    ColorRange(glm::vec4 a, glm::vec4 b) : min(a), max(b) {}
    glm::vec4 Pick(RandomStream& random) const {
        return min == max ? min : glm::mix(min, max, random.Value());
    }
};

class ParticleSystem : public Component {
public:
    enum class SimulationSpace { Local, World };
    enum class Shape {
        Point,  // from the origin in every direction
        Sphere, // from inside the ball of `radius` (or its surface), outwards
        Cone,   // from the disc of `radius` across +Z, along +Z spread up to `angle`
        Box,    // from inside `boxSize` centred on the origin, along +Z
    };

    struct Burst {
        float time = 0.0f; // seconds into the cycle
        int count = 10;
    };

    struct ShapeSettings {
        Shape shape = Shape::Cone;
        float radius = 1.0f;
        float angle = 25.0f; // degrees from +Z at the disc's rim (Cone)
        glm::vec3 boxSize{1.0f};
        bool fromSurface = false; // Sphere: start on the surface instead of inside
        // 0: the shape's direction; 1: a uniformly random direction; between: a mix.
        float randomizeDirection = 0.0f;
    };

    struct Particle {
        glm::vec3 position{0.0f}; // in the simulation space
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float startSize = 1.0f;
        glm::vec4 startColor{1.0f};
        // Current look, refreshed every step from the start values and the over-life curves.
        float size = 1.0f;
        glm::vec4 color{1.0f};
    };

    // Main.
    float duration = 5.0f; // seconds per cycle
    bool looping = true;
    bool playOnActivate = true;
    bool unscaledTime = false; // advance on real time (effects on a paused screen)
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f}; // world units per second
    FloatRange startSize{1.0f};  // world units across
    ColorRange startColor{glm::vec4(1.0f)};
    glm::vec3 gravity{0.0f}; // world units per second squared, in world space
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;

    // Emission.
    float rateOverTime = 10.0f;    // particles per second
    float rateOverDistance = 0.0f; // particles per world unit the emitter moves
    std::vector<Burst> bursts;

    ShapeSettings shape;

    // Over the lifetime (0 at birth, 1 at death): a tint multiplied into the start colour and a factor on
    // the start size. The defaults change nothing.
    ColorGradient colorOverLife;
    FloatCurve sizeOverLife = FloatCurve::Constant(1.0f);

    // Drawn with this material ("Particle" shader, transparent); null: the renderer's soft round particle.
    std::shared_ptr<Material> material;

    // Starts emitting from the beginning of a cycle; does nothing while already playing. A system started
    // from rest restarts its random stream, so a replay looks the same.
    void Play();
    // Stops emitting; live particles play out their lives unless `clear`.
    void Stop(bool clear = false);
    // Removes every live particle (emission goes on if playing).
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting || count > 0; }
    bool IsEmitting() const { return emitting; }
    int ParticleCount() const { return count; }
    // Seconds into the current cycle.
    float CycleTime() const { return time; }
    void SetSeed(std::uint64_t value);
    std::uint64_t Seed() const { return seed; }

    // Advances by `dt` seconds. OnLateFrame calls it; tests and benchmarks may too.
    void Simulate(float dt);

    std::span<const Particle> Particles() const { return {pool.data(), static_cast<std::size_t>(count)}; }
    // Room in the pool; stable once the first step has reserved maxParticles.
    std::size_t PoolCapacity() const { return pool.capacity(); }
    // A sphere around every live particle in world space at the last step (radius < 0: no particles).
    glm::vec3 BoundsCenter() const { return boundsCenter; }
    float BoundsRadius() const { return boundsRadius; }

    // Four vertices per particle facing a camera whose world right and up axes are given, in world space,
    // written from `vertices`' start (resized as needed); returns the particle count.
    int BuildQuads(glm::vec3 cameraRight, glm::vec3 cameraUp, std::vector<MeshVertex>& vertices) const;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnLateFrame() override;

private:
    void Reserve();
    // Births `n` particles spread evenly from world point `from` to `to`, in the emitter frame
    // `emitterToWorld`; `ageSpread` pre-ages them evenly over that many seconds so a frame's worth of
    // particles does not start as one clump.
    void Spawn(int n, const glm::mat4& emitterToWorld, glm::vec3 from, glm::vec3 to, float ageSpread);
    void SpawnOne(const glm::mat4& emitterToWorld, glm::vec3 worldOrigin, float age);
    void FireBursts(float from, float to, bool inclusiveStart, const glm::mat4& emitterToWorld, glm::vec3 at);
    void UpdateBounds();

    std::vector<Particle> pool;
    int count = 0;
    bool emitting = false;
    bool startedCycle = false; // the first step of a cycle counts a burst at exactly its start time
    float time = 0.0f;
    float rateCarry = 0.0f;     // fractional particles owed by the rate over time
    float distanceCarry = 0.0f; // fractional particles owed by the distance travelled
    glm::vec3 lastEmitterPosition{0.0f};
    bool hasLastPosition = false;
    std::uint64_t seed = 0x5eed;
    RandomStream random{0x5eed};
    glm::vec3 boundsCenter{0.0f};
    float boundsRadius = -1.0f;
};

} // namespace engine
