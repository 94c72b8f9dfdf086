#include "tools/levelgen/CoursePlanner.h"
#include "tools/levelgen/RiverGenerator.h"

#include "game/level/LevelLayout.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/RiverMeshes.h"
#include "game/level/SharedMaterials.h"
#include "game/path/BezierSpline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <iterator>
#include <optional>
#include <random>

namespace levelgen {

namespace {

constexpr double PI = 3.14159265358979323846;
// Seconds of top-speed travel between the spawn point and the first obstacle, so each one is seen coming.
constexpr double SEEN_AHEAD = 1.5;
// World units kept free before the finish straight ends the river (the finish line is 6 before the end).
constexpr double FINISH_STRAIGHT = 12.0 + 2.0;
// Seconds a player may take to lift the finger after the boat is clear.
constexpr double REACTION = 0.25;
// World units between a static obstacle and any other obstacle along the river.
constexpr double STATIC_GAP = 3.5;
// The water's half-width; statics stand inside it.
constexpr double WATER_EDGE = game::RiverMeshes::WATER_RADIUS - 0.3;
// Distance between centre-line samples for the clearance checks.
constexpr double SAMPLE_STEP = 0.5;
// A crossing obstacle counts as behind a bend when the river turned this far over the units before it.
constexpr double BEND_TURN = 40.0, BEND_RUN = 14.0;
// A pulsing ball's cycle for a turning kind's cycle of the same difficulty.
constexpr double BALL_CYCLE = 0.6;

double Uniform(std::mt19937& random) {
    return static_cast<double>(random()) / 4294967295.0;
}
double Uniform(std::mt19937& random, double low, double high) {
    return low + (high - low) * Uniform(random);
}
int Pick(std::mt19937& random, int count) {
    return std::min(count - 1, static_cast<int>(Uniform(random) * count));
}
double Round(double value, double step) {
    const double rounded = std::round(value / step) * step;
    return std::abs(rounded) < 1e-9 ? 0.0 : rounded;
}
float F(double value) {
    return static_cast<float>(value);
}

struct CentreLine {
    std::vector<glm::dvec3> points;
    std::vector<double> headings; // degrees
    double length = 0.0;
    glm::dvec3 circleCentre{0.0};

    explicit CentreLine(const game::BezierSpline& river) {
        length = river.GetAccurateDistance();
        const int n = std::max(2, static_cast<int>(std::ceil(length / SAMPLE_STEP)));
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n;
            points.push_back(glm::dvec3(river.GetAccuratePoint(u)));
            const glm::vec3 d = river.GetAccurateDirection(u);
            headings.push_back(std::atan2(d.x, d.z) * 180.0 / PI);
        }
        const glm::vec3 end = river.GetAccuratePoint(1.0f);
        const glm::vec3 d = river.GetAccurateDirection(1.0f);
        circleCentre = glm::dvec3(end) + glm::dvec3(d.z, 0.0, -d.x) * RiverGenerator::FINISH_CIRCLE_RADIUS;
    }

    // World place `offset` right of the line, `distance` units along it.
    glm::dvec3 Place(const game::BezierSpline& river, double distance, double offset) const {
        const float u = static_cast<float>(distance / length);
        const glm::vec3 d = river.GetAccurateDirection(u);
        return glm::dvec3(river.GetAccuratePoint(u)) + glm::dvec3(d.z, 0.0, -d.x) * offset;
    }

    double Nearest(glm::dvec3 p) const {
        double best = INFINITY;
        for (const glm::dvec3& q : points)
            best = std::min(best, glm::distance(glm::dvec2(p.x, p.z), glm::dvec2(q.x, q.z)));
        return best;
    }

