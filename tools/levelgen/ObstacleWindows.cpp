#include "tools/levelgen/ObstacleWindows.h"

#include "engine/tween/Ease.h"
#include "game/level/GateMovement.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/PrimitiveModel.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace levelgen {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double SHRINK = game::PrimitiveModel::COLLIDER_SHRINK;
// The fixed swing of GateMovement: up, held, down, held.
constexpr double GATE_SWING = game::GateMovement::SWING_SECONDS;
constexpr double GATE_HOLD = game::GateMovement::HOLD_SECONDS;
constexpr double GATE_OPEN = game::GateMovement::OPEN_DEGREES;
constexpr double GATE_CYCLE = game::GateMovement::CYCLE_SECONDS;

struct Capsule {
    glm::dvec3 a, b;
    double radius = 0.0;
};

double SegmentDistance(glm::dvec3 p1, glm::dvec3 q1, glm::dvec3 p2, glm::dvec3 q2) {
    const glm::dvec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    double s = 0.0, t = 0.0;
    if (a <= 1e-12 && e <= 1e-12) return glm::length(r);
    if (a <= 1e-12) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= 1e-12) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2), denom = a * e - b * b;
            s = denom > 1e-12 ? std::clamp((b * f - c * e) / denom, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    return glm::length((p1 + d1 * s) - (p2 + d2 * t));
}

// Where the animated node of an ObstacleScript stands `time` seconds into its loop: turn about up
// (degrees, added step by step) and scale (each Scale step eases from the scale it finds to its value).
struct ScriptPose {
    double turn = 0.0;
    double scale = 1.0;
};

double CycleLength(const std::vector<game::AnimEntry>& steps) {
    double total = 0.0;
    for (const game::AnimEntry& step : steps)
        total += std::max(0.0f, step.duration);
    return total;
}

ScriptPose PoseAt(const std::vector<game::AnimEntry>& steps, double time) {
    ScriptPose pose;
    const double cycle = CycleLength(steps);
    if (cycle <= 0.0) return pose;
    double left = std::fmod(time, cycle);
    for (const game::AnimEntry& step : steps) {
        const double duration = step.duration;
        const double share = duration <= 0.0 ? 1.0 : std::clamp(left / duration, 0.0, 1.0);
        const double eased = engine::EvaluateEase(step.ease, static_cast<float>(share));
        if (step.action == game::AnimAction::LocalRotate) pose.turn += step.value.y * eased;
        if (step.action == game::AnimAction::Scale) pose.scale += (step.value.x - pose.scale) * eased;
        if (left < duration) break;
        left -= duration;
    }
    return pose;
}

// Degrees the gate's booms stand up `time` seconds into the swing (the swing eases out-quad, as the tweens'
// default ease does).
double GateLift(double time) {
    const double t = std::fmod(time, GATE_CYCLE);
    const auto ease = [](double share) {
        return engine::EvaluateEase(engine::DEFAULT_EASE, static_cast<float>(share));
    };
    if (t < GATE_SWING) return GATE_OPEN * ease(t / GATE_SWING);
    if (t < GATE_SWING + GATE_HOLD) return GATE_OPEN;
    if (t < 2.0 * GATE_SWING + GATE_HOLD)
        return GATE_OPEN * (1.0 - ease((t - GATE_SWING - GATE_HOLD) / GATE_SWING));
    return 0.0;
}

// A unit vector `degrees` clockwise (seen from above) from +x: a positive turn about up takes +z towards +x.
glm::dvec3 Heading(double degrees) {
    const double r = degrees * PI / 180.0;
    return {std::cos(r), 0.0, -std::sin(r)};
}

class Model {
public:
    Model(const game::ObstacleParams& params, const BoatMotion& boat) : params(params), boat(boat) {
        const game::ObstacleKind* kind = game::ObstacleKinds::Find(params.type);
        if (kind) {
            crossing = kind->crossing;
            shape = kind->parts;
            steps = params.anims ? *params.anims : kind->defaultAnims;
        }
        period = crossing == Crossing::Swing ? GATE_CYCLE : CycleLength(steps);
    }

    bool Crosses() const { return period > 0.0 && crossing != Crossing::None; }

    double period = 0.0;

    // The solid pieces `time` seconds into the cycle, in the obstacle's frame on the river (x right of the
    // centre line, z along it), each as a capsule no smaller than its collider.
    std::vector<Capsule> Parts(double time) const {
        const double s = params.scale;
        const glm::dvec3 at(params.offset, 0.0, 0.0);
        std::vector<Capsule> parts;
        const auto post = [&](double x, double diameter, double centre, double height) {
            const double radius = 0.5 * diameter * SHRINK * s;
            const double half = std::max(0.0, 0.5 * height * SHRINK * s - radius);
            parts.push_back({at + glm::dvec3(x * s, centre * s - half, 0),
                             at + glm::dvec3(x * s, centre * s + half, 0), radius});
        };
        if (crossing == Crossing::Turn) {
            for (const Post& p : shape.posts)
                post(p.x, p.diameter, p.centre, p.height);
            const double half = 0.5 * shape.boomLength * SHRINK * s;
            // A box of square section; the capsule round it reaches its edges' corners.
            const double radius = 0.5 * std::sqrt(2.0) * shape.boomThickness * SHRINK * s;
            const double turn = PoseAt(steps, time).turn + params.rotation;
            const glm::dvec3 pivot = at + glm::dvec3(0, shape.pivotHeight * s, 0);
            for (int arm = 0; arm < shape.booms; ++arm) {
                const glm::dvec3 along = Heading(turn + 90.0 * arm) * half;
                parts.push_back({pivot - along, pivot + along, radius});
            }
        } else if (crossing == Crossing::Pulse) {
            const glm::dvec3 centre = at + glm::dvec3(0, shape.pivotHeight * s, 0);
            parts.push_back(
                {centre, centre, 0.5 * shape.ballDiameter * SHRINK * s * PoseAt(steps, time).scale});
        } else if (crossing == Crossing::Swing) {
            for (const Post& p : shape.posts)
                post(p.x, p.diameter, p.centre, p.height);
            const double lift = GateLift(time) * PI / 180.0;
            const double radius = 0.5 * std::sqrt(2.0) * shape.boomThickness * SHRINK * s;
            const double start = shape.boomStart, length = shape.boomLength;
            const double first = (start + length * (1.0 - SHRINK) * 0.5) * s;
            const double last = (start + length * (1.0 + SHRINK) * 0.5) * s;
            for (double side : {-1.0, 1.0}) {
                const glm::dvec3 hinge = at + glm::dvec3(side * shape.hinge * s, shape.pivotHeight * s, 0);
                const glm::dvec3 along(-side * std::cos(lift), std::sin(lift), 0.0);
                parts.push_back({hinge + along * first, hinge + along * last, radius});
            }
        }
        return parts;
    }

