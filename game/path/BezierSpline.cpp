#include "game/path/BezierSpline.h"

#include "engine/data/DataReader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/path/Bezier.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace game {

namespace {

// Unit vector, or zero for a zero vector: a NaN direction would poison every rotation built from it.
glm::vec3 SafeNormalize(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 0.0f ? v / length : glm::vec3(0.0f);
}

// Differing by less than a millionth of the larger magnitude.
bool ApproximatelyEqual(float a, float b) {
    return std::abs(a - b) < 1e-6f * std::max(std::abs(a), std::abs(b));
}

bool IsMode(BezierControlPointMode mode) {
    return mode == BezierControlPointMode::Free || mode == BezierControlPointMode::Aligned ||
           mode == BezierControlPointMode::Mirrored;
}

} // namespace

BezierSpline::BezierSpline() {
    Reset();
}

bool BezierSpline::ChooseCurve(float t, int& firstPoint, float& localT) const {
    const int curves = CurveCount();
    if (curves < 1) return false;
    if (t >= 1.0f) {
        firstPoint = ControlPointCount() - 4;
        localT = 1.0f;
        return true;
    }
    const float scaled = Bezier::ClampParameter(t) * static_cast<float>(curves);
    // The product of a t just below 1 never rounds up to `curves` in float, but the last curve is the
    // ceiling whatever the rounding, so the point indices below can never run past the end.
    const int curve = std::min(static_cast<int>(scaled), curves - 1);
    localT = scaled - static_cast<float>(curve);
    firstPoint = curve * 3;
    return true;
}

glm::vec3 BezierSpline::LocalPoint(float t) const {
    int i = 0;
    float localT = 0.0f;
    if (!ChooseCurve(t, i, localT)) return points.empty() ? glm::vec3(0.0f) : points.front();
    return Bezier::GetPoint(points[i], points[i + 1], points[i + 2], points[i + 3], localT);
}

glm::vec3 BezierSpline::LocalVelocity(float t) const {
    int i = 0;
    float localT = 0.0f;
    if (!ChooseCurve(t, i, localT)) return glm::vec3(0.0f);
    return Bezier::GetFirstDerivative(points[i], points[i + 1], points[i + 2], points[i + 3], localT);
}

glm::vec3 BezierSpline::GetPoint(float t) const {
    return GetTransform().TransformPoint(LocalPoint(t));
}

// Transforming the derivative as a vector is the same as transforming it as a point and subtracting the
// object's world position, without the cancellation when the path object sits far from the origin.
glm::vec3 BezierSpline::GetVelocity(float t) const {
    return GetTransform().TransformVector(LocalVelocity(t));
}

glm::vec3 BezierSpline::GetDirection(float t) const {
    return SafeNormalize(GetVelocity(t));
}

void BezierSpline::CalculateArcLenghts(int segments) {
    // Zero segments would sample at 0 / 0 and a negative count cannot size a table; one chord from the
    // start to the end is the coarsest table that still answers every query.
    segments = std::max(segments, 1);
    const glm::mat4 toWorld = GetTransform().LocalToWorld();
    auto worldPoint = [&](int i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        return glm::vec3(toWorld * glm::vec4(LocalPoint(t), 1.0f));
    };
    std::vector<float> table(static_cast<std::size_t>(segments) + 1);
    table[0] = 0.0f;
    glm::vec3 previous = worldPoint(0);
    for (int i = 1; i <= segments; ++i) {
        const glm::vec3 sample = worldPoint(i);
        table[i] = table[i - 1] + glm::distance(previous, sample);
        previous = sample;
    }
    _arcDistances = std::move(table);
}

int BezierSpline::IndexOfLargestValueSmallerThan(std::span<const float> table, float targetLenght) {
    const int n = static_cast<int>(table.size());
    // No entry compares as reaching a NaN, so the scan over the table would end on the last index.
    if (n < 2 || std::isnan(targetLenght)) return n - 1;
    // The answer is the position, among entries 1 .. n - 1, of the first one that reaches the target,
    // minus one; when none does that position is n - 1, the last index. The halving below keeps `base`
    // on the last entry known to fall short (or the first entry) and compiles to conditional moves, so
    // a random target costs no mispredicted branches.
    const float* first = table.data() + 1;
    const float* base = first;
    std::size_t length = table.size() - 1;
    while (length > 1) {
        const std::size_t half = length / 2;
        base = base[half] < targetLenght ? base + half : base;
        length -= half;
    }
    const float* reaching = base + (*base < targetLenght ? 1 : 0);
    return static_cast<int>(reaching - first);
}

float BezierSpline::InterpolateProgress(std::span<const float> table, float target, int index) {
    const int n = static_cast<int>(table.size());
    if (n < 2 || index < 0 || index >= n) return 0.0f;
    const float last = static_cast<float>(n - 1);
    if (index == n - 1 || ApproximatelyEqual(table[index], target)) return static_cast<float>(index) / last;
    // The stretch is empty only for a target at or before the start of a path whose first stretch has
    // zero length (u = 0 gives 0 / 0, u < 0 gives -infinity); the sample's own parameter is the answer.
    const float stretch = table[index + 1] - table[index];
    if (!(stretch > 0.0f)) return static_cast<float>(index) / last;
    return (static_cast<float>(index) + (target - table[index]) / stretch) / last;
}

