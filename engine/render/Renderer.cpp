#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PixelImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fmt/format.h>

namespace engine {

namespace {
constexpr float kReferenceAspect = 9.0f / 16.0f;
}

Renderer::Renderer(Window* window, glm::ivec2 nullSize) : window(window), nullSize(nullSize) {}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::CreateForWindow(Window& window) {
    std::unique_ptr<Renderer> r(new Renderer(&window, window.DrawableSize()));
    window.MakeCurrent();
    r->device = std::make_unique<GlDevice>(window.IsGles() ? Shader::Dialect::Gles30 : Shader::Dialect::Gl33,
                                           r->library, r->globals);
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateNull(glm::ivec2 viewSize) {
    return std::unique_ptr<Renderer>(new Renderer(nullptr, viewSize));
}

void Renderer::Shutdown(Engine&) {
    device.reset();
    window = nullptr;
}

glm::ivec2 Renderer::DrawableSize() const {
    return window ? window->DrawableSize() : nullSize;
}

PixelRect Renderer::View() const {
    return window ? window->View() : Window::Letterbox(nullSize, kReferenceAspect);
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
        if (ReadPixels(image) && image.WritePng(screenshotPath))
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
    return library.Find(ShaderLibrary::kFallback);
}

bool Renderer::MeshUsable(const Mesh& mesh) {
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

    std::vector<Camera*> cameras = engine.FindAll<Camera>();
    std::erase_if(cameras, [](Camera* c) { return !c->IsEnabled(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    std::vector<MeshRenderer*> renderers = engine.FindAll<MeshRenderer>();
    std::erase_if(renderers,
                  [](MeshRenderer* r) { return !r->IsEnabled() || !r->mesh || !r->DrawnMaterial(); });

    if (device) device->BeginFrame(DrawableSize());
    const PixelRect view = View();
    if (view.width > 0 && view.height > 0)
        for (Camera* camera : cameras)
            DrawCamera(engine, *camera, renderers);
    if (device) device->EndFrame();
    stats.submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::DrawCamera(Engine& engine, Camera& camera, const std::vector<MeshRenderer*>& renderers) {
    ++stats.cameras;
    const PixelRect view = View();
    const glm::vec4 vr = glm::clamp(camera.viewportRect, 0.0f, 1.0f);
    PixelRect rect;
    rect.x = view.x + static_cast<int>(std::lround(vr.x * static_cast<float>(view.width)));
    rect.y = view.y + static_cast<int>(std::lround(vr.y * static_cast<float>(view.height)));
    rect.width = std::max(1, static_cast<int>(std::lround(vr.z * static_cast<float>(view.width))));
    rect.height = std::max(1, static_cast<int>(std::lround(vr.w * static_cast<float>(view.height))));
    camera.SetAspect(static_cast<float>(rect.width) / static_cast<float>(rect.height));

    const glm::mat4 viewMatrix = camera.ViewMatrix();
    if (device) {
        CameraPass pass;
        pass.rect = rect;
        pass.view = viewMatrix;
        pass.projection = camera.ProjectionMatrix();
        pass.position = camera.GetTransform().Position();
        pass.clearMode = camera.clearMode;
        pass.background = camera.backgroundColor;
        pass.skyTop = camera.skyTopColor;
        pass.skyBottom = camera.skyBottomColor;
        pass.fogColor = camera.HorizonColor();
        pass.fog = {settings.fogStart, settings.fogEnd};
        pass.ambient = glm::vec3(settings.ambientColor);
        pass.time = engine.GetClock().RealTime();
        for (DirectionalLight* light : engine.FindAll<DirectionalLight>()) {
            if (!light->IsEnabled()) continue;
            pass.lightDirection = light->Direction();
            pass.lightColor = glm::vec3(light->color) * light->intensity;
            break;
        }
        device->BeginCamera(pass);
    }

    // Planes of the view volume in camera space (a point p is inside where dot(plane.xyz, p) + plane.w >= 0),
    // taken from the rows of the projection. The top plane is left out: the world bend lowers far geometry,
    // so something above the view may bend into it. Every other plane holds for bent positions too, since
    // the bend only lowers points, and the side, near and far planes do not depend on height at all.
    const glm::mat4 projection = glm::transpose(camera.ProjectionMatrix());
    const glm::vec4 planes[] = {projection[3] + projection[0], projection[3] - projection[0],
                                projection[3] + projection[1], projection[3] + projection[2],
                                projection[3] - projection[2]};

    opaque.clear();
    transparent.clear();
    for (MeshRenderer* r : renderers) {
        if ((camera.cullingMask & Layers::Mask(r->Object().layer)) == 0) continue;
        const Mesh& mesh = *r->mesh;
        if (!MeshUsable(mesh)) continue;
        Material* material = r->DrawnMaterial().get();
        DrawItem item;
        item.renderer = r;
        item.material = material;
        item.model = r->GetTransform().LocalToWorld();
        const glm::vec3 centre = glm::vec3(viewMatrix * (item.model * glm::vec4(mesh.BoundsCenter(), 1.0f)));
        const glm::vec3 scale(glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                              glm::length(glm::vec3(item.model[2])));
        const float radius = glm::length((mesh.BoundsMax() - mesh.BoundsMin()) * 0.5f * scale);
        bool outside = false;
        for (const glm::vec4& plane : planes) {
            const float length = glm::length(glm::vec3(plane));
            if (length > 0.0f && (glm::dot(glm::vec3(plane), centre) + plane.w) / length < -radius)
                outside = true;
        }
        if (outside) {
            ++stats.culled;
            continue;
        }
        item.shader = ShaderFor(*material);
        item.depth = centre.z;
        (material->transparent ? transparent : opaque).push_back(item);
    }
    // Opaque: group by shader, then material, then mesh, so each switch happens once per group.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        if (a.shader != b.shader) return a.shader < b.shader;
        if (a.material != b.material) return a.material < b.material;
        return a.renderer->mesh.get() < b.renderer->mesh.get();
    });
    // Transparent: farthest first so nearer surfaces blend over farther ones.
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        return a.depth > b.depth;
    });
    // A new camera means new view uniforms, so the first material is always bound again.
    materialBound = false;
    Submit(opaque);
    if (device) {
        device->DrawSky();
        materialBound = false;
    }
    Submit(transparent);
}

void Renderer::Submit(std::vector<DrawItem>& items) {
    bool bound = true;
    for (const DrawItem& item : items) {
        if (!materialBound || item.material != lastMaterial) {
            if (!materialBound || item.shader != lastShader) ++stats.stateChanges;
            ++stats.stateChanges;
            lastShader = item.shader;
            lastMaterial = item.material;
            materialBound = true;
            bound = device ? device->BindMaterial(*item.material) : true;
        }
        if (!bound) continue;
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(item.renderer->mesh->TriangleCount());
        if (device) device->Draw(item.renderer->mesh, item.model);
    }
}

} // namespace engine
