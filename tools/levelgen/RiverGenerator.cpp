#include "tools/levelgen/RiverGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <random>
#include <vector>

namespace levelgen {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double DEG_TO_RAD = PI / 180.0;
// Distance between clearance samples along the river.
constexpr double SAMPLE_STEP = 0.5;

// Heading 0 is +Z; a positive heading has turned right (clockwise seen from above), towards +X.
glm::dvec3 Direction(double heading) {
    return {std::sin(heading), 0.0, std::cos(heading)};
}
glm::dvec3 Right(double heading) {
    return {std::cos(heading), 0.0, -std::sin(heading)};
}

// Uniform in [0, 1] straight from the generator's 32-bit outputs, so a seed gives the same river with every
// standard library.
double Uniform(std::mt19937& random) {
    return static_cast<double>(random()) / 4294967295.0;
}
double Uniform(std::mt19937& random, double low, double high) {
    return low + (high - low) * Uniform(random);
}

double Round3(double value) {
    const double rounded = std::round(value * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0.0" in the files
}

struct Piece {
    double length = 0.0; // world units
    double radius = 0.0; // 0 for a straight
    int turn = 0;        // +1 right, -1 left, 0 straight
};

// The centre line of the pieces: Bezier points, and samples for the clearance rules.
struct Track {
    std::vector<glm::dvec3> points;
    std::vector<glm::dvec3> samples;
    std::vector<double> sampleDistance;
    glm::dvec3 end{0.0};
    double endHeading = 0.0;
    double length = 0.0;
};

Track Trace(const std::vector<Piece>& pieces) {
    Track track;
    glm::dvec3 at(0.0);
    double heading = 0.0;
    double travelled = 0.0;
    track.points.push_back(at);
    auto sample = [&](glm::dvec3 p, double s) {
        track.samples.push_back(p);
        track.sampleDistance.push_back(s);
    };
    sample(at, 0.0);
    for (const Piece& piece : pieces) {
        const int steps = std::max(1, static_cast<int>(std::ceil(piece.length / SAMPLE_STEP)));
        if (piece.turn == 0) {
            const glm::dvec3 d = Direction(heading);
            track.points.push_back(at + d * (piece.length / 3.0));
            track.points.push_back(at + d * (2.0 * piece.length / 3.0));
            for (int i = 1; i <= steps; ++i)
                sample(at + d * (piece.length * i / steps), travelled + piece.length * i / steps);
            at += d * piece.length;
        } else {
            const double angle = piece.length / piece.radius;
            const glm::dvec3 centre = at + Right(heading) * (piece.turn * piece.radius);
            for (int i = 1; i <= steps; ++i) {
                const double h = heading + piece.turn * angle * i / steps;
                sample(centre - Right(h) * (piece.turn * piece.radius), travelled + piece.length * i / steps);
            }
            // Cubic curves of at most a quarter turn each follow the circle to within a fraction of a
            // percent.
            const int curves = std::max(1, static_cast<int>(std::ceil(angle / (PI / 2.0) - 1e-9)));
            const double part = angle / curves;
            const double handle = 4.0 / 3.0 * std::tan(part / 4.0) * piece.radius;
            for (int c = 0; c < curves; ++c) {
                const double nextHeading = heading + piece.turn * part;
                const glm::dvec3 next = centre - Right(nextHeading) * (piece.turn * piece.radius);
                track.points.push_back(at + Direction(heading) * handle);
                track.points.push_back(next - Direction(nextHeading) * handle);
                track.points.push_back(next);
                at = next;
                heading = nextHeading;
            }
            // The last curve's end already is `at`; the straight branch pushes its own end below.
            travelled += piece.length;
            continue;
        }
        track.points.push_back(at);
        travelled += piece.length;
    }
    track.end = at;
    track.endHeading = heading;
    track.length = travelled;
    return track;
}

// The rules a drawn river must keep; the first one broken, or nothing.
const char* BrokenRule(const Track& track, const RiverParams& params) {
    // Two stretches of river that are far apart along the river must also be apart on the ground.
    const double clearance = 2.0 * params.maxHalfWidth + 2.0;
    const std::size_t n = track.samples.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (track.sampleDistance[j] - track.sampleDistance[i] > 3.0 * clearance &&
                glm::distance(track.samples[i], track.samples[j]) < clearance)
                return "the river comes back too close to itself";
    // The finish circle sits to the right of the river's end; the river must not run through it.
    const glm::dvec3 circleCentre =
        track.end + Right(track.endHeading) * RiverGenerator::FINISH_CIRCLE_RADIUS;
    const double circleClearance = RiverGenerator::FINISH_CIRCLE_RADIUS + 2.0 * params.maxHalfWidth;
    for (std::size_t i = 0; i < n; ++i)
        if (track.sampleDistance[i] < track.length - 2.0 * params.endStraight &&
            glm::distance(track.samples[i], circleCentre) < circleClearance)
            return "the river runs through the finish circle";
    return nullptr;
}

std::vector<Piece> Draw(std::mt19937& random, const RiverParams& p) {
    std::vector<Piece> pieces;
    pieces.push_back({p.startStraight, 0.0, 0});
    double total = p.startStraight;
    double heading = 0.0;
    int lastTurn = 0;
    bool afterBend = false;
    const double limit = p.headingLimit * DEG_TO_RAD;
    while (true) {
        const double room = p.length - p.endStraight - total;
        if (room < p.minStraight) break;
        if (afterBend && Uniform(random) < p.straightChance) {
            const double length = std::min(Uniform(random, p.minStraight, p.maxStraight), room);
            pieces.push_back({length, 0.0, 0});
            total += length;
            afterBend = false;
            continue;
        }
        const double radius = Uniform(random, p.minRadius, p.maxRadius);
        double angle = Uniform(random, p.minBend, p.maxBend) * DEG_TO_RAD;
        int turn =
            lastTurn != 0 && Uniform(random) < p.sCurveChance ? -lastTurn : (Uniform(random) < 0.5 ? 1 : -1);
        // Bends that would turn the river past its heading limit turn the other way, or turn less.
        if (std::abs(heading + turn * angle) > limit) turn = -turn;
        if (std::abs(heading + turn * angle) > limit) angle = std::max(0.0, limit - turn * heading);
        angle = std::min(angle, room / radius);
        if (angle < p.minBend * DEG_TO_RAD * 0.5) {
            pieces.push_back({room, 0.0, 0});
            total += room;
            break;
        }
        pieces.push_back({radius * angle, radius, turn});
        total += radius * angle;
        heading += turn * angle;
        lastTurn = turn;
        afterBend = true;
    }
    pieces.push_back({p.length - total, 0.0, 0});
    return pieces;
}

nlohmann::json PathJson(const std::vector<glm::dvec3>& points, bool loop) {
    nlohmann::json jsonPoints = nlohmann::json::array();
    for (const glm::dvec3& point : points)
        jsonPoints.push_back({Round3(point.x), Round3(point.y), Round3(point.z)});
    // Aligned knots: the curves meet without a kink.
    const std::vector<int> modes((points.size() - 1) / 3 + 1, 1);
    return {{"points", jsonPoints}, {"modes", modes}, {"loop", loop}};
}

} // namespace

nlohmann::ordered_json RiverParams::ToJson() const {
    return {{"length", length},
            {"minRadius", minRadius},
            {"maxRadius", maxRadius},
            {"minBend", minBend},
            {"maxBend", maxBend},
            {"straightChance", straightChance},
            {"minStraight", minStraight},
            {"maxStraight", maxStraight},
            {"sCurveChance", sCurveChance},
            {"headingLimit", headingLimit},
            {"startStraight", startStraight},
            {"endStraight", endStraight},
            {"maxHalfWidth", maxHalfWidth}};
}

nlohmann::json RiverGenerator::CirclePath(double radius) {
    const double r = radius;
    const double k = 4.0 / 3.0 * std::tan(PI / 8.0) * r;
    const std::vector<glm::dvec3> points = {{-r, 0, 0},  {-r, 0, k},  {-k, 0, r}, {0, 0, r},  {k, 0, r},
                                            {r, 0, k},   {r, 0, 0},   {r, 0, -k}, {k, 0, -r}, {0, 0, -r},
                                            {-k, 0, -r}, {-r, 0, -k}, {-r, 0, 0}};
    return PathJson(points, true);
}

std::optional<GeneratedRiver> RiverGenerator::Generate(const std::string& name, std::uint32_t seed,
                                                       const RiverParams& params, const SightRule& sight) {
    // A bend tighter than the widest layer folds its inner edge; twice that keeps well clear.
    if (params.minRadius < 2.0 * params.maxHalfWidth || params.maxRadius < params.minRadius ||
        params.maxBend < params.minBend ||
        params.length < params.startStraight + params.endStraight + 10.0f) {
        std::fprintf(stderr,
                     "%s: parameters break the rules (minRadius >= 2 x maxHalfWidth, ranges in order, "
                     "room for the straights)\n",
                     name.c_str());
        return std::nullopt;
    }
    std::mt19937 random(seed);
    const char* lastProblem = "";
    for (int attempt = 1; attempt <= MAX_ATTEMPTS; ++attempt) {
        const std::vector<Piece> pieces = Draw(random, params);
        const Track track = Trace(pieces);
        if (const char* problem = BrokenRule(track, params)) {
            lastProblem = problem;
            continue;
        }
        nlohmann::json river = PathJson(track.points, false);
        if (sight && !sight(river)) {
            lastProblem = "the river ahead leaves the play camera's view";
            continue;
        }
        GeneratedRiver result;
        result.attempts = attempt;
        result.analyticLength = track.length;
        result.tightestRadius = 0.0;
        for (const Piece& piece : pieces)
            if (piece.turn != 0 && (result.tightestRadius == 0.0 || piece.radius < result.tightestRadius))
                result.tightestRadius = piece.radius;
        game::LevelFile& level = result.level;
        level.name = name;
        level.generator = {{"program", "levelgen"},
                           {"seed", seed},
                           {"attempts", attempt},
                           {"params", nlohmann::json(params.ToJson())}};
        level.river = std::move(river);
        level.finishCircle = CirclePath(FINISH_CIRCLE_RADIUS);
        return result;
    }
    std::fprintf(stderr, "%s: no river kept the rules in %d draws (last: %s)\n", name.c_str(), MAX_ATTEMPTS,
                 lastProblem);
    return std::nullopt;
}

} // namespace levelgen
