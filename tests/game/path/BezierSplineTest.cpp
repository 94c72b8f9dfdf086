#include "game/path/BezierSpline.h"
#include "game/path/Bezier.h"

#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "tests/support/LinearTableScan.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using engine::Engine;
using engine::SceneObject;
using game::Bezier;
using game::BezierControlPointMode;
using game::BezierSpline;
using nlohmann::json;

namespace {

constexpr float NA_N = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

void ExpectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

json Points(const std::vector<glm::vec3>& points) {
    json out = json::array();
    for (const glm::vec3& p : points)
        out.push_back({p.x, p.y, p.z});
    return out;
}

// A path object in the active scene with the given points; every knot Free unless modes are given.
BezierSpline& MakePath(Engine& engine, const std::vector<glm::vec3>& points, std::vector<int> modes = {},
                       bool loop = false) {
    if (modes.empty()) modes.assign((points.size() - 1) / 3 + 1, 0);
    SceneObject& object = engine.ActiveScene().CreateObject("Path");
    auto& spline = object.AddComponent<BezierSpline>();
    EXPECT_TRUE(spline.FromJson({{"points", Points(points)}, {"modes", modes}, {"loop", loop}}));
    return spline;
}

// Three bends, smooth through the knots (each knot's handles are mirrored), with a short and a long handle
// on every curve, so equal steps of t are far from equal distances.
const std::vector<glm::vec3> WINDING_RIVER = {{0, 0, 0},   {0, 0, 1},   {2, 0, 6},  {6, 0, 10},  {10, 0, 14},
                                              {12, 0, 27}, {10, 0, 30}, {8, 0, 33}, {-3, 0, 36}, {-4, 0, 44}};
// The same river with its handles lengthened on one side of the inner knots only: the speed along t
// jumps at those knots.
const std::vector<glm::vec3> KINKED_RIVER = {{0, 0, 0},   {0, 0, 1},   {2, 0, 6},  {6, 0, 10},  {14, 0, 18},
                                             {12, 0, 27}, {10, 0, 30}, {6, 0, 36}, {-3, 0, 36}, {-4, 0, 44}};

std::vector<glm::vec3> StoredPoints(const BezierSpline& spline) {
    return {spline.GetPoints().begin(), spline.GetPoints().end()};
}

std::vector<BezierControlPointMode> StoredModes(const BezierSpline& spline) {
    return {spline.GetModes().begin(), spline.GetModes().end()};
}

// GetProgress as the literal scan would answer it.
float LinearProgress(const BezierSpline& spline, float u) {
    const float target = spline.GetAccurateDistance() * u;
    const auto table = spline.GetArcDistances();
    return BezierSpline::InterpolateProgress(
        table, target, testsupport::LinearIndexOfLargestValueSmallerThan(table, target));
}

} // namespace

namespace glm {
// Readable vectors in failure messages.
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
} // namespace glm

TEST(Bezier, FormulasMeetTheEndsAndClampTheParameter) {
    const glm::vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1}, p3{4, 0, 2};
    ExpectVec(Bezier::GetPoint(p0, p1, p2, p3, 0.0f), p0);
    ExpectVec(Bezier::GetPoint(p0, p1, p2, p3, 1.0f), p3);
    ExpectVec(Bezier::GetFirstDerivative(p0, p1, p2, p3, 0.0f), 3.0f * (p1 - p0));
    ExpectVec(Bezier::GetFirstDerivative(p0, p1, p2, p3, 1.0f), 3.0f * (p3 - p2));
    const float h = 1e-3f;
    const glm::vec3 numeric =
        (Bezier::GetPoint(p0, p1, p2, p3, 0.4f + h) - Bezier::GetPoint(p0, p1, p2, p3, 0.4f - h)) / (2 * h);
    ExpectVec(Bezier::GetFirstDerivative(p0, p1, p2, p3, 0.4f), numeric, 1e-2f);

    const struct {
        float t;
        glm::vec3 expected;
    } clamped[] = {{-3.0f, p0}, {NA_N, p0}, {-INF, p0}, {1.5f, p3}, {INF, p3}};
    for (const auto& c : clamped) {
        SCOPED_TRACE(c.t);
        ExpectVec(Bezier::GetPoint(p0, p1, p2, p3, c.t), c.expected);
    }
}

TEST(BezierSpline, NewAndResetPathIsOneStraightOpenCurve) {
    Engine engine(true);
    BezierSpline& spline = MakePath(engine, WINDING_RIVER, {0, 1, 2, 1}, true);
    spline.Reset();
    for (BezierSpline* s :
         {&spline, &engine.ActiveScene().CreateObject("New").AddComponent<BezierSpline>()}) {
        EXPECT_EQ(s->ControlPointCount(), 4);
        EXPECT_EQ(s->CurveCount(), 1);
        EXPECT_FALSE(s->Loop());
        EXPECT_EQ(StoredPoints(*s), (std::vector<glm::vec3>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}));
        EXPECT_EQ(StoredModes(*s), (std::vector<BezierControlPointMode>{BezierControlPointMode::Aligned,
                                                                        BezierControlPointMode::Aligned}));
        ExpectVec(s->GetPoint(0.5f), {2.5f, 0, 0});
    }
}

