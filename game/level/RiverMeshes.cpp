#include "game/level/RiverMeshes.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LimitedSplineMeshGenerator.h"
#include "game/level/SharedMaterials.h"
#include "game/level/SplineMeshGenerator.h"

namespace game {

std::vector<RiverLayer> RiverMeshes::DefaultLayers() {
    // The water's swell dips its surface up to 0.08 below its rest height: the banks lie deeper than
    // that, or they show through the water's edge in the wave troughs.
    return {{"Water", WATER_RADIUS, 0.0f, SharedMaterials::DIRT_WATER},
            {"Banks", 3.4f, -0.12f, SharedMaterials::SAND},
            {"Ground", 6.0f, -0.16f, SharedMaterials::GROUND}};
}

std::vector<SplineMeshGenerator*> RiverMeshes::AddLayers(engine::SceneObject& parent, BezierSpline& path,
                                                         const std::vector<RiverLayer>& layers,
                                                         SharedMaterials& materials, float accuracy) {
    std::vector<SplineMeshGenerator*> made;
    for (const RiverLayer& layer : layers) {
        engine::SceneObject& object = parent.CreateChild(layer.name);
        object.transform.SetLocalPosition({0.0f, layer.height, 0.0f});
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(materials.Get(layer.material));
        auto& generator = object.AddComponent<SplineMeshGenerator>();
        generator.path = &path;
        generator.radius = layer.radius;
        generator.accuracy = accuracy;
        made.push_back(&generator);
    }
    return made;
}

LimitedSplineMeshGenerator& RiverMeshes::AddTrack(engine::SceneObject& parent, BezierSpline& path,
                                                  SharedMaterials& materials, float start, float radius,
                                                  float accuracy) {
    engine::SceneObject& object = parent.CreateChild("Track");
    // The water's wide triangles bend its swell into straight lines between their vertices, which lie up to
    // about 0.03 off the swell at the ribbon's own vertices: the ribbon floats clear of that.
    object.transform.SetLocalPosition({0.0f, 0.05f, 0.0f});
    object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(materials.Get(SharedMaterials::WATER));
    auto& track = object.AddComponent<LimitedSplineMeshGenerator>();
    track.path = &path;
    track.radius = radius;
    track.accuracy = accuracy;
    // Equal ends: the first build adds nothing; the ribbon grows as the boat moves the end.
    track.from = start;
    track.to = start;
    return track;
}

} // namespace game
