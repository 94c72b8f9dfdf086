// The obstacles of the level now loaded, as a driver sees them from the river: every obstacle found by its
// Obstacle component below the level's root, its colliders tagged "Obstacle", the stretch of the river where
// any of its parts could reach the boat's hull at any moment of its animation (its zone), and the zones in
// river order merged into groups that the boat must cross in one go, because it cannot stop between them.
// It also forecasts where each collider will be: a collider that does not move keeps its present shape; one
// moved by an ObstacleScript or GateMovement loops with that component's sequence, so the course records
// the collider's world shape at each frame of the loop as it plays (Observe) and, once a moment of the loop
// has been seen, knows the shape at that moment of every later pass. A moment not yet seen is unknown.
// An obstacle's reach is a circle in the plane around its origin: the farthest point of its colliders as
// built, grown by its animation's scale steps and REACH_MARGIN. Turning and swinging parts stay within it as
// long as they turn about an axis near the origin, as every kind of ObstacleKinds does.
// Peers: ObstaclePolicy (decides with it), WinSearch (reports its groups); reads LevelLayout, Boat and the
// obstacles' colliders and animations. It holds plain pointers into the level: rebuild it on every load and
// every respawn (which removes the obstacle hit).
#pragma once

#include "engine/physics/WorldShape.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Collider;
class SceneObject;
} // namespace engine

namespace game {

class Boat;
class BezierSpline;
class GateMovement;
class LevelLayout;
class ObstacleScript;

class ObstacleCourse {
public:
    enum class Forecast { Clear, Hit, Unknown };

    // Extra reach given to every obstacle (world units): parts that swing off their first place.
    static constexpr float REACH_MARGIN = 0.25f;
    // Room left between the stopped boat and the next zone (world units).
    static constexpr float STOP_MARGIN = 0.3f;
    // Frames a second of the animation record; the game's frame rate.
    static constexpr double FRAMES_PER_SECOND = 60.0;

    struct Hazard {
        engine::SceneObject* object = nullptr;
        std::string name;       // "<object name> #<index>", numbered from 1 in the level's order
        float at = 0.0f;        // length fraction of the river nearest to the obstacle's origin
        float reach = 0.0f;     // world units from the origin, in the plane, that its parts may reach
        float period = 0.0f;    // seconds of its longest animation loop; 0 for an obstacle that never moves
        std::vector<int> parts; // indices into the parts
    };

    struct Group {
        float zoneStart = 0.0f; // length fractions of the river
        float zoneEnd = 0.0f;
        std::vector<int> hazards; // indices into the hazards, in river order
        float period = 0.0f;      // the longest loop among its obstacles; 0 when none of them moves
    };

    // Reads the level now loaded; `now` is the game time of the load.
    void Build(const LevelLayout& level, const Boat& boat, double now);
    // Records the animated colliders where they stand at game time `now`; call once per frame, before the
    // frame's tweens run.
    void Observe(double now);

    const std::vector<Hazard>& Hazards() const { return hazards; }
    const std::vector<Group>& Groups() const { return groups; }
    // The first group whose zone ends after `progress`, or -1.
    int GroupAhead(float progress) const;
    // The hazard an object belongs to (the obstacle itself or one of its parts), or -1.
    int HazardOf(const engine::SceneObject* object) const;
    float RiverLength() const { return riverLength; }

    // Whether the boat, at length fraction `progress` of the river and with its hull grown by `margin`,
    // would touch an obstacle of group `group` posed as the tweens pose it at game time `time`.
    Forecast Check(int group, float progress, double time, float margin) const;
    // The boat's hull placed on the river at `progress`.
    engine::WorldShape HullAt(float progress, float margin) const;

private:
    struct Part {
        engine::Collider* collider = nullptr;
        int hazard = 0;
        const ObstacleScript* script = nullptr; // what moves the part, if anything
        const GateMovement* gate = nullptr;
        double start = 0.0;         // estimated game time the loop begins
        engine::WorldShape still;   // its shape before it starts, or for good when nothing moves it
        glm::vec3 origin{0.0f};     // the obstacle's origin
        double observedAt = -1.0;   // game time of the pose last observed
        double observedPhase = 0.0; // seconds into the loop at that time
        float loop = 0.0f;          // seconds of one pass; 0 until it plays
        std::vector<engine::WorldShape> frames; // the shape at each frame of the loop
        std::vector<char> seen;
    };

    bool Moves(const Part& part) const { return part.script || part.gate; }
    // The part's forecast shape at `time`, or false when that moment of its loop is not known yet.
    bool ShapeAt(const Part& part, double time, engine::WorldShape& shape) const;

    const BezierSpline* river = nullptr;
    const engine::Collider* hull = nullptr;
    float riverLength = 1.0f;
    float hullReach = 0.8f;
    std::vector<Hazard> hazards;
    std::vector<Part> parts;
    std::vector<Group> groups;
};

} // namespace game