TEST(BezierSpline, CurveParameterSharesTheRangeEquallyAndClamps) {
    Engine engine(true);
    // Three curves: knots at x = 0, 10, 20, 30 with handles a third of the way, so each curve is straight
    // and its point at local parameter s is x = 10 (c + s).
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 9; ++i)
        points.push_back({10.0f * static_cast<float>(i) / 3.0f, 0, 0});
    BezierSpline& spline = MakePath(engine, points);
    ASSERT_EQ(spline.CurveCount(), 3);

    const struct {
        float t;
        float x;
    } cases[] = {{-1.0f, 0},        {NA_N, 0},     {0.0f, 0},         {1.0f / 6.0f, 5},
                 {1.0f / 3.0f, 10}, {0.5f, 15},    {2.0f / 3.0f, 20}, {std::nextafter(1.0f, 0.0f), 30},
                 {1.0f, 30},        {1.0001f, 30}, {INF, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectVec(spline.GetPoint(c.t), {c.x, 0, 0});
        EXPECT_TRUE(IsFinite(spline.GetVelocity(c.t)));
        ExpectVec(spline.GetDirection(c.t), {1, 0, 0});
    }
}

TEST(BezierSpline, QueriesAreInWorldSpaceOfThePathObject) {
    Engine engine(true);
    SceneObject& level = engine.ActiveScene().CreateObject("Level");
    level.transform.SetLocalPosition({100, 5, -40});
    level.transform.SetLocalRotation(engine::math::Euler(0, 90, 0));
    SceneObject& river = level.CreateChild("River");
    river.transform.SetLocalPosition({3, 0, 1});
    river.transform.SetLocalRotation(engine::math::Euler(10, -30, 5));
    river.transform.SetLocalScale({2.0f, 0.5f, 3.0f});
    auto& spline = river.AddComponent<BezierSpline>();
    ASSERT_TRUE(spline.FromJson({{"points", Points(WINDING_RIVER)}, {"modes", {0, 0, 0, 0}}}));

    auto pts = spline.GetPoints();
    for (float t : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f}) {
        SCOPED_TRACE(t);
        const float scaled = t * 3.0f;
        const int i = 3 * std::min(static_cast<int>(scaled), 2);
        const float s = t >= 1.0f ? 1.0f : scaled - static_cast<float>(i / 3);
        const glm::vec3 local = Bezier::GetPoint(pts[i], pts[i + 1], pts[i + 2], pts[i + 3], s);
        ExpectVec(spline.GetPoint(t), river.transform.TransformPoint(local), 1e-3f);
    }
    // The velocity is the world point's derivative by the curve's own parameter (a curve spans 1 / 3 of
    // t here): rotation and scale apply, the position does not.
    for (float t : {0.1f, 0.2f, 0.5f, 0.77f, 0.9f}) {
        SCOPED_TRACE(t);
        const float h = 1e-3f;
        const glm::vec3 numeric = (spline.GetPoint(t + h) - spline.GetPoint(t - h)) / (2.0f * h) / 3.0f;
        const glm::vec3 velocity = spline.GetVelocity(t);
        EXPECT_LT(glm::length(velocity - numeric), 1e-3f * glm::length(velocity));
        EXPECT_NEAR(glm::length(spline.GetDirection(t)), 1.0f, 1e-5f);
        ExpectVec(spline.GetDirection(t), glm::normalize(velocity));
    }

    // Table lengths are world lengths: the same path under a uniform scale of 2 is twice as long.
    river.transform.SetLocalScale(glm::vec3(2.0f));
    spline.CalculateArcLenghts(400);
    const float uniformLength = spline.GetAccurateDistance();
    river.transform.SetLocalScale(glm::vec3(1.0f));
    spline.CalculateArcLenghts(400);
    EXPECT_NEAR(uniformLength, 2.0f * spline.GetAccurateDistance(), 1e-3f * uniformLength);
    ExpectVec(spline.GetAccuratePoint(0.0f), river.transform.TransformPoint(WINDING_RIVER.front()), 1e-3f);
    ExpectVec(spline.GetAccuratePoint(1.0f), river.transform.TransformPoint(WINDING_RIVER.back()), 1e-3f);
}

