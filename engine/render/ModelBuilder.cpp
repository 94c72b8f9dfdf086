/*
 * Builds meshes from a model description, then scene objects from those meshes. BuildNode sends a
 * node's parts through BuildPart, which makes the primitive, places its repeats and mirror images
 * and bakes in the paint; the result is merged into the node's plain mesh or into the mesh of its
 * slot. PopulateNodes walks the built tree and creates objects whose renderers share those meshes.
 * Building needs no scene, so one built model can be instantiated many times.
 */
#include "engine/render/ModelBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelMaterials.h"
#include "engine/render/ProceduralMesh.h"

#include <algorithm>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Scales about the outline's own (0, 0), not its centre, so an outline drawn off-centre also
// shifts as it tapers: a factor of 0.5 moves the point (4, 2) to (2, 1).
std::vector<glm::vec2> Scaled(const std::vector<glm::vec2>& points, glm::vec2 scale) {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    for (glm::vec2 p : points)
        out.push_back(p * scale);
    return out;
}

// Extrusions are made along Y; these turn them onto X or Z. The Z one is a mirror, which Mesh::Append
// answers by flipping the winding, so the faces still point outwards.
glm::mat4 AxisMatrix(const std::string& axis) {
    glm::mat4 m(1.0f);
    if (axis == "z") {
        m[1] = glm::vec4(0, 0, 1, 0);
        m[2] = glm::vec4(0, 1, 0, 0);
    } else if (axis == "x") {
        // X goes to Z, Y to X and Z to Y: a cyclic turn that keeps handedness, so unlike the z
        // case the winding stays. The outline point (2, 3) ends at z = 2, y = 3.
        m[0] = glm::vec4(0, 0, 1, 0);
        m[1] = glm::vec4(1, 0, 0, 0);
        m[2] = glm::vec4(0, 1, 0, 0);
    }
    return m;
}

// The offset is applied after the turn, so it is given in the final axes, not in those of the
// extrusion.
Mesh Along(const Mesh& shape, const std::string& axis, glm::vec3 offset = glm::vec3(0.0f)) {
    Mesh out;
    out.Append(shape, glm::translate(glm::mat4(1.0f), offset) * AxisMatrix(axis));
    return out;
}

// A triangle across X pushed along X, centred on the origin.
Mesh TriangularPrism(glm::vec3 size, float apexZ) {
    // The corners are (z, y) pairs and apexZ places the top one: -1 above the -Z edge (a ramp), 0
    // above the middle (a roof). Size (2, 1, 4) with apexZ -1 gives (-2, -0.5), (2, -0.5) and (-2,
    // 0.5).
    const float y = size.y * 0.5f, z = size.z * 0.5f;
    const Mesh shape = ProceduralMesh::Extrude({{-z, -y}, {z, -y}, {apexZ * z, y}}, size.x);
    return Along(shape, "x", {-size.x * 0.5f, 0.0f, 0.0f});
}

Mesh Primitive(const ModelPart& p) {
    switch (p.shape) {
    case ModelShape::Box:
        return ProceduralMesh::Box(p.size);
    case ModelShape::Wedge:
        return TriangularPrism(p.size, -1.0f);
    case ModelShape::Prism:
        return TriangularPrism(p.size, 0.0f);
    case ModelShape::Cylinder:
        return ProceduralMesh::Cylinder(p.radius, p.height, p.sides);
    case ModelShape::Cone:
        return ProceduralMesh::Cone(p.radius, p.height, p.sides);
    case ModelShape::Sphere:
        return ProceduralMesh::Icosphere(p.radius, p.detail);
    case ModelShape::Ring:
        return ProceduralMesh::Ring(p.radius, p.tube, p.sides, p.tubeSides);
    case ModelShape::Extrude:
        return Along(
            ProceduralMesh::Loft(Scaled(p.outline, p.startScale), Scaled(p.outline, p.endScale), p.height),
            p.axis);
    case ModelShape::Lathe:
        return ProceduralMesh::Lathe(p.profile, p.sides);
    }
    return {};
}

void WriteUvs(Mesh& mesh, const std::string& uvAxis) {
    // The last letter picks the component ('x', 'y', 'z' give 0, 1, 2), so the text must not be
    // empty; BuildPart checks that before calling.
    const int axis = uvAxis.back() - 'x';
    const bool reversed = uvAxis.front() == '-';
    const float low = mesh.BoundsMin()[axis], high = mesh.BoundsMax()[axis];
    // The floor avoids a division by zero when the part is flat along the axis. With low -1 and
    // high 3, a vertex at 0 gets u = 0.25, or 0.75 when reversed.
    const float span = std::max(high - low, 1e-6f);
    std::vector<glm::vec2> uvs;
    uvs.reserve(mesh.Positions().size());
    for (const glm::vec3& p : mesh.Positions()) {
        const float u = (p[axis] - low) / span;
        uvs.push_back({reversed ? 1.0f - u : u, 0.0f});
    }
    mesh.SetUvs(std::move(uvs));
}

