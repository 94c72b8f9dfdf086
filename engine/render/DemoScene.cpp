/*
 * Fills a scene with a camera, a sun, ground, water and a grid of shapes, all between one
 * BeginBatch and EndBatch pair. Four meshes and four materials are made once and handed by shared
 * pointer to the shapes, so extra shapes add objects but no new geometry. The loop index alone
 * decides a shape's place, turn, mesh and colour, so equal counts give equal layouts.
 */
#include "engine/render/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"

#include <array>
#include <cmath>
#include <memory>

namespace engine {

SceneObject& DemoScene::Build(Scene& scene, int shapes) {
    Engine& engine = scene.GetEngine();
    engine.BeginBatch();

    SceneObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.transform.SetLocalPosition({0.0f, 9.0f, -14.0f});
    cameraObject.transform.LookAt({0.0f, 0.0f, 10.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.farClip = 400.0f;

    SceneObject& sun = scene.CreateObject("Sun");
    sun.transform.SetLocalRotation(math::Euler(50.0f, 30.0f, 0.0f));
    sun.AddComponent<DirectionalLight>();

    auto ground = std::make_shared<Material>("Lit", "Ground");
    ground->SetColor({0.55f, 0.78f, 0.38f, 1.0f});
    SceneObject& groundObject = scene.CreateObject("Ground");
    groundObject.AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(ProceduralMesh::Plane(60.0f, 200.0f, 6, 20)), ground);

    auto water = std::make_shared<Material>("Water", "Water");
    SceneObject& waterObject = scene.CreateObject("Water");
    // Raised 0.15 above the ground object, which stays at the origin, so the two planes do not
    // coincide.
    waterObject.transform.SetLocalPosition({-14.0f, 0.15f, 40.0f});
    waterObject.AddComponent<MeshRenderer>(std::make_shared<Mesh>(ProceduralMesh::Plane(8.0f, 160.0f, 8, 80)),
                                           water);

    const std::array<glm::vec4, 4> colours = {
        glm::vec4(0.9f, 0.3f, 0.25f, 1.0f), glm::vec4(0.95f, 0.8f, 0.3f, 1.0f),
        glm::vec4(0.3f, 0.5f, 0.9f, 1.0f), glm::vec4(0.9f, 0.9f, 0.9f, 1.0f)};
    std::array<std::shared_ptr<Material>, 4> materials;
    for (std::size_t i = 0; i < materials.size(); ++i) {
        materials[i] = std::make_shared<Material>("Lit");
        materials[i]->SetColor(colours[i]);
    }
    const std::array<std::shared_ptr<Mesh>, 4> meshes = {
        std::make_shared<Mesh>(ProceduralMesh::Box({1.5f, 1.5f, 1.5f})),
        std::make_shared<Mesh>(ProceduralMesh::Cylinder(0.8f, 2.0f, 8)),
        std::make_shared<Mesh>(ProceduralMesh::Icosphere(0.9f, 1)),
        std::make_shared<Mesh>(ProceduralMesh::Cone(0.9f, 2.0f, 7))};

    // Makes the grid about three times as deep as it is wide: 5 shapes give ceil(sqrt(1.67)) = 2
    // columns and so 3 rows, the last holding one shape.
    const int columns =
        std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(shapes) / 3.0f))));
    for (int i = 0; i < shapes; ++i) {
        const int row = i / columns, column = i % columns;
        SceneObject& object = scene.CreateObject("Shape");
        // Columns spread evenly from -5 to 5; a lone column sits at 0, since columns - 1 would
        // divide by zero.
        const float x = columns == 1
                            ? 0.0f
                            : -5.0f + 10.0f * static_cast<float>(column) / static_cast<float>(columns - 1);
        object.transform.SetLocalPosition({x, 1.0f, 6.0f + 3.0f * static_cast<float>(row)});
        object.transform.SetLocalRotation(math::Euler(0.0f, 25.0f * static_cast<float>(i), 0.0f));
        const auto kind = static_cast<std::size_t>(i) % meshes.size();
        // Halving the index moves the colour on every second shape, so each mesh appears in two
        // colours before the pattern repeats after 8: boxes 0 and 4 get materials 0 and 2.
        const auto paint = static_cast<std::size_t>(i / 2) % materials.size();
        object.AddComponent<MeshRenderer>(meshes[kind], materials[paint]);
    }
    engine.EndBatch();
    return cameraObject;
}

} // namespace engine
