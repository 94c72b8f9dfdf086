#include "engine/render/ShaderWarmup.h"

#include "engine/render/GlDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

#include <array>

namespace engine {

void ShaderWarmup::Reset() {
    tasks.clear();
    next = 0;
    plannedGeneration = 0;
    done = false;
    drawn = 0;
}

bool ShaderWarmup::Done(const ShaderLibrary& library) const {
    return done && plannedGeneration == library.Generation();
}

void ShaderWarmup::Plan(const ShaderLibrary& library) {
    tasks.clear();
    next = 0;
    plannedGeneration = library.Generation();
    // Textures in each filter, otherwise as a Texture starts (clamped): palette textures sample nearest,
    // soft effect textures linear.
    std::vector<std::shared_ptr<Texture>> filters;
    for (const Texture::Filter filter : {Texture::Filter::Nearest, Texture::Filter::Linear}) {
        filters.push_back(Texture::Solid(glm::vec4(1.0f), "Shader warm-up texture"));
        filters.back()->SetFilter(filter);
    }
    const std::vector<std::shared_ptr<Texture>> untextured{nullptr};
    for (const std::string& name : library.Names()) {
        const ShaderSource* source = library.Find(name);
        // Only surface shaders are drawn with materials; the passes of other layers draw in their own fixed
        // state, which their first frame readies.
        if (!source || !ShaderLibrary::DrawsSurfaces(*source)) continue;
        // The fallback draws only where a shader failed, and each variant costs the driver memory.
        if (name == ShaderLibrary::FALLBACK) continue;
        // Blended surfaces are drawn one at a time, back to front, never as instanced copies.
        for (const std::shared_ptr<Texture>& texture :
             library.SamplesMainTexture(*source) ? filters : untextured)
            for (const bool transparent : {false, true})
                for (const bool doubleSided : {false, true})
                    for (const bool instanced : {false, true})
                        if (!(transparent && instanced))
                            tasks.push_back({name, transparent, doubleSided, instanced, texture});
    }
    // The sky draws in the 3D view only, which a loading screen may not have.
    tasks.push_back({});
}

bool ShaderWarmup::DrawNext(GlDevice& device, const ShaderLibrary& library, const PixelRect& view) {
    if (library.Generation() != plannedGeneration) {
        Plan(library);
        done = false;
    }
    if (done) return false;
    if (!triangle) {
        triangle = std::make_shared<Mesh>("Shader warm-up triangle");
        triangle->SetPositions({{0.0f, 0.0f, 1.0f}, {0.0f, 0.1f, 1.0f}, {0.1f, 0.0f, 1.0f}});
        triangle->SetTriangles({0, 1, 2});
    }
    while (next < tasks.size()) {
        const Task task = tasks[next++];
        CameraPass pass;
        if (task.shader.empty()) {
            // The sky's clear mode on an empty view: its clear touches nothing either.
            pass.rect = {view.x, view.y, 0, 0};
            pass.clearMode = Camera::ClearMode::Sky;
            device.BeginCamera(pass);
            device.DrawSky();
            ++drawn;
            return true;
        }
        pass.rect = view;
        pass.clearMode = Camera::ClearMode::Nothing;
        device.BeginCamera(pass);
        Material material(task.shader, "Shader warm-up");
        material.transparent = task.transparent;
        material.doubleSided = task.doubleSided;
        if (task.texture) material.SetMainTexture(task.texture);
        if (!device.BindMaterial(material)) continue;
        if (task.instanced && !device.BoundShaderInstances()) continue;
        // Nothing is drawn into the picture, yet the draw reaches the driver with its whole state.
        device.SetScissor({view.x, view.y, 0, 0});
        if (task.instanced) {
            const std::array<InstanceTransform, 2> copies{};
            device.DrawInstanced(triangle, copies);
        } else {
            device.Draw(triangle, glm::mat4(1.0f));
        }
        ++drawn;
        return true;
    }
    done = true;
    // The device lets the triangle's GPU copy go once nothing holds the mesh.
    triangle.reset();
    return false;
}

} // namespace engine