BuiltNode BuildNode(const ModelNode& node, const std::string& model) {
    BuiltNode out;
    out.name = node.name;
    out.position = node.position;
    out.rotation = math::Euler(node.rotation);
    out.scale = node.scale;
    const std::string meshName = fmt::format("{}/{}", model, node.name);
    for (const ModelPart& part : node.parts) {
        const Mesh built = ModelBuilder::BuildPart(part);
        std::shared_ptr<Mesh>* target = &out.mesh;
        if (!part.slot.empty()) {
            auto it = std::find_if(out.slotMeshes.begin(), out.slotMeshes.end(),
                                   [&](const auto& entry) { return entry.first == part.slot; });
            if (it == out.slotMeshes.end()) {
                out.slotMeshes.emplace_back(part.slot, nullptr);
                it = out.slotMeshes.end() - 1;
            }
            // This pointer into slotMeshes is good for the current part alone: a later
            // emplace_back may move the entries, so the slot is looked up again for the next part.
            target = &it->second;
        }
        // Meshes are made on first use, so a node without unslotted parts keeps a null mesh and
        // PopulateNodes adds no renderer for it.
        if (!*target)
            *target = std::make_shared<Mesh>(part.slot.empty() ? meshName : meshName + "/" + part.slot);
        (*target)->Append(built);
    }
    for (const ModelNode& child : node.children)
        out.children.push_back(BuildNode(child, model));
    return out;
}

void PopulateNodes(const std::vector<BuiltNode>& nodes, SceneObject& parent, ModelMaterials& materials) {
    for (const BuiltNode& node : nodes) {
        // A node without meshes still gets its object, because its children hang below it and
        // inherit its transform.
        SceneObject& object = parent.CreateChild(node.name);
        object.transform.localPosition = node.position;
        object.transform.localRotation = node.rotation;
        object.transform.localScale = node.scale;
        if (node.mesh) object.AddComponent<MeshRenderer>(node.mesh, materials.Colored());
        for (const auto& [slot, mesh] : node.slotMeshes)
            object.AddComponent<MeshRenderer>(mesh, materials.Slot(slot));
        PopulateNodes(node.children, object, materials);
    }
}

} // namespace

glm::mat4 ModelBuilder::LocalMatrix(glm::vec3 position, glm::vec3 rotationDegrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(math::Euler(rotationDegrees));
    return glm::scale(m, scale);
}

Mesh ModelBuilder::BuildPart(const ModelPart& part) {
    const Mesh shape = Primitive(part);
    const glm::mat4 own = LocalMatrix(part.position, part.rotation, part.scale);
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    Mesh out;
    for (int i = 0; i < part.repeat; ++i) {
        const float k = static_cast<float>(i);
        // The part is first placed by its own transform, then turned about the node's origin, then
        // moved by the step. A part at x = 2 with a turn of 90 degrees about Y and repeat 4
        // therefore forms a circle of radius 2.
        const glm::mat4 copy = LocalMatrix(part.step * k, part.turn * k, glm::vec3(1.0f)) * own;
        const glm::vec4 paint =
            part.paints.empty() ? part.paint : part.paints[static_cast<std::size_t>(i) % part.paints.size()];
        out.Append(shape, copy, paint);
        // The mirror is applied last, so the image reflects the finished copy, its step and turn
        // included, and takes the same paint.
        if (part.mirrorX) out.Append(shape, mirror * copy, paint);
    }
    // Runs after the last copy is in, so u spans the repeats and mirror images together instead of
    // restarting in each.
    if (!part.uvAxis.empty()) WriteUvs(out, part.uvAxis);
    return out;
}

std::shared_ptr<const BuiltModel> ModelBuilder::Build(const ModelDescription& description) {
    auto model = std::make_shared<BuiltModel>();
    model->name = description.name;
    for (const ModelNode& node : description.nodes)
        model->nodes.push_back(BuildNode(node, description.name));
    return model;
}

void ModelBuilder::Populate(const BuiltModel& model, SceneObject& root, ModelMaterials& materials) {
    PopulateNodes(model.nodes, root, materials);
}

SceneObject& ModelBuilder::Instantiate(const BuiltModel& model, SceneObject& parent,
                                       ModelMaterials& materials) {
    // The whole tree exists before any creation hook runs; the batch closes even if building throws.
    struct Batch {
        Engine& engine;
        explicit Batch(Engine& e) : engine(e) { engine.BeginBatch(); }
        ~Batch() { engine.EndBatch(); }
    } batch(parent.GetEngine());
    SceneObject& root = parent.CreateChild(model.name);
    Populate(model, root, materials);
    return root;
}

} // namespace engine