TEST(BezierSpline, ArcTableSumsChordsOfEqualParameterSteps) {
    Engine engine(true);
    BezierSpline& spline = engine.ActiveScene().CreateObject("Path").AddComponent<BezierSpline>();
    EXPECT_FALSE(spline.AreArcDistancesCalculated());
    spline.CalculateArcLenghts(3);
    EXPECT_TRUE(spline.AreArcDistancesCalculated());
    ASSERT_EQ(spline.GetArcDistances().size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(spline.GetArcDistances()[i], static_cast<float>(i), 1e-5f);
    EXPECT_FLOAT_EQ(spline.GetAccurateDistance(), 3.0f);

    // A later build replaces the table; no segments (a path with no control points would ask for 5 x 0)
    // or a negative count builds the one chord from start to end instead of sampling at 0 / 0.
    for (int segments : {7, 0, -4}) {
        SCOPED_TRACE(segments);
        spline.CalculateArcLenghts(segments);
        EXPECT_EQ(spline.GetArcDistances().size(), static_cast<std::size_t>(std::max(segments, 1)) + 1);
        EXPECT_NEAR(spline.GetAccurateDistance(), 3.0f, 1e-5f);
        ExpectVec(spline.GetAccuratePoint(0.5f), {2.5f, 0, 0});
    }
}

TEST(BezierSpline, AccuratePointMovesAtConstantSpeed) {
    // Largest relative deviation of the distance between successive points from their mean.
    auto unevenness = [](auto pointAt) {
        const int steps = 400;
        std::vector<float> distances;
        for (int i = 0; i < steps; ++i)
            distances.push_back(glm::distance(pointAt(static_cast<float>(i) / steps),
                                              pointAt(static_cast<float>(i + 1) / steps)));
        float mean = 0;
        for (float d : distances)
            mean += d / steps;
        float worst = 0;
        for (float d : distances)
            worst = std::max(worst, std::abs(d - mean) / mean);
        return worst;
    };

    // The game's table (5 samples per control point) and a fine one on a smooth river, and a fine one on
    // a river whose speed along t jumps at its knots. A table sample rarely falls on a knot, and t
    // interpolated across a straddling stretch cannot follow a jump; the game's table on the kinked river
    // gives steps up to half again as long there, so that case is left out.
    const int gameTable = 5 * static_cast<int>(WINDING_RIVER.size());
    const struct {
        const char* name;
        const std::vector<glm::vec3>& points;
        int segments;
        float tolerance;
    } cases[] = {
        {"smooth, game table", WINDING_RIVER, gameTable, 0.1f},
        {"smooth, fine table", WINDING_RIVER, 2000, 0.002f},
        {"kinked, fine table", KINKED_RIVER, 2000, 0.03f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine(true);
        BezierSpline& spline = MakePath(engine, c.points);
        // By parameter the speed swings widely, so the check below means something.
        EXPECT_GT(unevenness([&](float t) { return spline.GetPoint(t); }), 0.5f);
        spline.CalculateArcLenghts(c.segments);
        EXPECT_LT(unevenness([&](float u) { return spline.GetAccuratePoint(u); }), c.tolerance);
        // A caller advancing u by speed x time / length covers speed x time.
        const float length = spline.GetAccurateDistance();
        for (float u : {0.1f, 0.5f, 0.8f}) {
            const float travelled =
                glm::distance(spline.GetAccuratePoint(u), spline.GetAccuratePoint(u + 0.5f / length));
            EXPECT_NEAR(travelled, 0.5f, c.tolerance * 0.5f) << u;
        }
    }
}

TEST(BezierSpline, FractionEdgeCasesGiveTheEndsAndNeverNaN) {
    Engine engine(true);
    const struct {
        const char* name;
        std::vector<glm::vec3> points;
    } paths[] = {
        {"winding", WINDING_RIVER},
        {"long first curve",
         {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 150}, {0, 0, 151}, {1, 0, 152}, {1, 0, 153}}},
        // The first handles sit on the first knot and the middle curve has no length at all: equal
        // neighbouring entries in the table, at its start and in its middle.
        {"zero-length stretches",
         {{0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {0, 0, 0},
          {2, 0, 1},
          {3, 0, 5},
          {3, 0, 8},
          {3, 0, 8},
          {3, 0, 8},
          {3, 0, 8}}},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        BezierSpline& spline = MakePath(engine, path.points);
        spline.CalculateArcLenghts(5 * spline.ControlPointCount());
        const glm::vec3 first = path.points.front(), last = path.points.back();

        ExpectVec(spline.GetAccuratePoint(0.0f), first);
        EXPECT_EQ(spline.GetProgress(0.0f), 0.0f);
        ExpectVec(spline.GetAccuratePoint(1.0f), last);
        for (float beyond : {std::nextafter(1.0f, 2.0f), 1.0001f, 1.5f, 30.0f, INF}) {
            SCOPED_TRACE(beyond);
            EXPECT_EQ(spline.GetProgress(beyond), 1.0f);
            ExpectVec(spline.GetAccuratePoint(beyond), last);
        }
        for (float before : {-std::numeric_limits<float>::denorm_min(), -0.01f, -2.0f, -INF}) {
            SCOPED_TRACE(before);
            const float progress = spline.GetProgress(before);
            EXPECT_LE(progress, 0.0f);
            EXPECT_TRUE(std::isfinite(progress) || !std::isfinite(before)) << progress;
            ExpectVec(spline.GetAccuratePoint(before), first);
        }
        // Targets on every table entry, including both of each pair of equal neighbours.
        const auto table = spline.GetArcDistances();
        for (float entry : table) {
            const float u = entry / spline.GetAccurateDistance();
            EXPECT_FALSE(std::isnan(spline.GetProgress(u))) << u;
        }
        for (int i = 0; i <= 1000; ++i) {
            const float u = static_cast<float>(i) / 1000.0f;
            ASSERT_TRUE(IsFinite(spline.GetAccuratePoint(u))) << u;
            ASSERT_TRUE(IsFinite(spline.GetAccurateDirection(u))) << u;
        }
        // A NaN fraction reaches no entry, so the scan ends on the last sample: the end of the path.
        EXPECT_EQ(spline.GetProgress(NA_N), 1.0f);
    }
}

TEST(BezierSpline, ZeroLengthStretchNeverDividesByZero) {
    // Entries equal to their neighbour, with the target on, before and between them.
    const struct {
        std::vector<float> table;
        float target;
        float progress;
    } cases[] = {
        {{0, 0, 1}, 0.0f, 0.0f},        {{0, 0, 1}, -1.0f, 0.0f},       {{0, 0, 1}, 0.5f, 0.75f},
        {{0, 1, 1, 2}, 1.0f, 1.0f / 3}, {{0, 1, 1, 2}, 1.5f, 2.5f / 3}, {{0, 0, 0}, 0.0f, 0.0f},
        {{0, 0, 0}, -3.0f, 0.0f},       {{0, 2, 2}, 2.0f, 0.5f},        {{0, 2, 2}, 3.0f, 1.0f},
        {{0, 4}, -1.0f, -0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.table) + " target " + std::to_string(c.target));
        const int index = BezierSpline::IndexOfLargestValueSmallerThan(c.table, c.target);
        const float progress = BezierSpline::InterpolateProgress(c.table, c.target, index);
        EXPECT_FLOAT_EQ(progress, c.progress);
    }
}

TEST(BezierSpline, QueriesWithoutTableOrCurvesAreSafe) {
    Engine engine(true);
    testsupport::LogCapture log;
    SceneObject& object = engine.ActiveScene().CreateObject("Path");
    object.transform.SetLocalPosition({4, 5, 6});
    auto& spline = object.AddComponent<BezierSpline>();

    // An accurate query before the table is built answers the start of the path.
    EXPECT_FALSE(spline.AreArcDistancesCalculated());
    EXPECT_EQ(spline.GetAccurateDistance(), 0.0f);
    EXPECT_EQ(spline.IndexOfLargestValueSmallerThan(1.0f), -1);
    EXPECT_EQ(spline.GetProgress(0.7f), 0.0f);
    ExpectVec(spline.GetAccuratePoint(0.7f), {5, 5, 6});

    // A path without curves (what a failed load leaves) answers the object's origin everywhere.
    EXPECT_FALSE(spline.FromJson(json::array()));
    EXPECT_EQ(spline.CurveCount(), 0);
    spline.CalculateArcLenghts(5 * spline.ControlPointCount());
    EXPECT_EQ(spline.GetAccurateDistance(), 0.0f);
    for (float x : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(x);
        ExpectVec(spline.GetPoint(x), {4, 5, 6});
        ExpectVec(spline.GetVelocity(x), {0, 0, 0});
        ExpectVec(spline.GetDirection(x), {0, 0, 0});
        ExpectVec(spline.GetAccuratePoint(x), {4, 5, 6});
        ExpectVec(spline.GetAccurateDirection(x), {0, 0, 0});
    }
    ExpectVec(spline.GetControlPoint(0), {0, 0, 0});
    EXPECT_EQ(spline.GetControlPointMode(0), BezierControlPointMode::Free);
}

TEST(BezierSpline, TableSearchMatchesTheLinearScan) {
    using testsupport::LinearIndexOfLargestValueSmallerThan;
    auto expectSame = [](const std::vector<float>& table, float target) {
        ASSERT_EQ(BezierSpline::IndexOfLargestValueSmallerThan(table, target),
                  LinearIndexOfLargestValueSmallerThan(table, target))
            << testing::PrintToString(table) << " target " << target;
    };
    // Every entry, its float neighbours, midpoints, both sides of the table and the special values.
    auto edgeTargets = [](const std::vector<float>& table) {
        std::vector<float> targets = {NA_N, -INF, INF, -1.0f, -0.0f, 0.0f, 1e30f};
        for (std::size_t i = 0; i < table.size(); ++i) {
            for (float t : {table[i], std::nextafter(table[i], -INF), std::nextafter(table[i], INF)})
                targets.push_back(t);
            if (i + 1 < table.size()) targets.push_back((table[i] + table[i + 1]) / 2);
        }
        if (!table.empty()) targets.push_back(table.back() + 1.0f);
        return targets;
    };

    const std::vector<std::vector<float>> edgeTables = {
        {},
        {0},
        {5},
        {0, 0},
        {0, 1},
        {0, 0, 0},
        {0, 0, 1},
        {0, 1, 1},
        {0, 1, 1, 2},
        {0, 1, 1, 1, 3},
        {1, 1},
        {0, 1, 2, 3, 4, 5, 6, 7},
        {0, 0, 0, 2, 2, 2, 5, 5},
        {0, INF},
        {0, 3, INF, INF},
    };
    for (const auto& table : edgeTables)
        for (float target : edgeTargets(table))
            expectSame(table, target);

    // Random non-decreasing tables full of repeats: steps of zero, small, whole and large.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> lengthOf(0, 70);
    std::uniform_int_distribution<int> stepKind(0, 3);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 3000; ++round) {
        std::vector<float> table;
        const int length = round % 100 == 0 ? 1500 : lengthOf(random);
        float value = 0.0f;
        for (int i = 0; i < length; ++i) {
            table.push_back(value);
            const int kind = stepKind(random);
            value += kind == 0   ? 0.0f
                     : kind == 1 ? unit(random) * 1e-3f
                     : kind == 2 ? 1.0f
                                 : unit(random) * 50.0f;
        }
        const float total = table.empty() ? 1.0f : table.back();
        for (float target : edgeTargets(table))
            expectSame(table, target);
        for (int k = 0; k < 50; ++k)
            expectSame(table, (unit(random) * 1.2f - 0.1f) * total);
        if (HasFatalFailure()) return;
    }

    // Through a real spline: the accurate queries answer exactly what the scan would.
    Engine engine(true);
    BezierSpline& spline = MakePath(engine, WINDING_RIVER);
    spline.CalculateArcLenghts(5 * spline.ControlPointCount());
    for (int i = -20; i <= 1020; ++i) {
        const float u = static_cast<float>(i) / 1000.0f;
        ASSERT_EQ(spline.GetProgress(u), LinearProgress(spline, u)) << u;
        ASSERT_EQ(spline.GetAccuratePoint(u), spline.GetPoint(LinearProgress(spline, u))) << u;
    }
}

