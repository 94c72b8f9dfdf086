/*
 * Renders every named model in one hidden window and copies each frame into a labelled sheet. A
 * single camera, sun and floor serve the whole run; each pass of the loop adds one model, poses
 * it, fits the camera and floor to its drawn bounds, runs a frame, reads the pixels back and then
 * removes the model. The helpers ahead of Render pick the floor colour and measure the bounds. A
 * name that yields no model still takes its cell, so cells follow the order of the names.
 */
#include "tools/modelgallery/ModelGallery.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/SpaceMath.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "tools/modelgallery/LabelFont.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>

namespace tools {

namespace {

constexpr int LABEL_SCALE = 2;
// Sized for the large text with four font pixels to spare: (7 + 4) * 2 = 22, so a 256 pixel cell
// makes a row 278 high.
constexpr int LABEL_HEIGHT = (LabelFont::HEIGHT + 4) * LABEL_SCALE;
const glm::u8vec4 LABEL_BAND{250, 248, 242, 255};
const glm::u8vec4 LABEL_INK{60, 63, 74, 255};
constexpr float FIELD_OF_VIEW = 32.0f;

bool StartsWith(const std::string& text, std::string_view prefix) {
    // Searching backwards from position 0 can match only at the very start, so the rest of the
    // text is not scanned.
    return text.rfind(prefix, 0) == 0;
}

// Scenery stands on sand (grass would hide the grassy hills), the coin is shown alone, the rest floats.
glm::vec4 FloorColor(engine::ModelLibrary& library, const std::string& name, bool& show) {
    show = !StartsWith(name, "coin");
    const char* slot = StartsWith(name, "scenery") ? "Sand" : "Water";
    const engine::ModelPalette::Slot* look = library.Palette().FindSlot(slot);
    // A shade darker than the real thing, so light models stand out from it.
    const glm::vec4 color = look ? look->color : glm::vec4(0.3f, 0.6f, 0.85f, 1.0f);
    // Only the colour is darkened; alpha is forced to 1 whatever the palette slot holds.
    return glm::vec4(glm::vec3(color) * 0.82f, 1.0f);
}

// Bounds of what the instance draws as posed (an open lid reaches beyond the model's rest bounds).
std::pair<glm::vec3, glm::vec3> DrawnBounds(engine::SceneObject& root) {
    // The box starts inside out, so the first vertex sets both corners. If no vertex is met it
    // stays inverted, which is what the test after the loop detects.
    glm::vec3 low(1e30f), high(-1e30f);
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    for (engine::MeshRenderer* r : renderers) {
        const glm::mat4 toWorld = r->Object().transform.LocalToWorld();
        for (const glm::vec3& p : r->mesh->Positions()) {
            const glm::vec3 q(toWorld * glm::vec4(p, 1.0f));
            low = glm::min(low, q);
            high = glm::max(high, q);
        }
    }
    // Two equal corners tell Render that there was nothing to measure.
    if (low.x > high.x) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    return {low, high};
}

} // namespace

std::optional<engine::PixelImage> ModelGallery::Render(engine::ModelLibrary& library,
                                                       const std::vector<std::string>& names,
                                                       const GallerySettings& settings) {
    engine::WindowSettings ws;
    ws.title = "model gallery";
    ws.width = settings.cell;
    ws.height = settings.cell;
    ws.gles = settings.gles;
    ws.hidden = true;
    ws.vsync = false;
    ws.highDpi = false;
    ws.minAspect = ws.maxAspect = 0.0f;
    std::unique_ptr<engine::Window> window = engine::Window::Create(ws);
    if (!window) return std::nullopt;

    auto world = std::make_unique<engine::Engine>(true);
    engine::Renderer& renderer = world->AddSystem(engine::Renderer::CreateForWindow(*window));
    // The loop has to read the pixels between drawing and presenting, since a swapped back buffer
    // no longer has defined contents.
    renderer.SetAutoPresent(false);
    renderer.settings.fogStart = renderer.settings.fogEnd = 0.0f;
    engine::Scene& scene = world->ActiveScene();

    engine::SceneObject& cameraObject = scene.CreateObject("Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = FIELD_OF_VIEW;
    engine::SceneObject& sun = scene.CreateObject("Sun");
    // From behind the camera's right shoulder, high: every model shows a lit front and a shaded side.
    sun.transform.SetLocalRotation(engine::math::Euler(52.0f, 235.0f, 0.0f));
    // The renderer's and the light's own defaults, which the game starts from too.
    sun.AddComponent<engine::DirectionalLight>();

    auto floorMaterial = std::make_shared<engine::Material>("Lit", "GalleryFloor");
    engine::SceneObject& floor = scene.CreateObject("Floor");
    engine::MeshRenderer& floorRenderer = floor.AddComponent<engine::MeshRenderer>(
        std::make_shared<engine::Mesh>(engine::ProceduralMesh::Plane(1.0f, 1.0f, 1, 1)), floorMaterial);

    const int count = static_cast<int>(names.size());
    // Ten names give ceil(3.16) = 4 columns and (10 + 3) / 4 = 3 rows. An empty list gives 1 by 1,
    // which keeps the division valid.
    const int columns = settings.columns > 0
                            ? settings.columns
                            : std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    const int rows = std::max(1, (count + columns - 1) / columns);
    const int cellHeight = settings.cell + LABEL_HEIGHT;
    // Filling with the band colour up front means label strips and unused cells need no painting
    // later.
    engine::PixelImage sheet(columns * settings.cell, rows * cellHeight, LABEL_BAND);

    for (int i = 0; i < count; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        engine::SceneObject* model = library.Instantiate(name, scene);
        const auto built = library.Get(name);
        // Poses come before the bounds are measured, as the bounds depend on them. Nodes this
        // model lacks are passed over, so one pose list can serve many models.
        if (model)
            for (const auto& [node, angles] : settings.poses)
                if (engine::SceneObject* posed = engine::ModelLibrary::FindNode(*model, node))
                    posed->transform.SetLocalRotation(engine::math::Euler(angles));
        auto [low, high] = model ? DrawnBounds(*model) : std::pair{glm::vec3(-0.5f), glm::vec3(0.5f)};
        if (low == high) {
            low = glm::vec3(-0.5f);
            high = glm::vec3(0.5f);
        }
        const glm::vec3 centre = (low + high) * 0.5f;
        const float radius = std::max(glm::length(high - low) * 0.5f, 0.05f);
        // The sine, not the tangent, makes the bounding sphere touch the view cone. A unit cube
        // has radius 0.866, so the distance is 0.866 / sin(16°) * 1.02 = 3.20, with 2% as margin.
        const float distance = radius / std::sin(FIELD_OF_VIEW * 0.5f * engine::math::DEG_TO_RAD) * 1.02f;
        cameraObject.transform.SetLocalPosition(centre + glm::normalize(settings.view) * distance);
        cameraObject.transform.LookAt(centre);
        // Both planes scale with the distance, so small and large models get the same far-to-near
        // ratio of 400.
        camera.nearClip = distance * 0.05f;
        camera.farClip = distance * 20.0f;

        bool showFloor = true;
        // This call also sets showFloor, so it must come before the floor is switched on or off.
        floorMaterial->SetColor(FloorColor(library, name, showFloor));
        floor.SetActive(showFloor);
        floor.transform.SetLocalScale(glm::vec3(radius * 12.0f, 1.0f, radius * 12.0f));

        world->Frame();
        const engine::RenderStats& stats = renderer.Stats();
        // The floor's own draw call and triangles are taken off, leaving the model's cost.
        engine::Log::Info(
            fmt::format("{}: {} draw calls, {} triangles", name, stats.drawCalls - (showFloor ? 1 : 0),
                        stats.triangles - (showFloor ? floorRenderer.mesh->TriangleCount() : 0)));
        engine::PixelImage picture;
        renderer.ReadPixels(picture);
        renderer.Present();
        const int x0 = (i % columns) * settings.cell, y0 = (i / columns) * cellHeight;
        // The double limit keeps a frame of another size from spilling into neighbouring cells.
        for (int y = 0; y < picture.Height() && y < settings.cell; ++y)
            for (int x = 0; x < picture.Width() && x < settings.cell; ++x)
                sheet.Set(x0 + x, y0 + y, picture.At(x, y));
        // Long names drop to the small size rather than run into the next picture.
        const int scale = LabelFont::Measure(name, LABEL_SCALE) <= settings.cell - 4 ? LABEL_SCALE : 1;
        // With 256 pixel cells, 21 characters need 21 * 6 * 2 = 252 and just fit; 22 need 264 and
        // drop to 132 at the small scale.
        const int textWidth = LabelFont::Measure(name, scale);
        const int textTop = y0 + settings.cell + (LABEL_HEIGHT - LabelFont::HEIGHT * scale) / 2;
        LabelFont::Draw(sheet, x0 + std::max(2, (settings.cell - textWidth) / 2), textTop, name,
                        built ? LABEL_INK : glm::u8vec4{200, 40, 40, 255}, scale);
        // A hairline between cells.
        for (int y = y0; y < y0 + cellHeight; ++y)
            sheet.Set(x0 + settings.cell - 1, y, {210, 206, 198, 255});
        if (model) {
            // Hiding the model keeps it out of the next cell's frame, whatever moment Destroy
            // takes effect.
            model->SetActive(false);
            model->Destroy();
        }
    }
    // The renderer was created for this window, so the world that owns it goes first.
    world.reset();
    window.reset();
    return sheet;
}

} // namespace tools
