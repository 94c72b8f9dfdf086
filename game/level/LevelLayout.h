// The root component of a level. It owns the level's two paths, the river (`path`) and the finish circle
// (`finishPath`), and measures the whole game by them: the boat spawns START_DISTANCE world units after the
// river's start and the finish line lies FINISH_DISTANCE units before its end. Setting a level up builds both
// arc-length tables, places the start, finish-line and finish-circle markers from the river's geometry and
// scatters trash along both paths, and rebuilds every river mesh generator below it; during play it keeps the
// track ribbon (the LimitedSplineMeshGenerator below "Visual", or below the finish circle's parent while the
// boat laps the circle) in step with the boat.
// Expected children of the root: "Trash", "Start" (optional), "Finish", "FinishCircle" and "Visual".
// Hooks: OnCreate (finds "Trash"). Peers: LevelController creates it, gives it its `supplies` and calls Setup
// and OnBoatUpdatedDriving with the boat's place; the boat, the game controller and the HUD read the
// fractions and the paths.
#pragma once

#include "engine/core/Component.h"
#include "game/level/LevelSupplies.h"
#include "game/level/RiverMeshes.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class BezierSpline;

class LevelLayout : public engine::Component {
public:
    static constexpr float MAX_OFFSET = 0.5f;      // world units, largest sideways offset of a trash item
    static constexpr float START_DISTANCE = 4.0f;  // world units from the river's start to the spawn point
    static constexpr float FINISH_DISTANCE = 6.0f; // world units from the finish line to the river's end

    // Where the boat is, as the track ribbon follows it.
    struct BoatPlace {
        const BezierSpline* path = nullptr; // the path the boat drives on now
        float progressOnPath = 0.0f;
        bool isOnFinishCircle = false;
        bool completedFinishCircle = false;
        float startFinishCircleProgress = 0.0f;
    };

    BezierSpline* path = nullptr;       // the river
    BezierSpline* finishPath = nullptr; // the finish circle; its parent holds the bin and the circle's ribbon
    float length = 0.0f;                // the river's length rounded to a whole number, halves to even
    engine::Transform* start = nullptr; // optional; the child "Start" when unset
    engine::Transform* finish = nullptr;       // the child "Finish" when unset
    engine::Transform* finishCircle = nullptr; // the child "FinishCircle" when unset
    engine::Transform* trashParent = nullptr;  // the child "Trash"
    bool fullCompleteCircle = false;           // the finish circle's ribbon is complete; no more updates

    // The span of its path the track ribbon shows, as last given to it (length fractions); on the river only
    // the end is given, the ribbon's `from` is the level data's own.
    float trackFrom = 0.0f;
    float trackTo = 0.0f;
    // The level data's own river layers, which the level's dressing draws instead of RiverMeshes' defaults;
    // empty: the defaults.
    std::vector<RiverLayer> riverLayers;
    LevelSupplies supplies; // from the level controller, before Setup

    // Tables, markers, meshes, then trash.
    void Setup();
    // START_DISTANCE over the river's length.
    float GetSpawnProgress() const;
    // 1 - FINISH_DISTANCE over the river's length.
    float GetNormalizedFinishDistance() const;
    void OnBoatUpdatedDriving(const BoatPlace& boat);

    void UpdateLevel();
    void UpdateStart();
    void UpdateFinish();
    void UpdateFinishCircle();
    void UpdateMeshes();
    void SpawnTrash();
    // Authoring: extends the river's end by one curve that turns left towards the finish circle.
    void AddFinishPoints();
    // Authoring: replaces the river's last curve with a fresh finish curve.
    void RecreateFinishPoints();

    void OnCreate() override;

private:
    // Fills the unset markers from the children named after them.
    void FindMarkers();
    void SpawnTrashAlong(BezierSpline& spline, float firstFraction);
    void PlaceTrash(BezierSpline& spline, float fraction);
};

} // namespace game