TEST(BezierSpline, ModesTieTheOppositeHandle) {
    // Two curves; knot 1 (point 3) at (10, 0, 0) with handles at points 2 and 4.
    const std::vector<glm::vec3> points = {{0, 0, 0},  {3, 0, 0},  {7, 0, 2}, {10, 0, 0},
                                           {12, 0, 1}, {17, 0, 0}, {20, 0, 0}};
    const glm::vec3 knot{10, 0, 0};
    const float otherLength = glm::distance(points[4], knot);

    const struct {
        BezierControlPointMode mode;
        int moved;
        glm::vec3 to;
        int enforced;
        glm::vec3 expected;
    } cases[] = {
        {BezierControlPointMode::Free, 2, {8, 0, 3}, 4, points[4]},
        {BezierControlPointMode::Mirrored, 2, {8, 0, 3}, 4, {12, 0, -3}},
        {BezierControlPointMode::Mirrored, 4, {13, 0, 4}, 2, {7, 0, -4}},
        {BezierControlPointMode::Aligned,
         2,
         {8, 0, 3},
         4,
         knot + glm::normalize(glm::vec3(2, 0, -3)) * otherLength},
        {BezierControlPointMode::Aligned,
         4,
         {13, 0, 4},
         2,
         knot + glm::normalize(glm::vec3(-3, 0, -4)) * glm::distance(points[2], knot)},
        // The moved handle lies on the knot: no direction to align to, so the other handle stays where
        // setting the mode put it (aligned with the original incoming handle).
        {BezierControlPointMode::Aligned, 2, knot, 4, knot + glm::normalize(knot - points[2]) * otherLength},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " moved " << c.moved);
        Engine engine(true);
        BezierSpline& spline = MakePath(engine, points);
        spline.SetControlPointMode(3, c.mode);
        EXPECT_EQ(spline.GetControlPointMode(2), c.mode);
        EXPECT_EQ(spline.GetControlPointMode(4), c.mode);
        spline.SetControlPoint(c.moved, c.to);
        ExpectVec(spline.GetControlPoint(c.moved), c.to);
        ExpectVec(spline.GetControlPoint(c.enforced), c.expected);
        EXPECT_TRUE(IsFinite(spline.GetControlPoint(c.enforced)));

        // A moved knot carries both handles with it, keeping the tie.
        const glm::vec3 before2 = spline.GetControlPoint(2), before4 = spline.GetControlPoint(4);
        spline.SetControlPoint(3, knot + glm::vec3(0, 1, 5));
        ExpectVec(spline.GetControlPoint(2), before2 + glm::vec3(0, 1, 5));
        ExpectVec(spline.GetControlPoint(4), before4 + glm::vec3(0, 1, 5));
    }

    // The ends of an open path have one handle each: nothing to enforce there.
    Engine engine(true);
    BezierSpline& spline = MakePath(engine, points, {2, 0, 2});
    spline.SetControlPoint(1, {1, 0, 5});
    spline.SetControlPoint(5, {18, 0, 4});
    EXPECT_EQ(StoredPoints(spline)[0], points[0]);
    EXPECT_EQ(StoredPoints(spline)[6], points[6]);
    EXPECT_EQ(StoredPoints(spline)[3], points[3]);
}

