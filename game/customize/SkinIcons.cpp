/*
 * Renders a boat skin's model offscreen into a small texture. Draw builds a temporary stage
 * holding the model, a camera and a light. It measures the model's world-space vertices to place
 * the camera, renders at double size and passes the pixels through HalfSize. DrawMissing runs Draw
 * over a list and stores each result in the skin's icon, which also marks that skin as done. The
 * stage must exist before the bounds are measured, because they include its position.
 */
#include "game/customize/SkinIcons.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/boat/BoatVisualData.h"

#include <cmath>

namespace game {

namespace {

// Far below the river, so nothing of the level stands in the picture's view.
constexpr glm::vec3 STAGE_POSITION{0.0f, -500.0f, 0.0f};
// Room around the model, as a factor on the distance that just fits its bounding sphere.
constexpr float MARGIN = 1.02f;

// A world-space box that starts inside out, so the first point added sets both corners. While no
// point has been added, low.x stays above high.x, which is what Empty tests.
struct Bounds {
    glm::vec3 low{1e30f};
    glm::vec3 high{-1e30f};
    bool Empty() const { return low.x > high.x; }
};

Bounds DrawnBounds(const engine::SceneObject& root) {
    Bounds bounds;
    std::vector<engine::MeshRenderer*> renderers;
    root.GetComponentsInChildren(renderers);
    for (engine::MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        const glm::mat4 toWorld = r->Object().transform.LocalToWorld();
        // Goes through the vertices themselves, so the box stays tight around a rotated mesh.
        // Turning the corners of a local box would give a larger one and a smaller boat in the
        // picture.
        for (const glm::vec3& p : r->mesh->Positions()) {
            const glm::vec3 q(toWorld * glm::vec4(p, 1.0f));
            bounds.low = glm::min(bounds.low, q);
            bounds.high = glm::max(bounds.high, q);
        }
    }
    return bounds;
}

} // namespace

engine::PixelImage SkinIcons::HalfSize(const engine::PixelImage& image) {
    // At least one pixel remains, so an image one pixel wide still gives a result. An odd size
    // rounds down: 5 becomes 2, and the last source column is not read.
    const int width = std::max(1, image.Width() / 2);
    const int height = std::max(1, image.Height() / 2);
    engine::PixelImage half(width, height, {0, 0, 0, 0});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            glm::vec3 color(0.0f);
            float alpha = 0.0f;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // The clamp matters for a source one pixel wide or high, where the second
                    // sample would fall outside; the same pixel is then read twice.
                    const glm::u8vec4 p = image.At(std::min(x * 2 + dx, image.Width() - 1),
                                                   std::min(y * 2 + dy, image.Height() - 1));
                    const float a = static_cast<float>(p.a) / 255.0f;
                    // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                    // edges. One opaque red pixel among three clear ones sums to 255 red with
                    // alpha 1, so the result stays pure red at alpha 64, not a darkened red.
                    color += glm::vec3(p.r, p.g, p.b) * a;
                    alpha += a;
                }
            // A fully transparent block has no weight to divide by and becomes clear black.
            const glm::vec3 straight = alpha > 0.0f ? color / alpha : glm::vec3(0.0f);
            half.Set(x, y,
                     glm::u8vec4(glm::clamp(glm::round(straight), 0.0f, 255.0f),
                                 static_cast<std::uint8_t>(std::lround(alpha / 4.0f * 255.0f))));
        }
    return half;
}

std::shared_ptr<engine::Texture> SkinIcons::Draw(engine::Scene& scene, const BoatVisualData& skin, int size) {
    engine::Engine& engine = scene.GetEngine();
    engine::Renderer* renderer = engine.GetSystem<engine::Renderer>();
    // Leaves before anything is created, so these cases need no cleanup.
    if (!renderer || renderer->IsNull() || !skin.prefabBoat.IsValid() || size < 1) return nullptr;

    engine::SceneObject& stage = scene.CreateObject("SkinIconStage");
    stage.transform.SetLocalPosition(STAGE_POSITION);
    engine::SceneObject& model = skin.prefabBoat.Instantiate(stage);
    if (skin.texture)
        if (auto* r = model.GetComponent<engine::MeshRenderer>())
            r->OwnMaterial().SetMainTexture(skin.texture);

    std::shared_ptr<engine::Texture> icon;
    // Measured after the model is on the stage, so the centre found here can be used directly as a
    // world position for the camera.
    const Bounds bounds = DrawnBounds(model);
    if (!bounds.Empty()) {
        const glm::vec3 centre = (bounds.low + bounds.high) * 0.5f;
        // Half the box's diagonal is the radius of a sphere around the box, so the model fits from
        // any view direction. The lower limit keeps the distance above zero for a model that is a
        // single point.
        const float radius = std::max(glm::length(bounds.high - bounds.low) * 0.5f, 0.01f);
        // Sine, not tangent, because the edges of the view must touch the sphere rather than cut
        // through it. For radius 1 the half angle is 14 degrees, so 1 / 0.242 is about 4.13, and
        // the margin makes it about 4.22.
        const float distance = radius / std::sin(glm::radians(FIELD_OF_VIEW * 0.5f)) * MARGIN;

        engine::SceneObject& eye = stage.CreateChild("Eye");
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.fieldOfView = FIELD_OF_VIEW;
        camera.clearMode = engine::Camera::ClearMode::Color;
        camera.backgroundColor = skin.iconBackground;
        // The clip planes lie two radii either side of the centre, twice what the sphere needs.
        // For radius 1 they are at about 2.22 and 6.22, while the sphere spans 3.22 to 5.22.
        camera.nearClip = std::max(0.01f, distance - radius * 2.0f);
        camera.farClip = distance + radius * 2.0f;
        // Only the direction of iconView counts, since its length is divided out; it must
        // therefore not be the zero vector.
        eye.transform.SetPosition(centre + glm::normalize(skin.iconView) * distance);
        eye.transform.LookAt(centre);
        // The game's kind of light, from behind the eye's left shoulder, in case the scene has no sun.
        engine::SceneObject& sun = stage.CreateChild("Sun");
        sun.transform.SetEulerAngles({50.0f, -30.0f, 0.0f});
        sun.AddComponent<engine::DirectionalLight>();

        engine::PixelImage picture;
        // A failed render leaves icon null and still reaches the stage cleanup below.
        if (renderer->RenderToImage(engine, camera, stage, {size * 2, size * 2}, picture)) {
            icon = std::make_shared<engine::Texture>(HalfSize(picture), skin.name + " icon");
            icon->SetFilter(engine::Texture::Filter::Linear);
        }
    }
    // Out of every camera's sight at once; removed at the end of the frame.
    stage.SetActive(false);
    stage.Destroy();
    return icon;
}

int SkinIcons::DrawMissing(engine::Scene& scene, const std::vector<std::shared_ptr<BoatVisualData>>& skins,
                           int size) {
    int drawn = 0;
    for (const std::shared_ptr<BoatVisualData>& skin : skins) {
        // A skin listed twice is drawn once, because its icon is already set at the second visit.
        if (!skin || skin->icon) continue;
        // A failed draw leaves the icon null, so a later call tries that skin again.
        skin->icon = Draw(scene, *skin, size);
        if (skin->icon) ++drawn;
    }
    return drawn;
}

} // namespace game