    // Whether the hull, its centre `z` along the river, touches a piece `time` seconds into the cycle.
    bool Hits(double time, double z) const {
        const double radius = 0.5 * boat.hullWidth;
        const double half = std::max(0.0, 0.5 * boat.hullLength - radius);
        for (const Capsule& part : Parts(time))
            if (SegmentDistance({0, 0, z - half}, {0, 0, z + half}, part.a, part.b) < radius + part.radius)
                return true;
        return false;
    }

    bool SafeAllCycle(double z) const {
        for (double t = 0.0; t < period; t += 0.5 * ObstacleWindows::TIME_STEP)
            if (Hits(t, z)) return false;
        return true;
    }

    // Whether a boat setting off from `from` at `start` (at rest, or at top speed) passes untouched.
    bool Passes(double start, double from, double to, bool flying) const {
        const double dt = ObstacleWindows::TIME_STEP;
        double z = from, v = flying ? boat.maxSpeed : 0.0, t = start;
        while (z < to) {
            v = std::min(boat.maxSpeed, v + boat.acceleration * dt);
            z += v * dt;
            t += dt;
            if (Hits(t, z)) return false;
        }
        return true;
    }

    // The longest run of start times in one cycle (the cycle wraps round) that pass; `begins` receives the
    // cycle time the run begins at.
    double LongestRun(double from, double to, bool flying, double* begins = nullptr) const {
        std::vector<bool> safe;
        for (double t = 0.0; t < period; t += ObstacleWindows::TIME_STEP)
            safe.push_back(Passes(t, from, to, flying));
        const std::size_t n = safe.size();
        if (begins) *begins = 0.0;
        if (std::all_of(safe.begin(), safe.end(), [](bool b) { return b; })) return period;
        std::size_t best = 0, run = 0;
        for (std::size_t i = 0; i < 2 * n; ++i) {
            run = safe[i % n] ? run + 1 : 0;
            if (std::min(run, n) > best) {
                best = std::min(run, n);
                if (begins) *begins = static_cast<double>((i + 1 - best) % n) * ObstacleWindows::TIME_STEP;
            }
        }
        return static_cast<double>(best) * ObstacleWindows::TIME_STEP;
    }

private:
    using Crossing = game::ObstacleKind::Crossing;
    using Post = game::ObstacleKind::Post;

    game::ObstacleParams params;
    BoatMotion boat;
    Crossing crossing = Crossing::None; // an unknown type crosses nothing
    game::ObstacleKind::Parts shape;    // its solid parts
    std::vector<game::AnimEntry> steps;
};

} // namespace

std::optional<ObstacleTiming> ObstacleWindows::Measure(const game::ObstacleParams& params,
                                                       const BoatMotion& boat) {
    const Model model(params, boat);
    if (!model.Crosses()) return std::nullopt;
    ObstacleTiming timing;
    timing.period = model.period;
    int blocked = 0, samples = 0;
    for (double t = 0.0; t < model.period; t += TIME_STEP, ++samples)
        blocked += model.Hits(t, 0.0) ? 1 : 0;
    timing.blockedFraction = static_cast<double>(blocked) / samples;
    if (blocked == 0) return std::nullopt;
    // The nearest places before and past the obstacle that nothing ever reaches, a little further out so a
    // player need not stop exactly there.
    constexpr double STEP = 0.05, SLACK = 0.25, FURTHEST = 10.0;
    double wait = 0.0;
    while (wait > -FURTHEST && !model.SafeAllCycle(wait))
        wait -= STEP;
    double clear = 0.0;
    while (clear < FURTHEST && !model.SafeAllCycle(clear))
        clear += STEP;
    timing.waitAt = -wait + SLACK;
    timing.clearAt = clear + SLACK;
    timing.window = model.LongestRun(-timing.waitAt, timing.clearAt, false, &timing.windowStart);
    timing.flyingWindow = model.LongestRun(-timing.waitAt, timing.clearAt, true);
    return timing;
}

} // namespace levelgen

namespace levelgen {

bool ObstacleWindows::Passes(const game::ObstacleParams& params, const BoatMotion& boat, double waitAt,
                             double clearAt, double start) {
    return Model(params, boat).Passes(start, -waitAt, clearAt, false);
}

} // namespace levelgen