TEST(BezierSpline, ClosedPathTiesLastKnotToFirst) {
    Engine engine(true);
    const std::vector<glm::vec3> points = {{0, 0, 0},  {2, 0, 2},  {5, 0, 5}, {10, 0, 10},
                                           {15, 0, 5}, {2, 0, -3}, {1, 0, 0}};
    BezierSpline& spline = MakePath(engine, points, {2, 0, 1});

    // Closing copies the first mode to the last knot and puts the last knot on the first.
    spline.SetLoop(true);
    EXPECT_TRUE(spline.Loop());
    EXPECT_EQ(spline.GetControlPointMode(6), BezierControlPointMode::Mirrored);
    ExpectVec(spline.GetControlPoint(6), points[0]);
    // Mirrored across the seam: knot 0's outgoing handle (point 1) is enforced from its incoming one,
    // the last knot's incoming handle (point 5).
    ExpectVec(spline.GetControlPoint(5), points[5]);
    ExpectVec(spline.GetControlPoint(1), {-2, 0, 3});

    // Moving knot 0 moves the last point to the same place and both handles around the seam with it.
    spline.SetControlPoint(0, {1, 0, 1});
    ExpectVec(spline.GetControlPoint(6), {1, 0, 1});
    ExpectVec(spline.GetControlPoint(1), {-1, 0, 4});
    ExpectVec(spline.GetControlPoint(5), {3, 0, -2});
    // Moving the last knot moves knot 0 likewise.
    spline.SetControlPoint(6, {0, 0, 2});
    ExpectVec(spline.GetControlPoint(0), {0, 0, 2});
    ExpectVec(spline.GetControlPoint(1), {-2, 0, 5});
    ExpectVec(spline.GetControlPoint(5), {2, 0, -1});

    // The seam's handles are tied through the wrap in both directions.
    spline.SetControlPoint(5, {0, 0, -1});
    ExpectVec(spline.GetControlPoint(1), {0, 0, 5});
    spline.SetControlPoint(1, {3, 0, 2});
    ExpectVec(spline.GetControlPoint(5), {-3, 0, 2});

    // The first and last knot share one mode.
    spline.SetControlPointMode(6, BezierControlPointMode::Free);
    EXPECT_EQ(spline.GetControlPointMode(0), BezierControlPointMode::Free);
    spline.SetControlPointMode(0, BezierControlPointMode::Aligned);
    EXPECT_EQ(spline.GetControlPointMode(6), BezierControlPointMode::Aligned);
    ExpectVec(spline.GetPoint(0.0f), spline.GetPoint(1.0f));
}

