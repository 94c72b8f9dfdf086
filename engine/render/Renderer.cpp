#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PixelImage.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine {

namespace {

// The headless renderer's stand-in drawable takes the same view a window of its size would.
constexpr float NARROWEST_ASPECT = 9.0f / 22.0f;
constexpr float WIDEST_ASPECT = 3.0f / 4.0f;
// The world bend's scale in the shaders' common vertex step (WORLD_CURVE_SCALE there).
constexpr float WORLD_CURVE_SCALE = 0.002f;

// A white disc that is solid out to 40% of its radius and fades to nothing at the rim.
std::shared_ptr<Texture> SoftDisc() {
    constexpr int SIZE = 64;
    PixelImage image(SIZE, SIZE, {255, 255, 255, 0});
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const glm::vec2 p = (glm::vec2(x, y) + 0.5f) / (SIZE * 0.5f) - 1.0f;
            const float a = 1.0f - glm::smoothstep(0.4f, 1.0f, glm::length(p));
            image.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0f))});
        }
    auto texture = std::make_shared<Texture>(std::move(image), "Soft particle");
    texture->SetFilter(Texture::Filter::Linear);
    return texture;
}

std::shared_ptr<Material> EffectMaterial(std::string name, std::shared_ptr<Texture> texture) {
    auto m = std::make_shared<Material>(ShaderLibrary::PARTICLE, std::move(name));
    m->transparent = true;
    m->renderQueue = Material::QUEUE_TRANSPARENT;
    m->doubleSided = true;
    if (texture) m->SetMainTexture(std::move(texture));
    return m;
}

} // namespace

// Runs for both forms and before a device exists, so the default materials and the disc texture
// are made without the renderer's GL device.
Renderer::Renderer(Window* window, glm::ivec2 nullSize)
    : window(window), nullSize(nullSize), particleMaterial(EffectMaterial("Default particle", SoftDisc())),
      trailMaterial(EffectMaterial("Default trail", nullptr)) {}

// Defined here because the header only forward-declares GlDevice, and unique_ptr needs the
// complete type to delete it.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateForWindow(Window& window) {
    // The private constructor is out of reach of make_unique, hence the plain new. The drawable
    // size at creation becomes nullSize, which DrawableSize and View fall back on once Shutdown
    // has dropped the window.
    std::unique_ptr<Renderer> r(new Renderer(&window, window.DrawableSize()));
    // GL calls need a current context, so this comes before the device is made.
    window.MakeCurrent();
    r->device = std::make_unique<GlDevice>(window.IsGles() ? Shader::Dialect::Gles30 : Shader::Dialect::Gl33,
                                           r->library, r->globals);
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateNull(glm::ivec2 viewSize) {
    return std::unique_ptr<Renderer>(new Renderer(nullptr, viewSize));
}

void Renderer::ContextReplaced() {
    if (!device || !window) return;
    window->MakeCurrent();
    device->Abandon();
    device = std::make_unique<GlDevice>(window->IsGles() ? Shader::Dialect::Gles30 : Shader::Dialect::Gl33,
                                        library, globals);
    shadersPending = true;
    warmup.Reset();
    lastShader = nullptr;
    lastMaterial = nullptr;
    for (OverlayStage* stage : overlayStages)
        stage->ContextReplaced();
}

void Renderer::AddOverlayStage(OverlayStage& stage) {
    // Adding the same stage twice keeps one entry, so it draws once per frame. The list holds
    // plain pointers and owns nothing.
    if (std::find(overlayStages.begin(), overlayStages.end(), &stage) == overlayStages.end())
        overlayStages.push_back(&stage);
}

void Renderer::RemoveOverlayStage(OverlayStage& stage) {
    std::erase(overlayStages, &stage);
}

void Renderer::Shutdown(Engine&) {
    // The device goes while the window is still there. Afterwards the renderer acts as the
    // headless one: IsNull is true, and Present neither reads pixels nor swaps.
    device.reset();
    window = nullptr;
}

glm::ivec2 Renderer::DrawableSize() const {
    return window ? window->DrawableSize() : nullSize;
}

PixelRect Renderer::View() const {
    return window ? window->View() : Window::Fit(nullSize, NARROWEST_ASPECT, WIDEST_ASPECT);
}

std::vector<std::string> Renderer::BuildAllShaders() {
    return device ? device->BuildAll() : std::vector<std::string>{};
}

void Renderer::Finish() const {
    if (device) device->Finish();
}