    // Degrees the river turned over the `run` units before `distance`.
    double TurnBefore(double distance, double run) const {
        const auto index = [&](double d) {
            return static_cast<std::size_t>(std::clamp(d / length, 0.0, 1.0) * (points.size() - 1) + 0.5);
        };
        const std::size_t from = index(distance - run), to = index(distance);
        double turned = 0.0;
        for (std::size_t i = from + 1; i <= to; ++i) {
            double step = headings[i] - headings[i - 1];
            step = std::remainder(step, 360.0);
            turned += step;
        }
        return std::abs(turned);
    }
};

std::vector<game::AnimEntry> TurnSteps(double period, double sign) {
    return {{game::AnimAction::LocalRotate, F(period), {0.0f, F(360.0 * sign), 0.0f}, engine::Ease::Linear}};
}

std::vector<game::AnimEntry> PulseSteps(double period, double peak) {
    const float swell = F(Round(0.2 * period, 0.01)), hold = F(Round(0.3 * period, 0.01));
    return {{game::AnimAction::Scale, swell, glm::vec3(F(peak)), engine::Ease::InOutSine},
            {game::AnimAction::Wait, hold, glm::vec3(0.0f), engine::Ease::Linear},
            {game::AnimAction::Scale, swell, glm::vec3(1.0f), engine::Ease::InOutSine},
            {game::AnimAction::Wait, hold, glm::vec3(0.0f), engine::Ease::Linear}};
}

struct Mover {
    game::ObstacleParams params;
    ObstacleTiming timing;
};

// A crossing obstacle of `type` whose window is at least the course's, or nothing after many draws.
std::optional<Mover> DrawMover(std::mt19937& random, const std::string& type, const CourseParams& course,
                               const BoatMotion& boat) {
    for (int attempt = 0; attempt < 40; ++attempt) {
        Mover mover;
        game::ObstacleParams& p = mover.params;
        p.type = type;
        const double side = Uniform(random) < 0.5 ? -1.0 : 1.0;
        const double period = Round(Uniform(random, course.minPeriod, course.maxPeriod), 0.05);
        if (type == game::ObstacleKinds::ROTATING_BAR) {
            // The post well beside the line, so each arm crosses it for a short part of the turn; the drawn
            // boom still sweeps past the hull's far side.
            p.offset = F(side * Round(Uniform(random, 1.2, 1.35), 0.01));
            p.delay = F(Round(Uniform(random, 0.0, period), 0.01));
            // The turn that sweeps the near arm downstream, ahead of the boat, leaves the longer window.
            std::optional<ObstacleTiming> best;
            for (const double sign : {1.0, -1.0}) {
                game::ObstacleParams turned = p;
                turned.anims = TurnSteps(period, sign);
                const std::optional<ObstacleTiming> timing = ObstacleWindows::Measure(turned, boat);
                if (timing && (!best || timing->window > best->window)) {
                    best = timing;
                    p.anims = turned.anims;
                }
            }
            if (!best || best->window < course.minWindow) continue;
            mover.timing = *best;
            return mover;
        } else if (type == game::ObstacleKinds::DOUBLE_ARM) {
            // Four arms cross the line twice as often as a bar's two: a turn takes half as long again.
            const double turn = Round(period * 1.5, 0.05);
            p.offset = F(side * Round(Uniform(random, 0.92, 1.0), 0.01));
            p.anims = TurnSteps(turn, Uniform(random) < 0.5 ? -1.0 : 1.0);
            p.delay = F(Round(Uniform(random, 0.0, turn), 0.01));
        } else if (type == game::ObstacleKinds::SPIKY_BALL) {
            // Beside the line at rest; it swells across it.
            p.offset = F(side * Round(Uniform(random, 0.75, 0.88), 0.01));
            // A swell takes about half its cycle to pass, against a bar's sixth: the same window comes from a
            // shorter cycle.
            const double pulse = Round(period * BALL_CYCLE, 0.05);
            p.anims = PulseSteps(pulse, Round(Uniform(random, 1.85, 2.1), 0.05));
            p.delay = F(Round(Uniform(random, 0.0, pulse), 0.01));
        } else if (type == game::ObstacleKinds::GATE) {
            p.delay = F(Round(Uniform(random, 0.0, 3.0), 0.01));
        } else {
            return std::nullopt;
        }
        const std::optional<ObstacleTiming> timing = ObstacleWindows::Measure(p, boat);
        if (!timing || timing->window < course.minWindow) continue;
        mover.timing = *timing;
        return mover;
    }
    return std::nullopt;
}

game::ObstacleParams DrawStatic(std::mt19937& random, const CourseParams& course, const BoatMotion& boat,
                                double& reach) {
    // Rocks come twice as often as the other kinds beside the line.
    static const char* const kinds[] = {game::ObstacleKinds::ROCK, game::ObstacleKinds::ROCK,
                                        game::ObstacleKinds::BUOY, game::ObstacleKinds::BARREL,
                                        game::ObstacleKinds::BRIDGE_PILLAR};
    game::ObstacleParams p;
    p.type = kinds[Pick(random, static_cast<int>(std::size(kinds)))];
    const game::ObstacleKind& kind = *game::ObstacleKinds::Find(p.type);
    p.scale = p.type == game::ObstacleKinds::ROCK ? F(Round(Uniform(random, 0.8, 1.15), 0.05)) : 1.0f;
    p.rotation = kind.turns ? F(Round(Uniform(random, 0.0, 360.0), 1.0)) : 0.0f;
    reach = kind.reach * p.scale;
    const double least = reach + 0.5 * boat.hullWidth + course.staticMargin;
    const double most = std::max(least, WATER_EDGE - 0.5 * reach);
    const double side = Uniform(random) < 0.5 ? -1.0 : 1.0;
    p.offset = F(side * Round(Uniform(random, least + 0.01, most), 0.01));
    return p;
}

nlohmann::ordered_json R(double value, double step = 0.001) {
    return Round(value, step);
}

} // namespace

