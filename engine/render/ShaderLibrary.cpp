#include "engine/render/ShaderLibrary.h"

#include <algorithm>

namespace engine {

namespace {

MaterialProperty FloatDefault(std::string name, float value) {
    MaterialProperty p;
    p.name = std::move(name);
    p.kind = MaterialProperty::Kind::Float;
    p.value = glm::vec4(value, 0, 0, 0);
    return p;
}

MaterialProperty VectorDefault(std::string name, glm::vec4 value) {
    MaterialProperty p;
    p.name = std::move(name);
    p.kind = MaterialProperty::Kind::Vector;
    p.value = value;
    return p;
}

// A texture default without a texture binds the device's white texel.
MaterialProperty TextureDefault(std::string name) {
    MaterialProperty p;
    p.name = std::move(name);
    p.kind = MaterialProperty::Kind::Texture;
    return p;
}

// Vertices reach the shaders in view space with +Z ahead, Y up and X right (left-handed).
//
// The world bend: a point whose view depth d lies beyond _G_WorldCurveStart drops by
//     _G_WorldCurveStrength * 0.002 * (d - _G_WorldCurveStart)^2
// world units along the view's up axis, so the far river sinks below the horizon like the edge of a small
// planet. With the usual values (start 60, strength 1) a point 40 units past the start drops 3.2 units and
// one 100 units past it drops 20. Both uniforms are 0 until game code sets them, which leaves the world flat.
//
// How much fog a view depth takes, before clamping to 0..1: affine in depth, so a vertex shader may work it
// out and hand it on to be interpolated exactly, and the fragment clamps it.
const std::string FOG_AMOUNT = R"(
uniform vec2 uFog; // start and end depth; no fog when end <= start

float FogAmount(float depth) {
    return uFog.y <= uFog.x ? 0.0 : (depth - uFog.x) / (uFog.y - uFog.x);
}
)";

// The model and normal matrices are vertex inputs, read under their usual names uModel and uNormalMatrix:
// one value for a whole draw, or one per instance, so many copies of a mesh in one material go in one draw.
const std::string COMMON_VERTEX = FOG_AMOUNT + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in mat4 aModel;        // locations 4 to 7
layout(location = 8) in mat3 aNormalMatrix; // locations 8 to 10
#define uModel aModel
#define uNormalMatrix aNormalMatrix

uniform mat4 uView;
uniform mat4 uProjection;
uniform float uTime;

uniform float _G_WorldCurveStart;
uniform float _G_WorldCurveStrength;

const float WORLD_CURVE_SCALE = 0.002;

vec4 BendWorld(vec4 viewPosition) {
    float past = max(0.0, viewPosition.z - _G_WorldCurveStart);
    viewPosition.y -= _G_WorldCurveStrength * WORLD_CURVE_SCALE * past * past;
    return viewPosition;
}
)";

const std::string COMMON_FRAGMENT = FOG_AMOUNT + R"(
uniform vec3 uFogColor;

// `color` under a fog amount from FogAmount, worked out here or handed on by the vertex shader.
vec3 Fogged(vec3 color, float amount) {
    return mix(color, uFogColor, clamp(amount, 0.0, 1.0));
}

vec3 ApplyFog(vec3 color, float depth) {
    return Fogged(color, FogAmount(depth));
}
)";

// The one light of the scene, as every lit surface receives it, per vertex or per pixel; `n` is the normal of
// the side that is seen.
const std::string LIGHTING = R"(
uniform vec3 uLightDirection; // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;

vec3 LitColor(vec3 base, vec3 n) {
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    return base * (uAmbient + uLightColor * diffuse);
}
)";

// What the lit vertex shader hands every surface shader built on it; the normal turned to face the viewer, as
// thin parts are seen from both sides.
const std::string SURFACE_INPUTS = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vDepth;
out vec4 fragColor;

vec3 FacingNormal() {
    vec3 n = normalize(vNormal);
    return gl_FrontFacing ? n : -n;
}
)";

const std::string LIT_VERTEX = COMMON_VERTEX + R"(
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vDepth;

void main() {
    vec4 view = BendWorld(uView * (uModel * vec4(aPosition, 1.0)));
    gl_Position = uProjection * view;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    vDepth = view.z;
}
)";