float BezierSpline::GetProgress(float u) const {
    const float target = GetAccurateDistance() * u;
    return InterpolateProgress(_arcDistances, target, IndexOfLargestValueSmallerThan(_arcDistances, target));
}

glm::vec3 BezierSpline::GetAccurateDirection(float u) const {
    return SafeNormalize(GetVelocity(GetProgress(u)));
}

glm::vec3 BezierSpline::GetControlPoint(int index) const {
    return IsPointIndex(index) ? points[index] : glm::vec3(0.0f);
}

void BezierSpline::ReportBadIndex(std::string_view operation, int index, std::string_view expected) const {
    engine::Log::Error(fmt::format("BezierSpline on {}: {}({}) ignored: expected {} (the path has {} points)",
                                   Object().name, operation, index, expected, ControlPointCount()));
}

void BezierSpline::AddCurve(int index) {
    if (!IsKnot(index)) return ReportBadIndex("AddCurve", index, "a knot (a multiple of 3)");
    const glm::vec3 p = points[index];
    const glm::vec3 added[] = {p + glm::vec3(1, 0, 0), p + glm::vec3(2, 0, 0), p + glm::vec3(3, 0, 0)};
    points.insert(points.begin() + index + 1, std::begin(added), std::end(added));
    const int m = (index + 1) / 3;
    const BezierControlPointMode mode = modes[m];
    modes.insert(modes.begin() + m, mode);
    EnforceMode(index);
    if (loop) TieLoop();
}

void BezierSpline::RemoveCurve(int index) {
    if (!IsKnot(index) || CurveCount() < 1)
        return ReportBadIndex("RemoveCurve", index, "a knot (a multiple of 3) of a path with a curve");
    const int count = ControlPointCount();
    if (index == count - 1) {
        points.resize(points.size() - 3);
        modes.pop_back();
    } else {
        const int firstRemoved = index == 0 ? 0 : index - 1;
        points.erase(points.begin() + firstRemoved, points.begin() + firstRemoved + 3);
        modes.erase(modes.begin() + (index + 1) / 3);
        EnforceMode(index);
    }
    // Without this a closed path would stay open at the removed end while still claiming to be closed.
    if (loop) TieLoop();
}

void BezierSpline::SetControlPoint(int index, glm::vec3 point) {
    if (!IsPointIndex(index)) return ReportBadIndex("SetControlPoint", index, "a point index");
    const int count = ControlPointCount();
    if (index % 3 == 0) {
        const glm::vec3 delta = point - points[index];
        // A closed path needs a whole curve for its wrapped neighbours to exist.
        if (loop && CurveCount() >= 1) {
            if (index == 0) {
                points[1] += delta;
                points[count - 2] += delta;
                points[count - 1] = point;
            } else if (index == count - 1) {
                points[0] = point;
                points[1] += delta;
                points[index - 1] += delta;
            } else {
                points[index - 1] += delta;
                points[index + 1] += delta;
            }
        } else {
            if (index > 0) points[index - 1] += delta;
            if (index + 1 < count) points[index + 1] += delta;
        }
    }
    points[index] = point;
    EnforceMode(index);
}

BezierControlPointMode BezierSpline::GetControlPointMode(int index) const {
    const int m = (index + 1) / 3;
    if (!IsPointIndex(index) || m >= static_cast<int>(modes.size())) return BezierControlPointMode::Free;
    return modes[m];
}

void BezierSpline::SetControlPointMode(int index, BezierControlPointMode mode) {
    const int m = (index + 1) / 3;
    if (!IsPointIndex(index) || m >= static_cast<int>(modes.size()))
        return ReportBadIndex("SetControlPointMode", index, "a point index");
    if (!IsMode(mode)) {
        engine::Log::Error(
            fmt::format("BezierSpline on {}: SetControlPointMode({}) ignored: {} is not a mode",
                        Object().name, index, static_cast<int>(mode)));
        return;
    }
    modes[m] = mode;
    if (loop) {
        if (m == 0)
            modes.back() = mode;
        else if (m == static_cast<int>(modes.size()) - 1)
            modes.front() = mode;
    }
    EnforceMode(index);
}

void BezierSpline::SetLoop(bool value) {
    loop = value;
    if (value && !points.empty()) {
        modes.back() = modes.front();
        SetControlPoint(0, points[0]);
    }
}

void BezierSpline::Reset() {
    points = {{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}};
    modes = {BezierControlPointMode::Aligned, BezierControlPointMode::Aligned};
    // A straight curve whose ends lie apart cannot be a closed path.
    loop = false;
}

void BezierSpline::TieLoop() {
    if (points.empty()) return;
    points.back() = points.front();
    modes.back() = modes.front();
    EnforceMode(0);
}

