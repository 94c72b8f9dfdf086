#include "game/level/LevelLayout.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "game/level/LimitedSplineMeshGenerator.h"
#include "game/level/SplineMeshGenerator.h"
#include "game/path/BezierSpline.h"
#include "game/util/EnumerableExtension.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <random>

namespace game {

namespace {

constexpr const char* LOG_TAG = "<color=orange>[Levels] </color>";
// How far right of the river's end the finish circle's marker sits.
constexpr float FINISH_CIRCLE_OFFSET = 5.07f;

// Nearest whole number, halves to the even neighbour, whatever the floating-point rounding mode.
float RoundHalfToEven(float value) {
    // Examples: 2.5 gives 2 and 3.5 gives 4; for -2.5 the floor is -3, which is odd, so the result
    // is -2.
    const float below = std::floor(value);
    const float fraction = value - below;
    if (fraction < 0.5f) return below;
    if (fraction > 0.5f) return below + 1.0f;
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

// Uniform in [0, 1], both ends included, straight from the generator's 32-bit outputs, so a seed gives the
// same level with every standard library.
float Uniform01(std::mt19937& random) {
    // 4294967295 is the largest output of mt19937, so the ends map to exactly 0 and 1. The
    // division is done in double because a float cannot hold every 32-bit value.
    return static_cast<float>(static_cast<double>(random()) / 4294967295.0);
}

glm::vec3 TurnRight(glm::vec3 direction) {
    return engine::math::AngleAxis(90.0f, engine::math::UP) * direction;
}

} // namespace

void LevelLayout::OnCreate() {
    if (engine::SceneObject* trash = Object().Find("Trash")) trashParent = &trash->transform;
}

// Only unset markers are looked up, so an assigned marker wins over a child of the same name. A
// child that is not found leaves its marker null, which the Update methods accept by skipping it.
void LevelLayout::FindMarkers() {
    auto child = [this](engine::Transform*& marker, const char* name) {
        if (marker) return;
        if (engine::SceneObject* found = Object().Find(name)) marker = &found->transform;
    };
    child(start, "Start");
    child(finish, "Finish");
    child(finishCircle, "FinishCircle");
    child(trashParent, "Trash");
}

void LevelLayout::Setup() {
    UpdateLevel();
    SpawnTrash();
    engine::Log::Info(std::string(LOG_TAG) + "Level " + Object().name + " setup.");
}

// A river 80 units long gives 4 / 80 = 0.05. Without a path, or with zero length, the result is
// infinite, which SpawnTrash filters out.
float LevelLayout::GetSpawnProgress() const {
    return START_DISTANCE / (path ? path->GetAccurateDistance() : 0.0f);
}

// A river 80 units long gives 1 - 6 / 80 = 0.925; one shorter than FINISH_DISTANCE gives a
// negative fraction.
float LevelLayout::GetNormalizedFinishDistance() const {
    return 1.0f - FINISH_DISTANCE / (path ? path->GetAccurateDistance() : 0.0f);
}

void LevelLayout::UpdateLevel() {
    if (!path || !finishPath) {
        engine::Log::Error(fmt::format("{}Level {}: the river and the finish circle paths must both be set.",
                                       LOG_TAG, Object().name));
        return;
    }
    FindMarkers();
    path->CalculateArcLenghts(5 * path->ControlPointCount());
    finishPath->CalculateArcLenghts(5 * finishPath->ControlPointCount());
    length = RoundHalfToEven(path->GetAccurateDistance());
    UpdateStart();
    UpdateFinishCircle();
    UpdateFinish();
    UpdateMeshes();
}

void LevelLayout::UpdateStart() {
    if (!start || !path) return;
    start->SetPosition(path->GetAccuratePoint(0.0f));
    start->SetRotation(engine::math::LookRotation(path->GetAccurateDirection(0.0f), engine::math::UP));
}

void LevelLayout::UpdateFinish() {
    if (!finish || !path) return;
    const float fraction = GetNormalizedFinishDistance();
    finish->SetPosition(path->GetAccuratePoint(fraction));
    finish->SetRotation(engine::math::LookRotation(path->GetAccurateDirection(fraction), engine::math::UP));
}

void LevelLayout::UpdateFinishCircle() {
    if (!finishCircle || !path) return;
    finishCircle->SetPosition(path->GetAccuratePoint(1.0f) +
                              TurnRight(path->GetAccurateDirection(1.0f)) * FINISH_CIRCLE_OFFSET);
}

void LevelLayout::UpdateMeshes() {
    // The track ribbons are generators too; in their incremental mode an unchanged span rebuilds nothing.
    std::vector<SplineMeshGenerator*> generators;
    Object().GetComponentsInChildren(generators);
    for (SplineMeshGenerator* generator : generators)
        generator->RegenerateMesh();
}

void LevelLayout::SpawnTrash() {
    if (!trashParent) FindMarkers();
    if (trashParent) {
        const std::vector<engine::SceneObject*> items = trashParent->Object().Children();
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            (*it)->Destroy();
    }
    if (!supplies.trashPrefabs || !supplies.random || !trashParent || !path || !finishPath) return;
    // A spacing of zero would never move past the first item, and a negative or NaN one makes no sense.
    if (!(supplies.trashDensity > 0.0f) || !std::isfinite(supplies.trashDensity)) {
        engine::Log::Error(
            fmt::format("{}Level {}: trashDensity {} is not a positive spacing; no trash placed.", LOG_TAG,
                        Object().name, supplies.trashDensity));
        return;
    }
    if (supplies.trashPrefabs->empty()) {
        engine::Log::Warning(
            fmt::format("{}Level {}: the level controller has no trash templates; no trash placed.", LOG_TAG,
                        Object().name));
        return;
    }
    const float spawnFraction = GetSpawnProgress();
    if (spawnFraction < 2.0f) SpawnTrashAlong(*path, spawnFraction);
    SpawnTrashAlong(*finishPath, 0.0f);
}

void LevelLayout::SpawnTrashAlong(BezierSpline& spline, float firstFraction) {
    const float spacing = supplies.trashDensity / spline.GetAccurateDistance();
    float p = firstFraction;
    do {
        const float a = std::min(p, 1.0f);
        PlaceTrash(spline, a);
        if (p >= 1.0f) break;
        p = a + spacing;
    } while (p < 2.0f);
}

void LevelLayout::PlaceTrash(BezierSpline& spline, float fraction) {
    std::mt19937& random = *supplies.random;
    const float offset = Uniform01(random) * 2.0f * MAX_OFFSET - MAX_OFFSET;
    const glm::vec3 position =
        spline.GetAccuratePoint(fraction) + TurnRight(spline.GetAccurateDirection(fraction)) * offset;
    const glm::quat spin = engine::math::AngleAxis(Uniform01(random) * 360.0f, engine::math::UP);
    const engine::Template prefab = EnumerableExtension::PickRandom(*supplies.trashPrefabs, random);

    engine::SceneObject& item = prefab.Instantiate(Object().GetScene(), &trashParent->Object());
    const glm::vec3 ownPosition = item.transform.LocalPosition();
    const glm::quat ownRotation = item.transform.LocalRotation();
    item.transform.SetPosition(position + ownPosition);
    item.transform.SetRotation(ownRotation * spin);
    // The swallow tweens the item, and a tween holds its object's alive flag: made now, with the level,
    // rather than in the middle of play.
    static_cast<void>(item.AliveFlag());
}

void LevelLayout::OnBoatUpdatedDriving(const BoatPlace& boat) {
    if (fullCompleteCircle) return;
    // The ribbon lives in the child "Visual" while the boat is on the river, otherwise below the finish
    // circle's parent; it is the LimitedSplineMeshGenerator among the holder's children.
    engine::SceneObject* holder = nullptr;
    if (boat.path == path)
        holder = Object().Find("Visual");
    else if (finishPath)
        holder = finishPath->Object().Parent();
    LimitedSplineMeshGenerator* ribbon =
        holder ? holder->GetComponentInChildren<LimitedSplineMeshGenerator>() : nullptr;
    if (boat.completedFinishCircle) {
        trackFrom = 0.0f;
        trackTo = 1.0f;
        fullCompleteCircle = true;
        if (ribbon) ribbon->from = trackFrom;
    } else if (boat.isOnFinishCircle) {
        trackFrom = boat.startFinishCircleProgress;
        trackTo = boat.progressOnPath < boat.startFinishCircleProgress ? boat.progressOnPath + 1.0f
                                                                       : boat.progressOnPath;
        if (ribbon) ribbon->from = trackFrom;
    } else {
        trackTo = boat.progressOnPath;
    }
    // A level without a ribbon still keeps the span, so one added later can be built from it.
    if (!ribbon) return;
    ribbon->to = trackTo;
    ribbon->RegenerateMesh();
}

void LevelLayout::AddFinishPoints() {
    if (!path) return;
    path->CalculateArcLenghts(5 * path->ControlPointCount());
    const int lastIndex = path->ControlPointCount() - 1;
    const glm::vec3 last = path->GetControlPoint(lastIndex);
    const glm::vec3 dir = path->GetAccurateDirection(1.0f);
    const glm::vec3 side = engine::math::AngleAxis(-90.0f, engine::math::UP) * dir;
    path->AddCurve(lastIndex);
    const std::span<glm::vec3> points = path->GetPoints();
    if (static_cast<int>(points.size()) < lastIndex + 4) return;
    // The offsets are world-space and go onto the local points unconverted, so this suits an unturned river.
    points[lastIndex + 1] = last + dir * 1.0f * 1.5f;
    points[lastIndex + 2] = last + dir * 1.65f * 1.5f + side * 0.8f;
    points[lastIndex + 3] = last + dir * 2.0f * 1.5f + side * 2.0f;
    UpdateLevel();
}

void LevelLayout::RecreateFinishPoints() {
    if (!path) return;
    path->RemoveCurve(path->ControlPointCount() - 1);
    AddFinishPoints();
}

} // namespace game
