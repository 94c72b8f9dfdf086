// A path of the level: a chain of cubic curves authored as control points in the local frame of its
// object (the river and the finish circle). Queries by curve parameter t are cheap but not proportional
// to length; queries by length fraction u go through the arc-length table built by CalculateArcLenghts,
// so equal steps of u are equal distances. Every returned position, direction and length is in world
// space, through the transform of the path object.
// Hooks: none; the level layout builds the table, the boat, camera and river meshes query it.
// Editing (AddCurve, RemoveCurve, SetControlPoint, modes, loop) is for the level authoring commands; it
// leaves an existing table stale until it is rebuilt.
#pragma once

#include "engine/core/Component.h"
#include "game/path/BezierControlPointMode.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace engine {
class DataReader;
}

namespace game {

class BezierSpline : public engine::Component {
public:
    // A new path is one straight curve, as after Reset().
    BezierSpline();

    int ControlPointCount() const { return static_cast<int>(points.size()); }
    int CurveCount() const { return (ControlPointCount() - 1) / 3; }

    glm::vec3 GetPoint(float t) const;
    // World-space first derivative: the local one turned and scaled by the object, without its position.
    glm::vec3 GetVelocity(float t) const;
    // Unit length, or zero where the curve has no direction (a handle lying on its knot at an end).
    glm::vec3 GetDirection(float t) const;

    // Samples the path at segments + 1 equal steps of t (segments below 1 count as 1) and replaces the
    // table with the running sum of the straight distances between the samples.
    void CalculateArcLenghts(int segments);
    bool AreArcDistancesCalculated() const { return !_arcDistances.empty(); }
    std::span<const float> GetArcDistances() const { return _arcDistances; }
    // Total world length; 0 without a table.
    float GetAccurateDistance() const { return _arcDistances.empty() ? 0.0f : _arcDistances.back(); }
    int IndexOfLargestValueSmallerThan(float targetLenght) const {
        return IndexOfLargestValueSmallerThan(_arcDistances, targetLenght);
    }
    // Curve parameter at length fraction u; 0 (the start) without a table.
    float GetProgress(float u) const;
    glm::vec3 GetAccuratePoint(float u) const { return GetPoint(GetProgress(u)); }
    glm::vec3 GetAccurateDirection(float u) const;

    // The first index i whose next entry reaches `targetLenght`, or the last index when none does (a NaN
    // target included); -1 for an empty table. `table` must not decrease. Binary search, O(log n).
    static int IndexOfLargestValueSmallerThan(std::span<const float> table, float targetLenght);
    // Curve parameter of `target` given its bracket `index` from the search: the sample's own parameter
    // when it is the last one or lies on the target, otherwise interpolated towards the next sample.
    static float InterpolateProgress(std::span<const float> table, float target, int index);

    // In the local frame; zero for an index out of range.
    glm::vec3 GetControlPoint(int index) const;
    // The stored points themselves: callers may move them, not add or remove them.
    std::span<glm::vec3> GetPoints() { return points; }
    std::span<const glm::vec3> GetPoints() const { return points; }
    std::span<const BezierControlPointMode> GetModes() const { return modes; }

    // Inserts a curve after knot `index`; the new knot starts with that knot's mode.
    void AddCurve(int index);
    // Removes knot `index` with its two handles.
    void RemoveCurve(int index);
    // Moves a point; a moved knot carries its handles, then the knot's mode is enforced.
    void SetControlPoint(int index, glm::vec3 point);
    // Mode of the knot nearest to point `index`; Free for an index out of range.
    BezierControlPointMode GetControlPointMode(int index) const;
    void SetControlPointMode(int index, BezierControlPointMode mode);
    bool Loop() const { return loop; }
    // Closing the path ties the last knot's mode and position to the first.
    void SetLoop(bool value);
    // Back to one straight open curve along +X.
    void Reset();

    // {"points": [[x, y, z], ...], "modes": [0, 1, 2, ...], "loop": false}; the table is not stored.
    nlohmann::json ToJson() const;
    // Replaces the path and drops the table. Malformed data logs one error through `reader`, naming the
    // field below `path` ("levels/main_03.json: river.points[2]: ..."), and leaves an empty path (no
    // points, no curves; every query answers the object's origin).
    bool Read(engine::DataReader& reader, const nlohmann::json& data, std::string_view path);
    // The same for data that comes from no file: the error reads "<where>: <field>: <problem>".
    bool FromJson(const nlohmann::json& data, std::string_view where = "BezierSpline");

private:
    void EnforceMode(int index);
    // Makes the last knot a copy of the first, in position and mode, after a change to a closed path.
    void TieLoop();
    bool IsKnot(int index) const { return index >= 0 && index < ControlPointCount() && index % 3 == 0; }
    bool IsPointIndex(int index) const { return index >= 0 && index < ControlPointCount(); }
    void ReportBadIndex(std::string_view operation, int index, std::string_view expected) const;
    // Curve and local parameter for spline parameter t; false when there is no whole curve.
    bool ChooseCurve(float t, int& firstPoint, float& localT) const;
    glm::vec3 LocalPoint(float t) const;
    glm::vec3 LocalVelocity(float t) const;

    // Local frame; 3 x CurveCount + 1 of them: knot k at 3k, its handles at 3k - 1 and 3k + 1.
    std::vector<glm::vec3> points;
    // One per knot.
    std::vector<BezierControlPointMode> modes;
    // The last knot is tied to the first (closed path).
    bool loop = false;
    // World length from the start to each sample; empty until CalculateArcLenghts. Not stored.
    std::vector<float> _arcDistances;
};

} // namespace game