TEST(BezierSpline, AddCurveInsertsAfterTheKnot) {
    Engine engine(true);
    // The last knot's incoming handle points along -X, so its tie agrees with the new straight handle.
    const std::vector<glm::vec3> points = {{0, 0, 0},  {1, 0, 1}, {2, 0, 1}, {3, 0, 0},
                                           {4, 0, -1}, {5, 0, 2}, {6, 0, 2}};

    // On the last knot: three points at x + 1, x + 2, x + 3 and the last knot's mode once more, whatever
    // that mode is.
    for (int lastMode : {0, 1, 2}) {
        SCOPED_TRACE(lastMode);
        BezierSpline& spline = MakePath(engine, points, {0, 1, lastMode});
        spline.AddCurve(6);
        std::vector<glm::vec3> expected = points;
        for (float dx : {1.0f, 2.0f, 3.0f})
            expected.push_back(points[6] + glm::vec3(dx, 0, 0));
        EXPECT_EQ(StoredPoints(spline), expected);
        const auto last = static_cast<BezierControlPointMode>(lastMode);
        EXPECT_EQ(StoredModes(spline),
                  (std::vector<BezierControlPointMode>{BezierControlPointMode::Free,
                                                       BezierControlPointMode::Aligned, last, last}));
        EXPECT_EQ(spline.CurveCount(), 3);
    }

    // The old last knot now has two handles, so its mode ties the new one to its incoming handle.
    BezierSpline& crooked = MakePath(engine, points, {0, 1, 2});
    crooked.SetControlPoint(5, {5, 0, 1});
    crooked.AddCurve(6);
    ExpectVec(crooked.GetControlPoint(7), {7, 0, 3});
    ExpectVec(crooked.GetControlPoint(8), {8, 0, 2});

    // After an inner knot: the new knot takes that knot's mode, the knot's old outgoing handle moves on
    // to the new knot, and the first new point, now the knot's outgoing handle, is tied to its incoming.
    BezierSpline& inside = MakePath(engine, points, {0, 2, 1});
    inside.AddCurve(3);
    EXPECT_EQ(StoredPoints(inside), (std::vector<glm::vec3>{points[0],
                                                            points[1],
                                                            points[2],
                                                            points[3],
                                                            2.0f * points[3] - points[2],
                                                            {5, 0, 0},
                                                            {6, 0, 0},
                                                            points[4],
                                                            points[5],
                                                            points[6]}));
    EXPECT_EQ(StoredModes(inside), (std::vector<BezierControlPointMode>{
                                       BezierControlPointMode::Free, BezierControlPointMode::Mirrored,
                                       BezierControlPointMode::Mirrored, BezierControlPointMode::Aligned}));

    // On a closed path the seam stays tied.
    BezierSpline& closed = MakePath(engine, points, {1, 0, 0});
    closed.SetLoop(true);
    closed.AddCurve(6);
    EXPECT_EQ(closed.ControlPointCount(), 10);
    EXPECT_EQ(closed.GetControlPoint(9), closed.GetControlPoint(0));
    EXPECT_EQ(closed.GetControlPointMode(9), closed.GetControlPointMode(0));
}