bool Renderer::ReadPixels(PixelImage& out) const {
    return device && device->ReadPixels(DrawableSize(), out);
}

void Renderer::RequestScreenshot(std::string path) {
    // Refused at once, so no path stays pending that Present could not fulfil. With a device, a
    // second request before the next Present replaces the first.
    if (!device) {
        Log::Warning(
            fmt::format("Screenshot '{}' not written: the headless renderer draws no picture", path));
        return;
    }
    screenshotPath = std::move(path);
}

void Renderer::Present() {
    if (!screenshotPath.empty()) {
        PixelImage image;
        if (!ReadPixels(image))
            Log::Error(
                fmt::format("Screenshot {} not written: the frame could not be read back", screenshotPath));
        else if (!image.WritePng(screenshotPath))
            Log::Error(
                fmt::format("Screenshot {} not written: the file could not be written", screenshotPath));
        else
            Log::Info(fmt::format("Screenshot written: {}", screenshotPath));
        screenshotPath.clear();
    }
    if (window) window->Swap();
}

const ShaderSource* Renderer::ShaderFor(const Material& material) {
    if (const ShaderSource* s = library.Find(material.shader)) return s;
    if (reportedShaders.insert(material.shader).second)
        Log::Error(fmt::format("Material '{}' names the unknown shader '{}'; it is drawn with the fallback",
                               material.name, material.shader));
    return library.Find(ShaderLibrary::FALLBACK);
}

bool Renderer::MeshUsable(const Mesh& mesh) {
    if (mesh.IsValidNow()) return mesh.TriangleCount() > 0;
    std::string why;
    if (!mesh.IsValid(&why)) {
        auto [it, inserted] = reportedMeshes.try_emplace(&mesh, mesh.Version());
        if (inserted || it->second != mesh.Version()) {
            it->second = mesh.Version();
            Log::Error(fmt::format("Mesh '{}' is not drawn: {}", mesh.name, why));
        }
        return false;
    }
    return mesh.TriangleCount() > 0;
}