// The main texture's sample; the untextured twins of these shaders define UNTEXTURED and skip it.
const std::string MAIN_TEXTURE = R"(
uniform sampler2D _MainTex;
#ifdef UNTEXTURED
#define MainTexture(uv) vec4(1.0)
#else
#define MainTexture(uv) texture(_MainTex, uv)
#endif
)";

// "Lit", "Unlit" and "Particle": everything but the texture is worked out per vertex, which on a software
// rasteriser (and a phone's fill rate) is far cheaper than per pixel, and draws the same picture. The
// meshes are flat shaded (each triangle's vertices carry its face normal), so the light is the same at
// every point of a face; colours and light enter as products, which interpolate exactly; the fog factor
// is interpolated before it is clamped, which is exact as it is affine in depth. LIT adds the one light,
// worked out for both sides, as thin parts are seen from both and the fragment picks the side it sees.
const std::string SURFACE_VERTEX = COMMON_VERTEX + "#ifdef LIT\n" + LIGHTING + "#endif\n" + R"(
uniform vec4 _Color;

out vec4 vFront;
out vec4 vBack;
out vec2 vUv;
out float vFog;

void main() {
    vec4 view = BendWorld(uView * (uModel * vec4(aPosition, 1.0)));
    gl_Position = uProjection * view;
    vec4 base = _Color * aColor;
#ifdef LIT
    vec3 n = normalize(uNormalMatrix * aNormal);
    vFront = vec4(LitColor(base.rgb, n), base.a);
    vBack = vec4(LitColor(base.rgb, -n), base.a);
#else
    vFront = base;
    vBack = base;
#endif
    vUv = aUv;
    vFog = FogAmount(view.z);
}
)";

const std::string SURFACE_FRAGMENT = COMMON_FRAGMENT + MAIN_TEXTURE + R"(
in vec4 vFront;
in vec4 vBack;
in vec2 vUv;
in float vFog;
out vec4 fragColor;

void main() {
    vec4 base = (gl_FrontFacing ? vFront : vBack) * MainTexture(vUv);
    fragColor = vec4(Fogged(base.rgb, vFog), base.a);
}
)";

const std::string LIT_DEFINE = "#define LIT\n";
const std::string UNTEXTURED_DEFINE = "#define UNTEXTURED\n";

// A gauge bar: the part of the surface whose uv.x lies below _FillAmount (0..1) takes _Color, the rest
// _EmptyColor, both times the vertex colour and lit like "Lit". The model builder writes uv.x along the bar
// ("uvAxis"), so the bar fills without any change to its mesh and with no holes where it is empty.
const std::string FILL_FRAGMENT = COMMON_FRAGMENT + LIGHTING + SURFACE_INPUTS + R"(
uniform vec4 _Color;
uniform vec4 _EmptyColor;
uniform float _FillAmount;

void main() {
    vec3 n = FacingNormal();
    bool filled = vUv.x < _FillAmount || _FillAmount >= 1.0;
    vec4 base = (filled ? _Color : _EmptyColor) * vColor;
    fragColor = vec4(ApplyFog(LitColor(base.rgb, n), vDepth), base.a);
}
)";

// The water has no texture coordinates: two crossing swells computed from the world position move the
// surface, and the face normals come from the moved positions so the facets catch the light as they tilt.
// The swell's brightening and the fog factor are affine in what the vertices carry, so they are worked out
// per vertex and interpolated; only the facet's light needs the pixel.
const std::string WATER_VERTEX = COMMON_VERTEX + R"(
out vec3 vWorld;
out vec3 vBase;
out float vFog;

uniform vec4 _Color;
uniform float _Highlight;
uniform float _WaveHeight;
uniform float _WaveScale;
uniform float _WaveSpeed;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    float t = uTime * _WaveSpeed;
    float swell = 0.5 * sin(world.x * _WaveScale * 1.3 + t * 1.7) + 0.5 * sin(world.z * _WaveScale + t * 1.1 + world.x * 0.4);
    world.y += _WaveHeight * swell;
    vec4 view = BendWorld(uView * world);
    gl_Position = uProjection * view;
    vWorld = world.xyz;
    vBase = _Color.rgb * (1.0 + _Highlight * swell);
    vFog = FogAmount(view.z);
}
)";

const std::string WATER_FRAGMENT = COMMON_FRAGMENT + LIGHTING + R"(
in vec3 vWorld;
in vec3 vBase;
in float vFog;
out vec4 fragColor;