TEST(BezierSpline, RemoveCurveDropsTheKnotWithItsHandles) {
    Engine engine(true);
    std::vector<glm::vec3> points;
    for (int i = 0; i <= 9; ++i)
        points.push_back({static_cast<float>(i), 0, static_cast<float>(i % 2)});
    const std::vector<int> modes = {0, 1, 2, 0};
    auto mode = [](int m) { return static_cast<BezierControlPointMode>(m); };

    const struct {
        int index;
        std::vector<int> keptPoints;
        std::vector<int> keptModes;
    } cases[] = {
        {9, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2}},
        {3, {0, 1, 5, 6, 7, 8, 9}, {0, 2, 0}},
        {6, {0, 1, 2, 3, 4, 8, 9}, {0, 1, 0}},
        {0, {3, 4, 5, 6, 7, 8, 9}, {1, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        BezierSpline& spline = MakePath(engine, points, modes);
        spline.RemoveCurve(c.index);
        std::vector<glm::vec3> expectedPoints;
        for (int i : c.keptPoints)
            expectedPoints.push_back(points[i]);
        std::vector<BezierControlPointMode> expectedModes;
        for (int m : c.keptModes)
            expectedModes.push_back(mode(modes[m]));
        EXPECT_EQ(StoredModes(spline), expectedModes);
        // Knot 2 is Mirrored: after removing knot 1 it sits at index 3, and its outgoing handle (point 4,
        // which was point 7) gets mirrored from its incoming one.
        if (c.index == 3) expectedPoints[4] = 2.0f * points[6] - points[5];
        EXPECT_EQ(StoredPoints(spline), expectedPoints);
    }

    // On a closed path the remaining last knot is put back on the first.
    BezierSpline& closed = MakePath(engine, points, modes);
    closed.SetLoop(true);
    closed.RemoveCurve(0);
    EXPECT_EQ(closed.ControlPointCount(), 7);
    EXPECT_EQ(closed.GetControlPoint(6), closed.GetControlPoint(0));
    EXPECT_EQ(closed.GetControlPointMode(6), closed.GetControlPointMode(0));

    // Down to a single knot, and then there is nothing left to remove.
    testsupport::LogCapture log;
    BezierSpline& single = MakePath(engine, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    single.RemoveCurve(3);
    EXPECT_EQ(single.ControlPointCount(), 1);
    EXPECT_EQ(single.GetModes().size(), 1u);
    single.RemoveCurve(0);
    EXPECT_EQ(single.ControlPointCount(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RemoveCurve(0)"), 1);
    single.AddCurve(0);
    EXPECT_EQ(single.CurveCount(), 1);
}

TEST(BezierSpline, EditsOutOfRangeAreLoggedAndIgnored) {
    Engine engine(true);
    testsupport::LogCapture log;
    BezierSpline& spline = MakePath(engine, WINDING_RIVER, {1, 1, 1, 1});
    const auto points = StoredPoints(spline);
    const auto modes = StoredModes(spline);

    const struct {
        const char* operation;
        std::function<void()> call;
    } edits[] = {
        {"AddCurve(-3)", [&] { spline.AddCurve(-3); }},
        {"AddCurve(4)", [&] { spline.AddCurve(4); }},
        {"AddCurve(12)", [&] { spline.AddCurve(12); }},
        {"RemoveCurve(5)", [&] { spline.RemoveCurve(5); }},
        {"RemoveCurve(-1)", [&] { spline.RemoveCurve(-1); }},
        {"SetControlPoint(10)",
         [&] {
             spline.SetControlPoint(10, {1, 1, 1});
         }},
        {"SetControlPoint(-1)",
         [&] {
             spline.SetControlPoint(-1, {1, 1, 1});
         }},
        {"SetControlPointMode(10)", [&] { spline.SetControlPointMode(10, BezierControlPointMode::Free); }},
        {"SetControlPointMode(2)",
         [&] { spline.SetControlPointMode(2, static_cast<BezierControlPointMode>(7)); }},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.operation);
        log.Clear();
        edit.call();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, edit.operation), 1) << log.Dump();
        EXPECT_EQ(StoredPoints(spline), points);
        EXPECT_EQ(StoredModes(spline), modes);
    }
    ExpectVec(spline.GetControlPoint(10), {0, 0, 0});
    ExpectVec(spline.GetControlPoint(-1), {0, 0, 0});
    EXPECT_EQ(spline.GetControlPointMode(-7), BezierControlPointMode::Free);
}

TEST(BezierSpline, GetPointsIsTheStoredArray) {
    Engine engine(true);
    BezierSpline& spline = MakePath(engine, WINDING_RIVER);
    spline.GetPoints()[9] = {1, 2, 3};
    ExpectVec(spline.GetControlPoint(9), {1, 2, 3});
    ExpectVec(spline.GetPoint(1.0f), {1, 2, 3});
}

TEST(BezierSpline, JsonRoundTripKeepsPointsModesAndLoop) {
    Engine engine(true);
    BezierSpline& original = MakePath(engine, WINDING_RIVER, {2, 0, 1, 2});
    original.SetLoop(true);
    original.SetControlPoint(4, {0.1f, -1e-7f, 123456.789f});
    original.CalculateArcLenghts(50);

    const std::string text = original.ToJson().dump();
    BezierSpline& copy = engine.ActiveScene().CreateObject("Copy").AddComponent<BezierSpline>();
    copy.CalculateArcLenghts(10);
    ASSERT_TRUE(copy.FromJson(json::parse(text)));
    EXPECT_EQ(StoredPoints(copy), StoredPoints(original));
    EXPECT_EQ(StoredModes(copy), StoredModes(original));
    EXPECT_TRUE(copy.Loop());
    // The table is never stored: a loaded path needs its table built again.
    EXPECT_FALSE(copy.AreArcDistancesCalculated());
    EXPECT_EQ(copy.ToJson(), original.ToJson());
    EXPECT_EQ(original.ToJson().at("modes"), json({2, 0, 1, 2}));

    // "loop" may be left out of authored data.
    ASSERT_TRUE(
        copy.FromJson({{"points", Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}})}, {"modes", {0, 0}}}));
    EXPECT_FALSE(copy.Loop());
}