void Renderer::Render(Engine& engine) {
    const auto start = std::chrono::steady_clock::now();
    stats = {};
    instancingShaders.clear();

    // The lists keep their storage from frame to frame, so a steady frame allocates nothing.
    engine.FindTrackedInto(cameras);
    std::erase_if(cameras, [](Camera* c) { return !c->IsEnabled(); });
    // Insertion sort: stable like creation order among equal depths, and it needs no buffer.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);

    engine.FindTrackedInto(frameRenderers);
    std::erase_if(frameRenderers,
                  [](MeshRenderer* r) { return !r->IsEnabled() || !r->mesh || !r->DrawnMaterial(); });
    engine.FindTrackedInto(frameParticles);
    std::erase_if(frameParticles,
                  [](ParticleSystem* p) { return !p->IsEnabled() || p->ParticleCount() == 0; });
    engine.FindTrackedInto(frameTrails);
    std::erase_if(frameTrails, [](TrailRenderer* t) { return !t->IsEnabled() || t->PointCount() < 2; });
    engine.FindTrackedInto(frameLights);

    if (device) device->BeginFrame(DrawableSize());
    const PixelRect view = View();
    const glm::ivec2 drawable = DrawableSize();
    if (device && (view.width < drawable.x || view.height < drawable.y))
        device->FillBackdrop(drawable, {settings.backdropTop, settings.backdropHorizon,
                                        settings.backdropGround, settings.backdropHorizonAt});
    if (view.width > 0 && view.height > 0) {
        const bool worldHidden = std::any_of(overlayStages.begin(), overlayStages.end(),
                                             [](const OverlayStage* stage) { return stage->HidesWorld(); });
        for (Camera* camera : cameras)
            if (!camera->overOverlays && !worldHidden) DrawCamera(engine, *camera);
        // By index: a stage may remove itself while it draws.
        for (std::size_t i = 0; device && i < overlayStages.size(); ++i)
            overlayStages[i]->DrawOverlay(*device, view);
        for (Camera* camera : cameras)
            if (camera->overOverlays) DrawCamera(engine, *camera);
    }
    if (device) {
        device->EndFrame();
        shadersPending = device->BuildNextShader();
        if (!shadersPending) warmup.DrawNext(*device, library, view);
    } else {
        shadersPending = false;
    }
    stats.submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool Renderer::RenderToImage(Engine& engine, Camera& camera, const SceneObject& root, glm::ivec2 size,
                             PixelImage& out) {
    if (!device) return false;
    OffscreenTarget target(size);
    if (!target.Bind()) return false;
    // The frame's own lists and figures are put back afterwards: this picture is no part of the frame.
    const RenderStats frameStats = stats;
    std::vector<MeshRenderer*> renderers;
    std::vector<ParticleSystem*> particles;
    std::vector<TrailRenderer*> trails;
    root.GetComponentsInChildren(renderers);
    root.GetComponentsInChildren(particles);
    root.GetComponentsInChildren(trails);
    std::erase_if(renderers,
                  [](MeshRenderer* r) { return !r->IsEnabled() || !r->mesh || !r->DrawnMaterial(); });
    std::erase_if(particles, [](ParticleSystem* p) { return !p->IsEnabled() || p->ParticleCount() == 0; });
    std::erase_if(trails, [](TrailRenderer* t) { return !t->IsEnabled() || t->PointCount() < 2; });
    std::swap(frameRenderers, renderers);
    std::swap(frameParticles, particles);
    std::swap(frameTrails, trails);

    const PixelRect rect{0, 0, size.x, size.y};
    targetView = &rect;
    device->BeginFrame(size);
    DrawCamera(engine, camera);
    device->EndFrame();
    targetView = nullptr;
    const bool read = target.Read(out);
    OffscreenTarget::Unbind();

    std::swap(frameRenderers, renderers);
    std::swap(frameParticles, particles);
    std::swap(frameTrails, trails);
    stats = frameStats;
    return read;
}

void Renderer::DrawCamera(Engine& engine, Camera& camera) {
    ++stats.cameras;
    const PixelRect view = targetView ? *targetView : View();
    const glm::vec4 vr = glm::clamp(camera.viewportRect, 0.0f, 1.0f);
    PixelRect rect;
    rect.x = view.x + static_cast<int>(std::lround(vr.x * static_cast<float>(view.width)));
    rect.y = view.y + static_cast<int>(std::lround(vr.y * static_cast<float>(view.height)));
    rect.width = std::max(1, static_cast<int>(std::lround(vr.z * static_cast<float>(view.width))));
    rect.height = std::max(1, static_cast<int>(std::lround(vr.w * static_cast<float>(view.height))));
    camera.SetAspect(static_cast<float>(rect.width) / static_cast<float>(rect.height));

    const glm::mat4 viewMatrix = camera.ViewMatrix();
    const glm::mat4 cameraProjection = camera.ProjectionMatrix();
    const Transform& eye = camera.GetTransform();
    cameraPosition = eye.Position();
    cameraRight = eye.Right();
    cameraUp = eye.Up();
    if (device) {
        CameraPass pass;
        pass.rect = rect;
        pass.view = viewMatrix;
        pass.projection = cameraProjection;
        pass.position = cameraPosition;
        pass.clearMode = camera.clearMode;
        pass.background = camera.backgroundColor;
        pass.skyTop = camera.skyTopColor;
        pass.skyBottom = camera.skyBottomColor;
        pass.fogColor = camera.HorizonColor();
        pass.fog = {settings.fogStart, settings.fogEnd};
        pass.ambient = glm::vec3(settings.ambientColor);
        pass.time = engine.GetClock().RealTime();
        for (DirectionalLight* light : frameLights) {
            if (!light->IsEnabled()) continue;
            pass.lightDirection = light->Direction();
            pass.lightColor = glm::vec3(light->color) * light->intensity;
            break;
        }
        device->BeginCamera(pass);
    }

    // Planes of the view volume in camera space (a point p is inside where dot(plane.xyz, p) + plane.w >= 0),
    // taken from the rows of the projection.
    const glm::mat4 projection = glm::transpose(cameraProjection);
    const glm::vec4 planes[] = {projection[3] + projection[0], projection[3] - projection[0],
                                projection[3] + projection[1], projection[3] - projection[1],
                                projection[3] + projection[2], projection[3] - projection[2]};
    float planeLengths[6];
    for (int i = 0; i < 6; ++i)
        planeLengths[i] = glm::length(glm::vec3(planes[i]));
    // The world bend of the shaders' vertex step lowers a point at view depth d by
    // strength * 0.002 * max(0, d - start)^2 along the view's up axis.
    const float curveStart = globals.GetFloat("_G_WorldCurveStart");
    const float curveStrength = globals.GetFloat("_G_WorldCurveStrength");
    auto drop = [&](float depth) {
        const float past = std::max(0.0f, depth - curveStart);
        return curveStrength * WORLD_CURVE_SCALE * past * past;
    };

    // A sphere (centre in camera space, radius) is out of view when, bent as the shaders bend it, it lies
    // wholly outside one of the planes. Its points are lowered by somewhere between the drops at its
    // nearest and farthest depth; each plane is tested with the one of the two that favours being inside,
    // so nothing that could bend into view is left out, and what bends below the view is.
    auto outsideView = [&](const glm::vec3& viewCentre, float radius) {
        const float nearDrop = drop(viewCentre.z - radius), farDrop = drop(viewCentre.z + radius);
        const float lowDrop = std::min(nearDrop, farDrop), highDrop = std::max(nearDrop, farDrop);
        for (int i = 0; i < 6; ++i) {
            const glm::vec4& plane = planes[i];
            const float length = planeLengths[i];
            if (length <= 0.0f) continue;
            const float shift = -plane.y * (plane.y > 0.0f ? lowDrop : highDrop);
            if ((glm::dot(glm::vec3(plane), viewCentre) + plane.w + shift) / length < -radius) return true;
        }
        return false;
    };
    auto seen = [&](const SceneObject& object) {
        return (camera.cullingMask & Layers::Mask(object.layer)) != 0;
    };
    // Summed as glm's matrix-vector product sums it (the w of 1 leaves the last column as it is), so depths
    // and culling come out bit for bit the same.
    auto toView = [&](const glm::vec3& p) {
        return glm::vec3((viewMatrix[0] * p.x + viewMatrix[1] * p.y) + (viewMatrix[2] * p.z + viewMatrix[3]));
    };
    shaderMemo.fill({nullptr, nullptr});
    auto shaderFor = [&](const Material& material) {
        auto& memo = shaderMemo[(reinterpret_cast<std::uintptr_t>(&material) >> 4) % SHADER_MEMO_SIZE];
        if (memo.first != &material) memo = {&material, ShaderFor(material)};
        return memo.second;
    };

    // How many pixels of the view one world unit at view depth 1 (perspective) or at any depth (orthographic)
    // covers, for choosing far meshes.
    const bool perspective = cameraProjection[2][3] != 0.0f;
    const float pixelsPerUnit = std::abs(cameraProjection[1][1]) * 0.5f * static_cast<float>(rect.height);
    const float farPixels = settings.farMeshPixels;
    auto onScreenRadius = [&](float radius, float depth) {
        return perspective ? radius * pixelsPerUnit / std::max(depth, 1e-3f) : radius * pixelsPerUnit;
    };

    opaque.clear();
    transparent.clear();
    int order = 0;
    for (MeshRenderer* r : frameRenderers) {
        if (!seen(r->Object())) continue;
        const Mesh& mesh = *r->mesh;
        if (!MeshUsable(mesh)) continue;
        Material* material = r->DrawnMaterial().get();
        const MeshRenderer::WorldBounds& bounds = r->Bounds();
        const glm::vec3 centre = toView(bounds.centre);
        if (outsideView(centre, bounds.radius)) {
            ++stats.culled;
            continue;
        }
        const std::shared_ptr<Mesh>* drawn =
            r->farMesh && onScreenRadius(bounds.radius, centre.z) < farPixels && MeshUsable(*r->farMesh)
                ? &r->farMesh
                : &r->mesh;
        // The matrix stays where the renderer keeps it: nothing reads its bounds again before this camera's
        // draws are submitted.
        (material->transparent ? transparent : opaque)
            .push_back({r, drawn, nullptr, nullptr, material, shaderFor(*material), &bounds.model, centre.z,
                        ++order});
    }
    // Particles and trails are built in world space, so their model matrix stays the identity.
    auto addEffect = [&](DrawItem item, const std::shared_ptr<Material>& own,
                         const std::shared_ptr<Material>& fallback, glm::vec3 worldCentre, float radius) {
        const glm::vec3 centre = toView(worldCentre);
        if (outsideView(centre, radius)) {
            ++stats.culled;
            return;
        }
        item.material = own ? own.get() : fallback.get();
        item.shader = shaderFor(*item.material);
        item.depth = centre.z;
        item.order = ++order;
        item.model = &IDENTITY;
        (item.material->transparent ? transparent : opaque).push_back(item);
    };
    for (ParticleSystem* p : frameParticles) {
        if (!seen(p->Object()) || p->BoundsRadius() < 0.0f) continue;
        DrawItem item;
        item.particles = p;
        addEffect(item, p->material, particleMaterial, p->BoundsCenter(), p->BoundsRadius());
    }
    for (TrailRenderer* t : frameTrails) {
        if (!seen(t->Object()) || t->BoundsRadius() < 0.0f) continue;
        DrawItem item;
        item.trail = t;
        addEffect(item, t->material, trailMaterial, t->BoundsCenter(), t->BoundsRadius());
    }
    // Opaque: group by shader, then material, then mesh, so each switch happens once per group and the
    // copies of one mesh in one material go in one instanced draw; inside a group nearest first, so the depth
    // test spares the rasteriser what lies behind.
    CameraOrders& orders = OrdersFor(camera);
    SortItems(opaque, orders.opaque, camera, [](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.order < b.order;
    });
    // Transparent: farthest first so nearer surfaces blend over farther ones; at equal depth in the order
    // collected.
    SortItems(transparent, orders.transparent, camera, [](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    // A new camera means new view uniforms, so the first material is always bound again.
    materialBound = false;
    Submit(opaque, orders.opaque.keys, true);
    if (device) {
        device->DrawSky();
        materialBound = false;
    }
    // Blending needs the far-to-near order item by item, so transparent surfaces are never merged.
    Submit(transparent, orders.transparent.keys, false);
}

Renderer::CameraOrders& Renderer::OrdersFor(const Camera& camera) {
    ++orderUses;
    CameraOrders* pick = &cameraOrders[0];
    for (CameraOrders& orders : cameraOrders) {
        if (orders.camera == &camera) {
            pick = &orders;
            break;
        }
        if (orders.lastUse < pick->lastUse) pick = &orders;
    }
    pick->camera = &camera;
    pick->lastUse = orderUses;
    return *pick;
}

template <typename Before>
void Renderer::SortItems(const std::vector<DrawItem>& items, DrawOrder& order, const Camera& camera,
                         Before before) {
    // Every key differs in `order`, so any correct sort gives the one same sequence; where the sort starts
    // from changes only how long it takes.
    const std::size_t n = items.size();
    // Each renderer goes back to its place of last time; the rest (effects, newcomers, places taken twice)
    // follow in collection order.
    order.placed.assign(std::max(n, order.lastCount), UINT32_MAX);
    order.unplaced.clear();
    // Sized, not cleared and refilled: the keys are all written below.
    order.keys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const DrawItem& item = items[i];
        SortKey& key = order.keys[i];
        key.shader = reinterpret_cast<std::uintptr_t>(item.shader);
        key.material = reinterpret_cast<std::uintptr_t>(item.material);
        key.mesh = item.mesh ? reinterpret_cast<std::uintptr_t>(item.mesh->get()) : 0;
        key.queue = item.material->renderQueue;
        key.depth = item.depth;
        key.order = item.order;
        key.item = static_cast<std::uint32_t>(i);
        const MeshRenderer* r = item.renderer;
        if (r && r->drawSlotCamera == &camera && r->drawSlot < order.placed.size() &&
            order.placed[r->drawSlot] == UINT32_MAX)
            order.placed[r->drawSlot] = static_cast<std::uint32_t>(i);
        else
            order.unplaced.push_back(static_cast<std::uint32_t>(i));
    }
    order.seeded.resize(n);
    std::size_t filled = 0;
    for (const std::uint32_t i : order.placed)
        if (i != UINT32_MAX) order.seeded[filled++] = order.keys[i];
    for (const std::uint32_t i : order.unplaced)
        order.seeded[filled++] = order.keys[i];
    // Insertion sort, while the seed is nearly in order; past a few moves per key (a new level, another
    // camera) a full sort is cheaper.
    std::size_t budget = 8 * n + 64;
    bool sorted = true;
    for (std::size_t i = 1; i < n && sorted; ++i) {
        const SortKey key = order.seeded[i];
        std::size_t j = i;
        while (j > 0 && before(key, order.seeded[j - 1])) {
            order.seeded[j] = order.seeded[j - 1];
            --j;
            if (budget-- == 0) {
                sorted = false;
                break;
            }
        }
        order.seeded[j] = key;
    }
    if (!sorted) std::sort(order.seeded.begin(), order.seeded.end(), before);
    order.keys.swap(order.seeded);
    for (std::size_t k = 0; k < n; ++k)
        if (MeshRenderer* r = items[order.keys[k].item].renderer) {
            r->drawSlot = static_cast<std::uint32_t>(k);
            r->drawSlotCamera = &camera;
        }
    order.lastCount = n;
}

bool Renderer::Instances(const ShaderSource* shader) {
    if (device) return device->BoundShaderInstances();
    for (const auto& [source, instances] : instancingShaders)
        if (source == shader) return instances;
    const bool instances = shader && shader->vertex.find("aModel") != std::string::npos;
    instancingShaders.emplace_back(shader, instances);
    return instances;
}

void Renderer::Submit(const std::vector<DrawItem>& items, const std::vector<SortKey>& keys,
                      bool mergeCopies) {
    bool bound = true;
    auto at = [&](std::size_t k) -> const DrawItem& { return items[keys[k].item]; };
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const DrawItem& item = at(i);
        if (!materialBound || item.material != lastMaterial) {
            if (!materialBound || item.shader != lastShader) ++stats.stateChanges;
            ++stats.stateChanges;
            lastShader = item.shader;
            lastMaterial = item.material;
            materialBound = true;
            bound = device ? device->BindMaterial(*item.material) : true;
        }
        if (!bound) continue;
        if (!item.renderer) {
            ++stats.drawCalls;
            SubmitStream(item);
            continue;
        }
        // The run of copies of this mesh in this material, which the sort put side by side.
        std::size_t end = i + 1;
        if (mergeCopies && Instances(item.shader))
            while (end < keys.size() && at(end).renderer && at(end).material == item.material &&
                   *at(end).mesh == *item.mesh)
                ++end;
        const std::size_t copies = end - i;
        const std::shared_ptr<Mesh>& mesh = *item.mesh;
        stats.triangles += static_cast<long long>(mesh->TriangleCount()) * static_cast<long long>(copies);
        if (copies == 1) {
            ++stats.drawCalls;
            if (device) device->Draw(mesh, *item.model);
        } else if (device) {
            instances.clear();
            for (std::size_t k = i; k < end; ++k)
                instances.push_back({*at(k).model, glm::inverseTranspose(glm::mat3(*at(k).model))});
            stats.drawCalls += device->DrawInstanced(mesh, instances);
        } else {
            ++stats.drawCalls;
        }
        i = end - 1;
    }
}

void Renderer::SubmitStream(const DrawItem& item) {
    if (item.particles) {
        const int n = item.particles->ParticleCount();
        stats.particles += n;
        stats.triangles += 2LL * n;
        if (!device) return;
        item.particles->BuildQuads(cameraRight, cameraUp, streamVertices);
        const std::size_t indexCount = static_cast<std::size_t>(n) * 6;
        // The index pattern does not depend on the particles, so it is shared by all systems.
        // Growing from 10 quads to 12 writes only quads 10 and 11.
        if (quadIndices.size() < indexCount) {
            // Two triangles per quad of four corners; the pattern is made once and only grows.
            const std::size_t from = quadIndices.size() / 6;
            quadIndices.resize(indexCount);
            for (std::size_t q = from; q < static_cast<std::size_t>(n); ++q) {
                // Quad q owns vertices 4q to 4q + 3, so quad 1 gets the indices 4, 5, 6 and 6, 5,
                // 7.
                const auto v = static_cast<std::uint32_t>(q * 4);
                std::uint32_t* i = &quadIndices[q * 6];
                i[0] = v;
                i[1] = v + 1;
                i[2] = v + 2;
                i[3] = v + 2;
                i[4] = v + 1;
                i[5] = v + 3;
            }
        }
        // The index buffer may be longer from a bigger system drawn earlier, so the count is
        // passed explicitly.
        device->DrawStream({streamVertices.data(), static_cast<std::size_t>(n) * 4},
                           {quadIndices.data(), indexCount});
        return;
    }
    if (item.trail) {
        const int points = item.trail->PointCount();
        if (!device) {
            // Two triangles per segment: 5 points give 4 segments and 8 triangles. With a device,
            // the count BuildRibbon returns is used instead.
            stats.triangles += 2LL * (points - 1);
            return;
        }
        const int triangles = item.trail->BuildRibbon(cameraPosition, streamVertices, streamIndices);
        stats.triangles += triangles;
        // The ribbon has two vertices per point, one for each edge.
        device->DrawStream({streamVertices.data(), static_cast<std::size_t>(points) * 2},
                           {streamIndices.data(), static_cast<std::size_t>(triangles) * 3});
    }
}

} // namespace engine