void BezierSpline::EnforceMode(int index) {
    const int count = ControlPointCount();
    const int lastKnot = static_cast<int>(modes.size()) - 1;
    const int m = (index + 1) / 3;
    // The wrapped handle indices below need at least one whole curve.
    if (CurveCount() < 1 || m < 0 || m > lastKnot) return;
    const BezierControlPointMode mode = modes[m];
    if (mode == BezierControlPointMode::Free || (!loop && (m == 0 || m == lastKnot))) return;

    const int middle = m * 3;
    int fixed = 0;
    int enforced = 0;
    if (index <= middle) {
        fixed = middle - 1 < 0 ? count - 2 : middle - 1;
        enforced = middle + 1 >= count ? 1 : middle + 1;
    } else {
        fixed = middle + 1 >= count ? 1 : middle + 1;
        enforced = middle - 1 < 0 ? count - 2 : middle - 1;
    }

    glm::vec3 tangent = points[middle] - points[fixed];
    if (mode == BezierControlPointMode::Aligned) {
        // A fixed handle lying on its knot gives no direction to align to; normalising it would write NaN
        // into the enforced handle, so that handle keeps its place.
        const float length = glm::length(tangent);
        if (!(length > 0.0f)) return;
        tangent = tangent / length * glm::distance(points[middle], points[enforced]);
    }
    points[enforced] = points[middle] + tangent;
}

nlohmann::json BezierSpline::ToJson() const {
    nlohmann::json jsonPoints = nlohmann::json::array();
    for (const glm::vec3& p : points)
        jsonPoints.push_back({p.x, p.y, p.z});
    nlohmann::json jsonModes = nlohmann::json::array();
    for (BezierControlPointMode mode : modes)
        jsonModes.push_back(static_cast<int>(mode));
    return {{"points", std::move(jsonPoints)}, {"modes", std::move(jsonModes)}, {"loop", loop}};
}

bool BezierSpline::FromJson(const nlohmann::json& data, std::string_view where) {
    engine::DataReader reader{std::string(where)};
    return Read(reader, data, "");
}

bool BezierSpline::Read(engine::DataReader& reader, const nlohmann::json& data, std::string_view path) {
    points.clear();
    modes.clear();
    loop = false;
    _arcDistances.clear();

    auto fail = [&](const std::string& field, const std::string& problem) {
        reader.Error(field, problem);
        points.clear();
        modes.clear();
        loop = false;
        return false;
    };
    const auto member = [&](std::string_view key) { return engine::DataReader::Member(path, key); };
    const auto item = [&](std::string_view key, std::size_t index) {
        return engine::DataReader::Item(member(key), index);
    };
    if (!data.is_object()) {
        reader.Error(path, "expected an object with \"points\", \"modes\" and \"loop\"");
        return false;
    }

    const auto jsonPoints = data.find("points");
    if (jsonPoints == data.end() || !jsonPoints->is_array())
        return fail(member("points"), "expected an array of [x, y, z] points");
    const std::size_t pointCount = jsonPoints->size();
    if (pointCount < 4 || (pointCount - 1) % 3 != 0)
        return fail(member("points"),
                    fmt::format("{} points do not make whole curves (expected 3 per curve + 1, "
                                "at least 4)",
                                pointCount));
    std::vector<glm::vec3> readPoints;
    readPoints.reserve(pointCount);
    for (std::size_t k = 0; k < pointCount; ++k) {
        const nlohmann::json& p = (*jsonPoints)[k];
        glm::vec3 value(0.0f);
        bool ok = p.is_array() && p.size() == 3;
        for (int c = 0; ok && c < 3; ++c) {
            ok = p[c].is_number() && std::isfinite(static_cast<float>(p[c].get<double>()));
            if (ok) value[c] = static_cast<float>(p[c].get<double>());
        }
        if (!ok) return fail(item("points", k), "expected [x, y, z] of finite numbers");
        readPoints.push_back(value);
    }

    const std::size_t knotCount = (pointCount - 1) / 3 + 1;
    const auto jsonModes = data.find("modes");
    if (jsonModes == data.end() || !jsonModes->is_array())
        return fail(member("modes"), "expected an array of modes, one per knot");
    if (jsonModes->size() != knotCount)
        return fail(member("modes"),
                    fmt::format("expected {} modes, one per knot, found {}", knotCount, jsonModes->size()));
    std::vector<BezierControlPointMode> readModes;
    readModes.reserve(knotCount);
    for (std::size_t k = 0; k < knotCount; ++k) {
        const nlohmann::json& m = (*jsonModes)[k];
        const auto value = m.is_number_integer() ? m.get<long long>() : -1;
        if (value < 0 || value > 2)
            return fail(item("modes", k), "expected 0 (Free), 1 (Aligned) or 2 (Mirrored)");
        readModes.push_back(static_cast<BezierControlPointMode>(value));
    }

    bool readLoop = false;
    if (const auto jsonLoop = data.find("loop"); jsonLoop != data.end()) {
        if (!jsonLoop->is_boolean()) return fail(member("loop"), "expected true or false");
        readLoop = jsonLoop->get<bool>();
    }

    points = std::move(readPoints);
    modes = std::move(readModes);
    loop = readLoop;
    return true;
}

} // namespace game
