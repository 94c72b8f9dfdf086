// Turns a ModelDescription into meshes and meshes into scene objects. Build merges the parts of each node
// into one mesh per material: the fixed-colour parts into one vertex-coloured mesh, the parts of each slot
// into one mesh per slot (a slotted part's colour still tints its vertices). Instantiate makes one scene
// object per node, named as the node, with the node's local transform and a MeshRenderer per mesh; the
// meshes are shared, never copied; each renderer is handed its mesh's far twin (MeshRenderer::farMesh). No
// hooks; ModelLibrary caches what Build makes.
#pragma once

#include "engine/render/BuiltModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/ModelDescription.h"

#include <glm/glm.hpp>
#include <memory>
#include <optional>

namespace engine {

class ModelMaterials;
class SceneObject;

class ModelBuilder {
public:
    // The part in its node's space, repeats and mirror image included, painted with its colour(s).
    static Mesh BuildPart(const ModelPart& part);
    // The part with about half as many sides around (rings: both ways; spheres: one subdivision less), as
    // its far twin is built; nullopt when the part has nothing to spare (boxes, extrusions, 4 sides or
    // fewer), where the near mesh serves at every distance.
    static std::optional<ModelPart> Coarser(const ModelPart& part);
    static std::shared_ptr<const BuiltModel> Build(const ModelDescription& description);
    // Adds the model's nodes as children of `root` (which stands for the model itself).
    static void Populate(const BuiltModel& model, SceneObject& root, ModelMaterials& materials);
    // A new object named after the model under `parent`, filled by Populate.
    static SceneObject& Instantiate(const BuiltModel& model, SceneObject& parent, ModelMaterials& materials);

    // The local matrix of a node or part: translate, then rotate (Euler degrees), then scale.
    static glm::mat4 LocalMatrix(glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 scale);
};

} // namespace engine
