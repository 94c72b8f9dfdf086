/*
 * Builds merged meshes from a model description, then scene objects from those meshes, as two
 * separate steps. Build walks the node tree; each part starts as a primitive, is stamped out in
 * node space and joins the mesh of its slot, while a coarser version joins a matching far mesh.
 * Instantiate walks the finished tree and creates objects that share those meshes by pointer. Part
 * transforms are baked into the vertices, so only nodes keep a transform of their own.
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
    // Each column says where one axis of the shape ends up. For "z", Y and Z swap; for "x", the
    // three axes move round in a cycle, which is a pure rotation and flips no winding. Other text,
    // "y" included, leaves the identity.
    glm::mat4 m(1.0f);
    if (axis == "z") {
        m[1] = glm::vec4(0, 0, 1, 0);
        m[2] = glm::vec4(0, 1, 0, 0);
    } else if (axis == "x") {
        m[0] = glm::vec4(0, 0, 1, 0);
        m[1] = glm::vec4(1, 0, 0, 0);
        m[2] = glm::vec4(0, 1, 0, 0);
    }
    return m;
}

Mesh Along(const Mesh& shape, const std::string& axis, glm::vec3 offset = glm::vec3(0.0f)) {
    Mesh out;
    out.Append(shape, glm::translate(glm::mat4(1.0f), offset) * AxisMatrix(axis));
    return out;
}

// A triangle across X pushed along X, centred on the origin.
Mesh TriangularPrism(glm::vec3 size, float apexZ) {
    // The outline is given as (z, y), as the "x" matrix lays it out. `apexZ` slides the top corner
    // along Z: -1 puts it over the -Z edge for a ramp, 0 over the middle for a roof. Along then
    // moves the shape back by half its length, so a size.x of 4 spans -2..2.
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
    // Needs a non-empty axis name. The last letter gives the component ('z' - 'x' is 2) and a
    // leading '-' reverses the run. With bounds -1..3, a vertex at 0 gets u = 0.25, or 0.75
    // reversed.
    const int axis = uvAxis.back() - 'x';
    const bool reversed = uvAxis.front() == '-';
    const float low = mesh.BoundsMin()[axis], high = mesh.BoundsMax()[axis];
    // Keeps the division defined for a mesh that is flat along the axis; its vertices get u = 0,
    // or 1 when reversed.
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
    // Each target's far twin, built beside it from the coarse parts; it is kept only where some part was
    // really coarser.
    std::vector<Mesh> far(1);
    // Both lists run parallel: entry 0 belongs to the node's own mesh and entry i + 1 to
    // slotMeshes[i], so a new slot has to grow all three together.
    std::vector<bool> coarser(1, false);
    for (const ModelPart& part : node.parts) {
        const Mesh built = ModelBuilder::BuildPart(part);
        const std::optional<ModelPart> coarse = ModelBuilder::Coarser(part);
        std::size_t index = 0;
        std::shared_ptr<Mesh>* target = &out.mesh;
        if (!part.slot.empty()) {
            auto it = std::find_if(out.slotMeshes.begin(), out.slotMeshes.end(),
                                   [&](const auto& entry) { return entry.first == part.slot; });
            if (it == out.slotMeshes.end()) {
                out.slotMeshes.emplace_back(part.slot, nullptr);
                far.emplace_back();
                coarser.push_back(false);
                // emplace_back may have moved the storage, so the iterator is taken again.
                // `target` is just as short-lived, which is why it is worked out afresh for each
                // part.
                it = out.slotMeshes.end() - 1;
            }
            target = &it->second;
            index = static_cast<std::size_t>(it - out.slotMeshes.begin()) + 1;
        }
        if (!*target)
            *target = std::make_shared<Mesh>(part.slot.empty() ? meshName : meshName + "/" + part.slot);
        (*target)->Append(built);
        // A part with nothing to spare goes in at full detail, so the far mesh still shows the
        // whole node.
        far[index].Append(coarse ? ModelBuilder::BuildPart(*coarse) : built);
        coarser[index] = coarser[index] || coarse.has_value();
    }
    auto twin = [&](std::size_t index, const std::shared_ptr<Mesh>& near) -> std::shared_ptr<Mesh> {
        // Without a coarser part the twin would equal the near mesh, so there is none. The mesh is
        // moved out of `far`, so each index may be asked for once.
        if (!near || !coarser[index]) return nullptr;
        auto mesh = std::make_shared<Mesh>(std::move(far[index]));
        mesh->name = near->name + "/far";
        return mesh;
    };
    out.farMesh = twin(0, out.mesh);
    // Null twins are pushed too, so that slotFarMeshes[i] pairs with slotMeshes[i].
    for (std::size_t i = 0; i < out.slotMeshes.size(); ++i)
        out.slotFarMeshes.push_back(twin(i + 1, out.slotMeshes[i].second));
    for (const ModelNode& child : node.children)
        out.children.push_back(BuildNode(child, model));
    return out;
}

void PopulateNodes(const std::vector<BuiltNode>& nodes, SceneObject& parent, ModelMaterials& materials) {
    for (const BuiltNode& node : nodes) {
        SceneObject& object = parent.CreateChild(node.name);
        object.transform.SetLocalPosition(node.position);
        object.transform.SetLocalRotation(node.rotation);
        object.transform.SetLocalScale(node.scale);
        if (node.mesh)
            object.AddComponent<MeshRenderer>(node.mesh, materials.Colored()).farMesh = node.farMesh;
        for (std::size_t i = 0; i < node.slotMeshes.size(); ++i) {
            const auto& [slot, mesh] = node.slotMeshes[i];
            object.AddComponent<MeshRenderer>(mesh, materials.Slot(slot)).farMesh =
                i < node.slotFarMeshes.size() ? node.slotFarMeshes[i] : nullptr;
        }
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
        // `own` acts first, then the turn about the node's origin, then the step. A part at (1, 0,
        // 0) with step (0, 2, 0) and turn (0, 180, 0) has copy 1 at (-1, 2, 0).
        const glm::mat4 copy = LocalMatrix(part.step * k, part.turn * k, glm::vec3(1.0f)) * own;
        // Colours cycle: with two paints, five copies take 0, 1, 0, 1, 0. A mirrored copy shares
        // the paint of its original.
        const glm::vec4 paint =
            part.paints.empty() ? part.paint : part.paints[static_cast<std::size_t>(i) % part.paints.size()];
        out.Append(shape, copy, paint);
        // The mirror is applied last, in node space, so steps and turns are reflected as well.
        if (part.mirrorX) out.Append(shape, mirror * copy, paint);
    }
    // Runs after the loop so that u spans the bounds of all copies together, not of each one.
    if (!part.uvAxis.empty()) WriteUvs(out, part.uvAxis);
    return out;
}

std::optional<ModelPart> ModelBuilder::Coarser(const ModelPart& part) {
    // Four sides is where a round part stops reading as round, so nothing goes below it.
    auto fewer = [](int sides) { return std::max(4, (sides + 1) / 2); };
    ModelPart coarse = part;
    switch (part.shape) {
    case ModelShape::Cylinder:
    case ModelShape::Cone:
    case ModelShape::Lathe:
        // 12 sides become 6 and 9 become 5, but 4 stays 4 and 3 would rise to 4; the test below
        // turns these last two into nullopt.
        coarse.sides = fewer(part.sides);
        if (coarse.sides >= part.sides) return std::nullopt;
        return coarse;
    case ModelShape::Ring:
        coarse.sides = fewer(part.sides);
        coarse.tubeSides = std::max(3, (part.tubeSides + 1) / 2);
        if (coarse.sides >= part.sides && coarse.tubeSides >= part.tubeSides) return std::nullopt;
        return coarse;
    case ModelShape::Sphere:
        if (part.detail <= 0) return std::nullopt;
        coarse.detail = part.detail - 1;
        return coarse;
    case ModelShape::Box:
    case ModelShape::Wedge:
    case ModelShape::Prism:
    case ModelShape::Extrude:
        return std::nullopt;
    }
    return std::nullopt;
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
    // `batch` is declared before this first creation and closes in its destructor on return, once
    // the tree is filled.
    SceneObject& root = parent.CreateChild(model.name);
    Populate(model, root, materials);
    return root;
}

} // namespace engine