nlohmann::ordered_json CourseParams::ToJson() const {
    return {{"statics", statics},
            {"movers", movers},
            {"moverCount", moverCount},
            {"pairs", pairs},
            {"behindBends", behindBends},
            {"minWindow", minWindow},
            {"minPeriod", minPeriod},
            {"maxPeriod", maxPeriod},
            {"staticMargin", staticMargin},
            {"bankRadius", bankRadius},
            {"scenerySpacing", scenerySpacing}};
}

std::optional<PlannedCourse> CoursePlanner::Plan(const std::string& name, std::uint32_t seed,
                                                 const CourseParams& params, const game::BezierSpline& river,
                                                 const BoatMotion& boat) {
    const CentreLine line(river);
    const double first = game::LevelLayout::START_DISTANCE + SEEN_AHEAD * boat.maxSpeed;
    const double last = line.length - FINISH_STRAIGHT;
    // A stream of its own, so the river's draws and the course's do not shift each other.
    std::mt19937 random(seed ^ 0x9e3779b9u);
    const char* lastProblem = "";

    // The crossing obstacles first, once: their kinds, looks and timings. Pairs: the next obstacle is a twin
    // of the one before, half a cycle out of phase.
    std::vector<Mover> movers;
    std::vector<bool> pairedWithPrevious;
    const int firstKind = params.movers.empty() ? 0 : Pick(random, static_cast<int>(params.movers.size()));
    for (int i = 0; i < params.moverCount; ++i) {
        if (i % 2 == 1 && i / 2 < params.pairs) {
            Mover twin = movers.back();
            const double period = twin.timing.period;
            twin.params.delay = F(Round(std::fmod(twin.params.delay + 0.5 * period, period), 0.01));
            movers.push_back(twin);
            pairedWithPrevious.push_back(true);
            continue;
        }
        // The kinds take turns from a drawn first one, so a level mixes them evenly.
        const std::string& type =
            params.movers[static_cast<std::size_t>(firstKind + i) % params.movers.size()];
        std::optional<Mover> mover = DrawMover(random, type, params, boat);
        if (!mover) {
            std::fprintf(stderr, "%s: no %s kept a window of %.2f s\n", name.c_str(), type.c_str(),
                         params.minWindow);
            return std::nullopt;
        }
        movers.push_back(*mover);
        pairedWithPrevious.push_back(false);
    }

    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        // Then their places, in river order, each as close as the rules allow plus a share of the spare room.
        std::vector<double> at(movers.size());
        double needed = 0.0;
        for (std::size_t i = 1; i < movers.size(); ++i)
            needed += movers[i - 1].timing.clearAt + movers[i].timing.waitAt + boat.StopDistance() +
                      REACTION * boat.maxSpeed;
        double spare = (last - first) - needed;
        if (!movers.empty()) spare -= movers.front().timing.waitAt + movers.back().timing.clearAt;
        if (spare < 0.0) {
            lastProblem = "the river is too short for its crossing obstacles";
            continue;
        }
        double cursor = first + (movers.empty() ? 0.0 : movers.front().timing.waitAt);
        bool placed = true;
        for (std::size_t i = 0; i < movers.size() && placed; ++i) {
            if (i > 0)
                cursor += movers[i - 1].timing.clearAt + movers[i].timing.waitAt + boat.StopDistance() +
                          REACTION * boat.maxSpeed;
            if (!pairedWithPrevious[i]) {
                const double share = spare / static_cast<double>(movers.size() - i + 1);
                const double step = Uniform(random, 0.0, 2.0 * share);
                cursor += step;
                spare -= step;
                if (params.behindBends) {
                    // On to the next place the river has just come round a bend, if there is room for it.
                    double look = cursor;
                    while (look < cursor + spare && line.TurnBefore(look, BEND_RUN) < BEND_TURN)
                        look += SAMPLE_STEP;
                    if (look < cursor + spare) {
                        spare -= look - cursor;
                        cursor = look;
                    }
                }
            }
            at[i] = cursor;
            // The parts that stand beside the line must clear it everywhere, bends included.
            const double reachBeside = game::ObstacleKinds::Find(movers[i].params.type)->footReach;
            if (reachBeside > 0.0 && line.Nearest(line.Place(river, cursor, movers[i].params.offset)) <
                                         reachBeside + 0.5 * boat.hullWidth - 1e-3) {
                placed = false;
                lastProblem = "a post stands on the line in a bend";
            }
        }
        if (!placed || (!movers.empty() && at.back() + movers.back().timing.clearAt > last)) {
            if (placed) lastProblem = "the crossing obstacles run into the finish straight";
            continue;
        }

        // Statics fill the gaps: beside the line, away from the others.
        std::vector<std::pair<double, game::ObstacleParams>> statics;
        bool fits = true;
        for (int s = 0; s < params.statics && fits; ++s) {
            bool found = false;
            for (int tries = 0; tries < 60 && !found; ++tries) {
                const double where = Uniform(random, first, last);
                bool free = true;
                for (std::size_t i = 0; i < movers.size() && free; ++i)
                    free = where < at[i] - movers[i].timing.waitAt - STATIC_GAP ||
                           where > at[i] + movers[i].timing.clearAt + STATIC_GAP;
                for (const auto& other : statics)
                    free = free && std::abs(other.first - where) >= STATIC_GAP;
                if (!free) continue;
                double reach = 0.0;
                game::ObstacleParams p = DrawStatic(random, params, boat, reach);
                const double clearance = line.Nearest(line.Place(river, where, p.offset));
                if (clearance < reach + 0.5 * boat.hullWidth + params.staticMargin - 1e-3) continue;
                statics.emplace_back(where, p);
                found = true;
            }
            fits = found;
        }
        if (!fits) {
            lastProblem = "no room beside the line for a static obstacle";
            continue;
        }

        PlannedCourse course;
        course.attempts = attempt;
        course.lineLength = line.length;
        std::vector<std::pair<double, game::LevelFile::PlacedObstacle>> all;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            all.push_back({at[i], {F(Round(at[i] / line.length, 0.0001)), movers[i].params}});
            const ObstacleTiming& t = movers[i].timing;
            course.windows.push_back({{"type", movers[i].params.type},
                                      {"distance", R(at[i], 0.1)},
                                      {"period", R(t.period, 0.01)},
                                      {"blockedFraction", R(t.blockedFraction, 0.01)},
                                      {"window", R(t.window, 0.01)},
                                      {"flyingWindow", R(t.flyingWindow, 0.01)}});
            course.tightestWindow =
                course.tightestWindow == 0.0 ? t.window : std::min(course.tightestWindow, t.window);
            const double waitFraction = (at[i] - t.waitAt) / line.length;
            if (!course.firstWaitFraction || waitFraction < *course.firstWaitFraction)
                course.firstWaitFraction = waitFraction;
        }
        for (const auto& [where, p] : statics)
            all.push_back({where, {F(Round(where / line.length, 0.0001)), p}});
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : all)
            course.obstacles.push_back(entry.second);

        // Scenery on the ground beyond the banks, never on another stretch of river or in the finish circle.
        using Type = game::EnvironmentModule::TYPE;
        const int slots = static_cast<int>(line.length / params.scenerySpacing);
        for (int s = 0; s < slots; ++s) {
            for (int tries = 0; tries < 20; ++tries) {
                const double roll = Uniform(random);
                const Type type = roll < 0.5 ? Type::Tree : roll < 0.85 ? Type::Small : Type::Medium;
                const double edge = game::EnvironmentModule::MarkerEdge(type);
                const double side = Uniform(random) < 0.5 ? -1.0 : 1.0;
                const double offset = side * Round(Uniform(random, 3.6 + 0.5 * edge, 6.0), 0.1);
                const double where = Uniform(random, 0.02, 0.97) * line.length;
                const glm::dvec3 p = line.Place(river, where, offset);
                if (line.Nearest(p) < 3.4 + 0.5 * edge) continue;
                if (glm::distance(p, line.circleCentre) <
                    RiverGenerator::FINISH_CIRCLE_RADIUS + 3.4 + 0.5 * edge)
                    continue;
                course.scenery.push_back({type,
                                          F(Round(where / line.length, 0.0001)),
                                          F(offset),
                                          F(Round(Uniform(random, 0.0, 360.0), 1.0)),
                                          {},
                                          true});
                break;
            }
        }
        std::sort(course.scenery.begin(), course.scenery.end(),
                  [](const auto& a, const auto& b) { return a.at < b.at; });

        if (params.bankRadius > 0.0) {
            course.riverLayers = game::RiverMeshes::DefaultLayers();
            for (game::RiverLayer& layer : course.riverLayers)
                if (layer.material == game::SharedMaterials::SAND) layer.radius = F(params.bankRadius);
        }
        return course;
    }
    std::fprintf(stderr, "%s: no course kept the rules in %d draws (last: %s)\n", name.c_str(), MAX_ATTEMPTS,
                 lastProblem);
    return std::nullopt;
}

} // namespace levelgen
