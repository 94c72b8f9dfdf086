/*
 * Wraps a level's template in a second one that builds the level first and then adds meshes and
 * props from the layout it finds, so nothing is created until the returned template is built.
 */
#include "game/scenes/LevelDressing.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ModelLibrary.h"
#include "game/level/LevelLayout.h"
#include "game/level/PropTemplates.h"
#include "game/level/RiverMeshes.h"
#include "game/level/SharedMaterials.h"
#include "game/path/BezierSpline.h"

namespace game {

engine::Template LevelDressing::Dress(const engine::Template& level) const {
    if (!level.IsValid()) return level;
    // Captures copies of the template and both shared pointers instead of `this`, so the result
    // outlives the LevelDressing, which is a local in GameScene::Build.
    return engine::Template(
        level.Name(), [level, models = models, materials = materials](engine::SceneObject& root) {
            level.BuildOn(root);
            LevelLayout* layout = root.GetComponent<LevelLayout>();
            // Both paths are required: with either one absent, the level stays exactly as its own
            // template built it.
            if (!layout || !layout->path || !layout->finishPath) return;
            engine::SceneObject* visual = root.Find("Visual");
            engine::SceneObject& riverHolder = visual ? *visual : root;
            // The level's own layers when its data names them, on the circle as on the river.
            const std::vector<RiverLayer> layers =
                layout->riverLayers.empty() ? RiverMeshes::DefaultLayers() : layout->riverLayers;
            RiverMeshes::AddLayers(riverHolder, *layout->path, layers, *materials);
            RiverMeshes::AddTrack(riverHolder, *layout->path, *materials, layout->trackFrom);
            // The circle's meshes become siblings of its path object; a path without a parent gets
            // none.
            if (engine::SceneObject* circleHolder = layout->finishPath->Object().Parent()) {
                RiverMeshes::AddLayers(*circleHolder, *layout->finishPath, layers, *materials);
                RiverMeshes::AddTrack(*circleHolder, *layout->finishPath, *materials);
            }
            if (models) PropTemplates::BuildFinishProps(*models, *layout);
        });
}

} // namespace game