TEST(BezierSpline, MalformedJsonLogsOneErrorAndLeavesAnEmptyPath) {
    const json fourPoints = Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    const struct {
        const char* field;
        json data;
    } cases[] = {
        {"river: expected an object", json::array({1, 2})},
        {"river: points:", {{"modes", {0, 0}}}},
        {"river: points:", {{"points", "none"}, {"modes", {0, 0}}}},
        {"river: points:", {{"points", json::array()}, {"modes", {0}}}},
        {"river: points:", {{"points", Points({{0, 0, 0}})}, {"modes", {0}}}},
        {"river: points:",
         {{"points", Points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}})}, {"modes", {0, 0}}}},
        {"river: points[2]:", {{"points", {{0, 0, 0}, {1, 0, 0}, {2, 0}, {3, 0, 0}}}, {"modes", {0, 0}}}},
        {"river: points[1]:",
         {{"points", {{0, 0, 0}, {1, "0", 0}, {2, 0, 0}, {3, 0, 0}}}, {"modes", {0, 0}}}},
        {"river: points[3]:",
         {{"points", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 1e39}}}, {"modes", {0, 0}}}},
        {"river: points[0]:", {{"points", {7, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}}, {"modes", {0, 0}}}},
        {"river: modes:", {{"points", fourPoints}}},
        {"river: modes:", {{"points", fourPoints}, {"modes", {0, 0, 0}}}},
        {"river: modes:", {{"points", fourPoints}, {"modes", 1}}},
        {"river: modes[1]:", {{"points", fourPoints}, {"modes", {0, 3}}}},
        {"river: modes[0]:", {{"points", fourPoints}, {"modes", {-1, 0}}}},
        {"river: modes[1]:", {{"points", fourPoints}, {"modes", {0, 1.5}}}},
        {"river: modes[0]:", {{"points", fourPoints}, {"modes", json::array({"Aligned", 0})}}},
        {"river: loop:", {{"points", fourPoints}, {"modes", {0, 0}}, {"loop", "yes"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.dump());
        Engine engine(true);
        SceneObject& object = engine.ActiveScene().CreateObject("River");
        object.transform.SetLocalPosition({1, 2, 3});
        auto& spline = object.AddComponent<BezierSpline>();
        spline.CalculateArcLenghts(4);
        testsupport::LogCapture log;
        EXPECT_FALSE(spline.FromJson(c.data, "river"));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Dump();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.field), 1) << log.Dump();
        EXPECT_EQ(spline.ControlPointCount(), 0);
        EXPECT_TRUE(spline.GetModes().empty());
        EXPECT_FALSE(spline.Loop());
        EXPECT_FALSE(spline.AreArcDistancesCalculated());
        spline.CalculateArcLenghts(5 * spline.ControlPointCount());
        ExpectVec(spline.GetAccuratePoint(0.5f), {1, 2, 3});
    }
}
