// The shaders a material can name: GLSL bodies without a version line (the GL device prefixes the one its
// context needs) plus the default of every material property the shader reads, which a material that lacks
// the property gets. Built in: "Lit" (flat lambert + ambient + fog), "Unlit" (both with untextured twins),
// "Water" (moving surface lit by its own face normals), "Sky" (the background gradient), "Particle" (unlit
// vertex colour for particles and trails) and "Fallback" (magenta, drawn in place of a shader that failed to
// build). Game code may register more.
#pragma once

#include "engine/render/Material.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ShaderSource {
    std::string name;
    std::string vertex;
    std::string fragment;
    std::vector<MaterialProperty> defaults;
    // A shader drawing the same picture without sampling "_MainTex", used for materials that have no main
    // texture (one with an empty image counts as none); empty when there is no such twin.
    std::string untextured;
};

class ShaderLibrary {
public:
    static constexpr const char* FALLBACK = "Fallback";
    static constexpr const char* SKY = "Sky";
    static constexpr const char* PARTICLE = "Particle";

    ShaderLibrary();

    // Adds or replaces a shader; a replaced shader is rebuilt before its next use.
    void Register(ShaderSource source);
    const ShaderSource* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    // Changes whenever a shader is registered or replaced.
    std::uint64_t Generation() const { return nextVersion; }
    // Bumped by Register, so compiled copies know when they are stale.
    std::uint64_t Version(std::string_view name) const;

    // The vertex step every 3D shader shares: model, view and projection uniforms, the vertex inputs,
    // FogAmount() and BendWorld(). BendWorld lowers a view-space point of depth d (ahead of the camera) by
    //     _G_WorldCurveStrength * 0.002 * max(0, d - _G_WorldCurveStart)^2
    // along the view's up axis, so the world curves away below the horizon beyond the start distance. Both
    // globals read 0 until set, which leaves the world flat; with start 60 and strength 1 a point 40 units
    // past the start drops 3.2 units.
    static const std::string& CommonVertex();
    // Whether materials draw with the shader: its vertex step is built on CommonVertex().
    static bool DrawsSurfaces(const ShaderSource& source);
    // Whether the shader samples its materials' "_MainTex": it has a default for it and is no other
    // shader's untextured twin.
    bool SamplesMainTexture(const ShaderSource& source) const;
    // Fog towards the camera's horizon colour, shared by the fragment bodies: Fogged() for an amount from
    // FogAmount(), ApplyFog() for a depth.
    static const std::string& CommonFragment();

private:
    struct Slot {
        ShaderSource source;
        std::uint64_t version = 0;
    };
    std::map<std::string, Slot, std::less<>> shaders;
    std::uint64_t nextVersion = 1;
};

} // namespace engine