uniform vec4 _Color;
uniform vec3 uCameraPosition;

void main() {
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
    fragColor = vec4(Fogged(LitColor(vBase, n), vFog), _Color.a);
}
)";

// One triangle larger than the screen; the gradient runs from the bottom of the camera's view to its top.
const std::string SKY_VERTEX = R"(
out float vHeight;

void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const std::string SKY_FRAGMENT = R"(
in float vHeight;
out vec4 fragColor;

uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;

void main() {
    fragColor = vec4(mix(uSkyBottom, uSkyTop, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

const std::string FALLBACK_FRAGMENT = R"(
out vec4 fragColor;

void main() {
    fragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
)";

} // namespace

bool ShaderLibrary::DrawsSurfaces(const ShaderSource& source) {
    return source.vertex.find(CommonVertex()) != std::string::npos;
}

bool ShaderLibrary::SamplesMainTexture(const ShaderSource& source) const {
    const bool declared =
        std::any_of(source.defaults.begin(), source.defaults.end(), [](const MaterialProperty& p) {
            return p.kind == MaterialProperty::Kind::Texture && p.name == "_MainTex";
        });
    if (!declared) return false;
    return std::none_of(shaders.begin(), shaders.end(),
                        [&](const auto& entry) { return entry.second.source.untextured == source.name; });
}

const std::string& ShaderLibrary::CommonVertex() {
    return COMMON_VERTEX;
}
const std::string& ShaderLibrary::CommonFragment() {
    return COMMON_FRAGMENT;
}

ShaderLibrary::ShaderLibrary() {
    const std::vector<MaterialProperty> surface = {VectorDefault("_Color", glm::vec4(1.0f)),
                                                   TextureDefault("_MainTex")};
    // Most surfaces have no texture, and a texture fetch per pixel is much of what a software rasteriser
    // spends on these shaders: materials without one draw with the twin that skips it (same picture, as
    // the missing texture is white).
    Register({"Lit", LIT_DEFINE + SURFACE_VERTEX, SURFACE_FRAGMENT, surface, "Lit/Untextured"});
    Register({"Lit/Untextured", LIT_DEFINE + SURFACE_VERTEX, UNTEXTURED_DEFINE + SURFACE_FRAGMENT, surface});
    Register({"Unlit", SURFACE_VERTEX, SURFACE_FRAGMENT, surface, "Unlit/Untextured"});
    Register({"Unlit/Untextured", SURFACE_VERTEX, UNTEXTURED_DEFINE + SURFACE_FRAGMENT, surface});
    Register({"Fill",
              LIT_VERTEX,
              FILL_FRAGMENT,
              {VectorDefault("_Color", glm::vec4(1.0f)),
               VectorDefault("_EmptyColor", glm::vec4(0.25f, 0.27f, 0.32f, 1.0f)),
               FloatDefault("_FillAmount", 1.0f)}});
    // Particles and trails: vertex colours times the material's colour and texture, unlit, with fog.
    Register({PARTICLE, SURFACE_VERTEX, SURFACE_FRAGMENT, surface});
    Register({"Water",
              WATER_VERTEX,
              WATER_FRAGMENT,
              {VectorDefault("_Color", glm::vec4(0.25f, 0.55f, 0.85f, 1.0f)),
               FloatDefault("_WaveHeight", 0.08f), FloatDefault("_WaveScale", 0.5f),
               FloatDefault("_WaveSpeed", 1.0f), FloatDefault("_Highlight", 0.12f)}});
    Register({SKY, SKY_VERTEX, SKY_FRAGMENT, {}});
    Register({FALLBACK, LIT_VERTEX, FALLBACK_FRAGMENT, {}});
}

void ShaderLibrary::Register(ShaderSource source) {
    std::string key = source.name;
    Slot& slot = shaders[key];
    slot.source = std::move(source);
    slot.version = nextVersion++;
}

const ShaderSource* ShaderLibrary::Find(std::string_view name) const {
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : &it->second.source;
}

std::uint64_t ShaderLibrary::Version(std::string_view name) const {
    auto it = shaders.find(name);
    return it == shaders.end() ? 0 : it->second.version;
}

std::vector<std::string> ShaderLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, slot] : shaders)
        out.push_back(name);
    return out;
}

} // namespace engine
