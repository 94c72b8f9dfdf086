// Puts the river mesh generators of a level together: the layers of the river (the water surface, the sand
// banks, the ground beyond), each a SplineMeshGenerator on its own object with a MeshRenderer of its shared
// material, stacked by height so they never fight for the same pixels, and the track ribbon that grows
// behind the boat (a LimitedSplineMeshGenerator just above the water). The level data may name its own
// layers; these are the defaults.
// Peers: SplineMeshGenerator, LimitedSplineMeshGenerator, SharedMaterials, LevelLayout (regenerates them).
#pragma once

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class BezierSpline;
class LimitedSplineMeshGenerator;
class SharedMaterials;
class SplineMeshGenerator;

struct RiverLayer {
    std::string name;     // of the layer's object
    float radius = 2.0f;  // world units, half-width
    float height = 0.0f;  // world units above the path, so wider layers lie below narrower ones
    std::string material; // a SharedMaterials name

    bool operator==(const RiverLayer&) const = default;
};

class RiverMeshes {
public:
    // Half-width of the default water surface: the gate spans 4 units between its hinges.
    static constexpr float WATER_RADIUS = 2.6f;
    static constexpr float TRACK_RADIUS = 0.7f;

    // Water, banks and ground, narrowest first; the widest half-width is the tightest bend a river with
    // these layers can take without pinching the ground's inner edge.
    static std::vector<RiverLayer> DefaultLayers();
    // One generator object per layer below `parent`, each following `path` every `accuracy` world units.
    static std::vector<SplineMeshGenerator*> AddLayers(engine::SceneObject& parent, BezierSpline& path,
                                                       const std::vector<RiverLayer>& layers,
                                                       SharedMaterials& materials, float accuracy = 1.0f);
    // The track ribbon below `parent` ("Track"), starting empty at `start` (a length fraction).
    static LimitedSplineMeshGenerator& AddTrack(engine::SceneObject& parent, BezierSpline& path,
                                                SharedMaterials& materials, float start = 0.0f,
                                                float radius = TRACK_RADIUS, float accuracy = 0.5f);
};

} // namespace game
