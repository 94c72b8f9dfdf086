/*
 * Turns meshes, materials and camera settings into GL calls, while remembering the GL state it
 * last set so that repeated requests cost nothing. A frame runs from BeginFrame through
 * BeginCamera, then BindMaterial before the draws that use it, and ends with EndFrame. GPU copies
 * sit in maps keyed by the owner's address and are refreshed when the owner's version number
 * differs from the stored one. Shader uniforms follow the same idea, through a camera serial and a
 * globals version kept on the shader. Code that changes tracked state directly must also update or
 * reset the remembered value, or a later call is wrongly skipped.
 */
#include "engine/render/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PixelImage.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

#include "engine/gl/GlApi.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

// Needs a current GL context, since it creates objects at once. No shader is built here; that
// waits for GetShader.
GlDevice::GlDevice(Shader::Dialect dialect, const ShaderLibrary& library, const ShaderGlobals& globals)
    : dialect(dialect), library(library), globals(globals) {
    // A single opaque white texel: sampling it anywhere gives (1, 1, 1, 1). TextureId hands it out
    // for a null texture or an empty image.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps, and a texture without them would count as
    // incomplete. A filter without mipmaps makes this single level enough.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Sampled like a Texture in its default state, so a material without one draws with the driver's
    // variant for those (the wrap mode is part of it) and looks the same either way.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Core profiles draw nothing without a vertex array, even when the vertices come from gl_VertexID.
    glGenVertexArrays(1, &emptyVao);
}

// Must run with the context still current, because the names are deleted through GL. The instanced
// vertex arrays, the instance buffer and the stream are made on demand, so they are tested for 0
// first.
GlDevice::~GlDevice() {
    for (auto& [key, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures)
        glDeleteTextures(1, &t.id);
    for (auto& [key, m] : meshes)
        if (m.instancedVao) glDeleteVertexArrays(1, &m.instancedVao);
    if (instanceBuffer.vbo) glDeleteBuffers(1, &instanceBuffer.vbo);
    if (stream.vao) glDeleteVertexArrays(1, &stream.vao);
    for (unsigned* buffer : {&stream.vbo, &stream.ibo})
        if (*buffer) glDeleteBuffers(1, buffer);
    glDeleteTextures(1, &whiteTexture);
    glDeleteVertexArrays(1, &emptyVao);
    // GL puts off deleting a program that is in use, so none is left in use before the shaders are
    // destroyed.
    glUseProgram(0);
    shaders.clear();
}

// The mesh and texture records hold plain GL names, so clearing their maps makes no GL call. The
// shaders are told first, while they still exist. Afterwards the destructor finds no mesh, texture
// or shader left to delete.
void GlDevice::Abandon() {
    for (auto& [name, shader] : shaders)
        shader->Abandon();
    shaders.clear();
    meshes.clear();
    textures.clear();
    stream = {};
    instanceBuffer = {};
    whiteTexture = 0;
    emptyVao = 0;
    current = nullptr;
    currentVao = 0;
}

// Looks the name up in the library on each call, so a name the library does not know gives null
// even if a shader of that name was built before. The map owns shaders through pointers, so a
// returned pointer stays good when other shaders are added.
Shader* GlDevice::GetShader(std::string_view name) {
    const ShaderSource* source = library.Find(name);
    if (!source) return nullptr;
    auto it = shaders.find(name);
    if (it == shaders.end()) it = shaders.emplace(std::string(name), std::make_unique<Shader>()).first;
    Shader& shader = *it->second;
    const std::uint64_t version = library.Version(name);
    if (shader.sourceVersion != version) {
        // A rebuild may replace the program behind this same Shader object. Forgetting it makes
        // the next UseProgram issue glUseProgram instead of skipping on an equal pointer.
        if (current == &shader) current = nullptr;
        shader.Build(*source, dialect);
        // Stored whether or not the build worked, which is what stops a broken source from being
        // compiled again on each request.
        shader.sourceVersion = version;
    }
    return &shader;
}

std::vector<std::string> GlDevice::BuildAll() {
    std::vector<std::string> failed;
    for (const std::string& name : library.Names()) {
        Shader* s = GetShader(name);
        if (!s || !s->IsValid()) failed.push_back(name);
    }
    return failed;
}

// Meant to be called repeatedly, so the builds can be spread out. Each call walks the names from
// the start, skips those at the current version and builds the first that is not. With three stale
// shaders, three calls return true and the fourth returns false.
bool GlDevice::BuildNextShader() {
    if (builtGeneration == library.Generation()) return false;
    for (const std::string& name : library.Names()) {
        auto it = shaders.find(name);
        if (it != shaders.end() && it->second->sourceVersion == library.Version(name)) continue;
        GetShader(name);
        return true;
    }
    // Reached only when the walk found nothing stale. Recording the generation lets later calls
    // return at once until the library changes.
    builtGeneration = library.Generation();
    return false;
}

// Tries the named shader, then the library's fallback. The result is either a valid shader or
// null, so callers need no further validity check.
Shader* GlDevice::Resolve(std::string_view name) {
    Shader* s = GetShader(name);
    if (s && s->IsValid()) return s;
    Shader* fallback = GetShader(ShaderLibrary::FALLBACK);
    return fallback && fallback->IsValid() ? fallback : nullptr;
}

// Compares Shader pointers, not program names, which is why GetShader clears the remembered
// pointer when it rebuilds the shader in use. Null selects program 0.
void GlDevice::UseProgram(Shader* shader) {
    if (current == shader) return;
    current = shader;
    glUseProgram(shader ? shader->Program() : 0);
}

void GlDevice::SetBlend(bool on) {
    // The remembered flag is -1 when unknown, which equals neither 0 nor 1, so the first call
    // after a reset always reaches GL.
    if (blend == static_cast<int>(on)) return;
    blend = on;
    if (on) {
        glEnable(GL_BLEND);
        // Colour uses straight alpha, but alpha itself is added with factor ONE so coverage is not
        // multiplied twice. Alpha 0.5 over an opaque pixel gives 0.5 + 1 * 0.5 = 1; with SRC_ALPHA
        // for both it would fall to 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// The depth mask also governs glClear, so code that clears depth has to turn writing on first.
void GlDevice::SetDepthWrite(bool on) {
    if (depthWrite == static_cast<int>(on)) return;
    depthWrite = on;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

// Only switches culling on or off; which side is culled and how fronts wind are set in BeginFrame.
void GlDevice::SetCull(bool on) {
    if (cull == static_cast<int>(on)) return;
    cull = on;
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void GlDevice::BeginFrame(glm::ivec2 drawableSize) {
    // Clears obey the scissor box, so a box left from the previous frame would leave part of the
    // drawable uncleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    // Forgets what was set before, so the calls below reach GL even if other code changed these
    // states between frames. Depth writing goes first because the depth clear depends on it.
    blend = depthWrite = cull = -1;
    SetDepthWrite(true);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // LEQUAL rather than LESS lets the sky, drawn exactly at the far plane, pass where the depth
    // buffer still holds its cleared value.
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise on screen: the left-handed world keeps its winding through our projection.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    SetCull(true);
    SetBlend(false);
    // No real box has a negative size, so this stands for an unknown box and makes the next
    // Scissor call go through.
    scissor = {-1, -1, -1, -1};
    // This frame's stream is written over last frame's in the same storage (GL orders the writes after the
    // draws that read it), so a steady frame makes no new buffer storage.
    stream.vertexUsed = stream.indexUsed = 0;
    instanceBuffer.used = 0;
    currentVao = 0;
    glBindVertexArray(0);
}

void GlDevice::FillBackdrop(glm::ivec2 drawableSize, const Backdrop& backdrop) {
    // Clears are the cheapest fill there is and need no shader; two dozen bands read as a smooth sky.
    constexpr int SKY_BANDS = 24;
    const int height = std::max(drawableSize.y, 1);
    // The share is counted from the top while GL counts rows from the bottom, so the ground takes
    // the lower height - horizon rows. With height 240 and horizonAt 0.5, horizon is 120 and the
    // ground fills rows 0 to 119. A share outside 0 to 1 is clamped.
    const int horizon = static_cast<int>(std::lround(std::clamp(backdrop.horizonAt, 0.0f, 1.0f) * height));
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, drawableSize.x, height - horizon);
    glClearColor(backdrop.ground.r, backdrop.ground.g, backdrop.ground.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Skipped when the horizon is at the very top, as the ground then fills everything.
    for (int band = 0; band < SKY_BANDS && horizon > 0; ++band) {
        // One band's bottom is computed by the same expression as the next band's top, so rounding
        // leaves no gap or overlap. With height 240 and horizon 120, band 0 covers rows 235 to 239
        // and band 23 covers rows 120 to 124.
        const int top = height - horizon * band / SKY_BANDS;
        const int bottom = height - horizon * (band + 1) / SKY_BANDS;
        // The colour is taken at the middle of the band: band 0 mixes 0.5 / 24, about 0.02, of the
        // horizon colour, and band 23 about 0.98.
        const glm::vec4 c = glm::mix(backdrop.top, backdrop.horizon,
                                     (static_cast<float>(band) + 0.5f) / static_cast<float>(SKY_BANDS));
        glScissor(0, bottom, drawableSize.x, top - bottom);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    // The boxes above went straight to glScissor, so the remembered one no longer matches GL.
    scissor = {-1, -1, -1, -1};
}

void GlDevice::BeginCamera(const CameraPass& cameraPass) {
    pass = cameraPass;
    // Makes the serial stored on the shaders stale, so BindMaterial uploads the camera uniforms
    // once per shader for this camera rather than once per material.
    ++cameraSerial;
    const PixelRect& r = pass.rect;
    glViewport(r.x, r.y, r.width, r.height);
    glEnable(GL_SCISSOR_TEST);
    // Through the remembered box, so a later SetScissor to the box set before this camera is not skipped.
    Scissor(r);
    // A 2D pass drawn before this camera (the UI under a camera that draws over it) turns the test off.
    glEnable(GL_DEPTH_TEST);
    // A transparent material or the sky may have left depth writing off, and the depth clears
    // below would then do nothing. The scissor box set above keeps those clears inside the
    // camera's rectangle.
    SetDepthWrite(true);
    switch (pass.clearMode) {
    case Camera::ClearMode::Color:
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearMode::Sky:
        // The horizon colour stands in until DrawSky, and stays if the sky shader cannot be built.
        glClearColor(pass.skyBottom.r, pass.skyBottom.g, pass.skyBottom.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearMode::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearMode::Nothing:
        break;
    }
}

void GlDevice::DrawSky() {
    // The sky belongs to the pass given to the latest BeginCamera; with another clear mode this
    // call does nothing.
    if (pass.clearMode != Camera::ClearMode::Sky) return;
    Shader* sky = GetShader(ShaderLibrary::SKY);
    if (!sky || !sky->IsValid()) return;
    UseProgram(sky);
    glUniform3fv(sky->common.skyTop, 1, glm::value_ptr(glm::vec3(pass.skyTop)));
    glUniform3fv(sky->common.skyBottom, 1, glm::value_ptr(glm::vec3(pass.skyBottom)));
    // At the far plane and depth-tested, the sky fills only what the opaque surfaces left empty, which
    // saves filling the screen twice on a software rasteriser or a phone.
    SetDepthWrite(false);
    SetBlend(false);
    SetCull(false);
    // Three vertices with no attribute arrays: the shader has to work out their positions by
    // itself. The vertex array is recorded so the next mesh draw knows it must bind its own.
    glBindVertexArray(emptyVao);
    currentVao = emptyVao;
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// The shader must already be in use, since glUniform calls write to the current program. A
// location below 0 means the shader lacks that uniform, and its upload is skipped.
void GlDevice::UploadCamera(Shader& shader) {
    shader.cameraSerial = cameraSerial;
    const Shader::Common& c = shader.common;
    if (c.view >= 0) glUniformMatrix4fv(c.view, 1, GL_FALSE, glm::value_ptr(pass.view));
    if (c.projection >= 0) glUniformMatrix4fv(c.projection, 1, GL_FALSE, glm::value_ptr(pass.projection));
    if (c.cameraPosition >= 0) glUniform3fv(c.cameraPosition, 1, glm::value_ptr(pass.position));
    if (c.time >= 0) glUniform1f(c.time, pass.time);
    if (c.lightDirection >= 0) glUniform3fv(c.lightDirection, 1, glm::value_ptr(pass.lightDirection));
    if (c.lightColor >= 0) glUniform3fv(c.lightColor, 1, glm::value_ptr(pass.lightColor));
    if (c.ambient >= 0) glUniform3fv(c.ambient, 1, glm::value_ptr(pass.ambient));
    if (c.fogColor >= 0) glUniform3fv(c.fogColor, 1, glm::value_ptr(glm::vec3(pass.fogColor)));
    if (c.fog >= 0) glUniform2fv(c.fog, 1, glm::value_ptr(pass.fog));
}

namespace {

// Sets a value uniform from a float or a vector, whatever width the shader declared.
void SetValue(const Shader::Uniform& u, glm::vec4 v) {
    // Components beyond the declared width are dropped, so a vec3 uniform ignores w. Integers and
    // booleans take x cut toward zero: 2.9 becomes 2. Types not listed here, such as matrices, are
    // left untouched.
    switch (u.type) {
    case GL_FLOAT:
        glUniform1f(u.location, v.x);
        break;
    case GL_FLOAT_VEC2:
        glUniform2f(u.location, v.x, v.y);
        break;
    case GL_FLOAT_VEC3:
        glUniform3f(u.location, v.x, v.y, v.z);
        break;
    case GL_FLOAT_VEC4:
        glUniform4f(u.location, v.x, v.y, v.z, v.w);
        break;
    case GL_INT:
    case GL_BOOL:
        glUniform1i(u.location, static_cast<GLint>(v.x));
        break;
    default:
        break;
    }
}

} // namespace

// As with the camera, the program must be in use. Globals the shader does not declare are passed
// over.
void GlDevice::UploadGlobals(Shader& shader) {
    shader.globalsVersion = globals.Version();
    for (const ShaderGlobals::Entry& e : globals.Entries())
        if (const Shader::Uniform* u = shader.Find(e.name)) SetValue(*u, e.value);
}

// Returns a GL name without promising that it is bound. When it has to upload, it binds the
// texture to whichever unit is active, so callers choose the unit first and bind the result
// themselves.
unsigned GlDevice::TextureId(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Image().Empty()) return whiteTexture;
    GpuTexture& g = textures[texture.get()];
    // True for a newly inserted entry, and for one whose texture died and whose address now
    // belongs to another. The version is then set to a value meant to match no real one, which
    // forces an upload; an existing GL name is reused.
    if (g.owner.expired()) {
        g.owner = texture;
        g.version = ~std::uint64_t{0};
    }
    if (!g.id) glGenTextures(1, &g.id);
    // Pixels, filter and wrap are refreshed together when the texture's version moves.
    if (g.version != texture->Version()) {
        g.version = texture->Version();
        // Rows go up from the bottom so texture coordinate (0, 0) is the lower-left corner.
        PixelImage flipped = texture->Image();
        flipped.FlipVertically();
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, flipped.Width(), flipped.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, flipped.Data().data());
        // Neither filter uses mipmaps, so the single level uploaded here is a complete texture.
        const GLint filter = texture->GetFilter() == Texture::Filter::Linear ? GL_LINEAR : GL_NEAREST;
        const GLint wrap = texture->GetWrap() == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    return g.id;
}

// The sampler or value choice follows the type the shader declared. A property whose kind does not
// fit, such as a colour given for a sampler, is ignored and takes no texture unit.
void GlDevice::UploadProperty(const Shader& shader, const MaterialProperty& property, int& textureUnit) {
    const Shader::Uniform* u = shader.Find(property.name);
    if (!u) return;
    if (u->type == GL_SAMPLER_2D) {
        if (property.kind != MaterialProperty::Kind::Texture) return;
        // The unit is selected before TextureId runs, because an upload there binds to the active
        // unit and could otherwise displace the texture of the previous sampler.
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
        glBindTexture(GL_TEXTURE_2D, TextureId(property.texture));
        glUniform1i(u->location, textureUnit);
        ++textureUnit;
        return;
    }
    if (property.kind != MaterialProperty::Kind::Texture) SetValue(*u, property.value);
}

// Must come before Draw, DrawInstanced or DrawStream, which use the program left in use here. On
// false nothing was bound, and the previous program remains.
bool GlDevice::BindMaterial(const Material& material) {
    std::string_view shaderName = material.shader;
    const ShaderSource* source = library.Find(shaderName);
    // A shader may name a variant for materials without a main texture; a null texture and an
    // empty image both choose it. The source follows the name, so the defaults below are the
    // variant's own.
    if (source && !source->untextured.empty()) {
        const std::shared_ptr<Texture> texture = material.MainTexture();
        if (!texture || texture->Image().Empty()) {
            shaderName = source->untextured;
            source = library.Find(shaderName);
        }
    }
    Shader* shader = Resolve(shaderName);
    if (!shader) return false;
    // In use before the uploads below, as they write to the current program.
    UseProgram(shader);
    if (shader->cameraSerial != cameraSerial) UploadCamera(*shader);
    if (shader->globalsVersion != globals.Version()) UploadGlobals(*shader);
    // An unknown shader, or one that failed to build, resolves to the fallback, whose defaults apply then.
    if (shader->Name() != shaderName) source = library.Find(shader->Name());

    // Every property the shader reads gets a value: the material's own, else the shader's default, so no
    // value lingers from the material drawn before.
    int unit = 0;
    if (source)
        for (const MaterialProperty& d : source->defaults) {
            // The search does not stop at the first match, so if a material holds the same name
            // twice, the later one wins.
            const MaterialProperty* own = nullptr;
            for (const MaterialProperty& p : material.Properties())
                if (p.name == d.name) own = &p;
            UploadProperty(*shader, own ? *own : d, unit);
        }
    // Second round for properties the defaults do not list. If the defaults name A and B and the
    // material sets A and C, the first round uploads the material's A and the default B, and this
    // one uploads C if the shader declares it. Texture units keep counting across both rounds.
    for (const MaterialProperty& p : material.Properties()) {
        bool isDefault = false;
        if (source)
            for (const MaterialProperty& d : source->defaults)
                isDefault = isDefault || d.name == p.name;
        if (!isDefault) UploadProperty(*shader, p, unit);
    }
    glActiveTexture(GL_TEXTURE0);

    // Transparent surfaces are still tested against depth but do not write it, so they cannot hide
    // something drawn after them.
    SetBlend(material.transparent);
    SetDepthWrite(!material.transparent);
    SetCull(!material.doubleSided);
    return true;
}

namespace {

// The mesh vertex attributes, read from the bound array buffer starting `base` bytes in.
void MeshVertexLayout(std::size_t base) {
    const GLsizei stride = sizeof(MeshVertex);
    // With an array buffer bound, GL reads the pointer argument as a byte offset into that buffer.
    // The calls below record both buffer and offset in the bound vertex array, so both must be
    // bound beforehand.
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshVertex, uv)));
}

} // namespace

// Brings the GPU copy up to date and returns it. The vertex array is not necessarily bound on
// return, because an unchanged mesh returns early; callers compare currentVao themselves. An empty
// mesh yields an index count of 0, which they must skip.
GlDevice::GpuMesh& GlDevice::Upload(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    // A new mesh may live where a released one did; the stale copy's buffers are simply reused.
    if (g.owner.expired()) {
        g.owner = mesh;
        g.version = ~std::uint64_t{0};
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // The vertex array comes first, since the index buffer binding and the attribute layout
        // are stored in it.
        glBindVertexArray(g.vao);
        currentVao = g.vao;
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        MeshVertexLayout(0);
    }
    if (g.version == mesh->Version()) return g;
    g.version = mesh->Version();

    std::vector<MeshVertex>& vertices = scratchVertices;
    // Fills scratch vectors shared by all meshes, so their contents hold only until the next
    // upload.
    mesh->BuildVertices(vertices, scratchIndices);
    g.indexCount = static_cast<int>(scratchIndices.size());
    // Binding the index buffer below changes the bound vertex array, so this mesh's own has to be
    // bound or another mesh would get these indices.
    if (currentVao != g.vao) {
        glBindVertexArray(g.vao);
        currentVao = g.vao;
    }
    const std::size_t vertexBytes = vertices.size() * sizeof(MeshVertex);
    const std::size_t indexBytes = scratchIndices.size() * sizeof(std::uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Grow the buffers only when the mesh outgrows them; a mesh that changes every frame keeps its storage.
    if (vertexBytes > g.vboBytes) {
        // Gives the same buffer name new storage, so both this vertex array and the instanced one
        // stay valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices.data(), GL_DYNAMIC_DRAW);
        g.vboBytes = vertexBytes;
    } else if (vertexBytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    if (indexBytes > g.iboBytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), scratchIndices.data(),
                     GL_DYNAMIC_DRAW);
        g.iboBytes = indexBytes;
    } else if (indexBytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                        scratchIndices.data());
    }
    return g;
}

// Does nothing without a program in use. The mesh is uploaded here if it is new or changed.
void GlDevice::Draw(const std::shared_ptr<Mesh>& mesh, const glm::mat4& model) {
    if (!current || !mesh) return;
    GpuMesh& g = Upload(mesh);
    if (g.indexCount == 0) return;
    if (currentVao != g.vao) {
        glBindVertexArray(g.vao);
        currentVao = g.vao;
    }
    const Shader::Common& c = current->common;
    // Keeps normals perpendicular to surfaces under uneven scale: a model scaled by (2, 1, 1)
    // scales normals by (0.5, 1, 1). Lengths are not preserved.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    if (c.model >= 0) glUniformMatrix4fv(c.model, 1, GL_FALSE, glm::value_ptr(model));
    if (c.normalMatrix >= 0) glUniformMatrix3fv(c.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (current->instancedModel) SetModelInputs(model, normalMatrix);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
}

// Supplies the inputs that DrawInstanced feeds from a buffer, so one shader serves both single and
// instanced draws. A matrix attribute takes one location per column: four for the model, three for
// the normal matrix.
void GlDevice::SetModelInputs(const glm::mat4& model, const glm::mat3& normal) {
    // With no array bound at these locations, every vertex of the draw reads these values.
    for (int i = 0; i < 4; ++i)
        glVertexAttrib4fv(static_cast<GLuint>(Shader::INSTANCE_MODEL_LOCATION + i), glm::value_ptr(model[i]));
    for (int i = 0; i < 3; ++i)
        glVertexAttrib3fv(static_cast<GLuint>(Shader::INSTANCE_NORMAL_LOCATION + i),
                          glm::value_ptr(normal[i]));
}

int GlDevice::DrawInstanced(const std::shared_ptr<Mesh>& mesh, std::span<const InstanceTransform> instances) {
    if (!current || !mesh || instances.empty()) return 0;
    // A single copy gains nothing from the instance buffer, and a shader without instance inputs
    // cannot use it. Both cases go through Draw, which works out the normal matrix from the model
    // and ignores the one supplied.
    if (!current->instancedModel || instances.size() == 1) {
        for (const InstanceTransform& instance : instances)
            Draw(mesh, instance.model);
        return static_cast<int>(instances.size());
    }
    GpuMesh& g = Upload(mesh);
    if (g.indexCount == 0) return 0;
    if (!instanceBuffer.vbo) glGenBuffers(1, &instanceBuffer.vbo);
    // A separate vertex array keeps the instance arrays enabled here only. In the plain one they
    // stay off, which SetModelInputs relies on.
    if (!g.instancedVao) {
        glGenVertexArrays(1, &g.instancedVao);
        glBindVertexArray(g.instancedVao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        MeshVertexLayout(0);
        // Seven consecutive locations, four model columns then three normal columns, so the normal
        // location must directly follow the model's. Divisor 1 moves each on once per instance
        // instead of once per vertex.
        for (int i = 0; i < 7; ++i) {
            glEnableVertexAttribArray(static_cast<GLuint>(Shader::INSTANCE_MODEL_LOCATION + i));
            glVertexAttribDivisor(static_cast<GLuint>(Shader::INSTANCE_MODEL_LOCATION + i), 1);
        }
    }
    glBindVertexArray(g.instancedVao);
    currentVao = g.instancedVao;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.vbo);
    const std::size_t bytes = instances.size_bytes();
    // From an empty buffer, a draw of 20000 bytes allocates 20000, as that exceeds 16 KiB. A
    // further 10000 would need 30000, so the capacity doubles to 40000 and writing starts again at
    // 0.
    if (instanceBuffer.used + bytes > instanceBuffer.capacity) {
        // New, larger storage; the draws already made from the old one keep it until they are done.
        instanceBuffer.capacity =
            std::max<std::size_t>({instanceBuffer.capacity * 2, 16 * 1024, instanceBuffer.used + bytes});
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBuffer.capacity), nullptr,
                     GL_DYNAMIC_DRAW);
        instanceBuffer.used = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(instanceBuffer.used),
                    static_cast<GLsizeiptr>(bytes), instances.data());
    const GLsizei stride = sizeof(InstanceTransform);
    const std::size_t base = instanceBuffer.used;
    // Set again on every draw because each one's instances start at a new offset. The pointers
    // take the array buffer bound now, which must be the instance buffer.
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(
            static_cast<GLuint>(Shader::INSTANCE_MODEL_LOCATION + i), 4, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(InstanceTransform, model) + i * sizeof(glm::vec4)));
    for (int i = 0; i < 3; ++i)
        glVertexAttribPointer(static_cast<GLuint>(Shader::INSTANCE_NORMAL_LOCATION + i), 3, GL_FLOAT,
                              GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceTransform, normal) +
                                                            i * sizeof(glm::vec3)));
    instanceBuffer.used += bytes;
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    return 1;
}

namespace {

// Grows a buffer bound to `target` to hold at least `needed` bytes; the old contents are dropped.
std::size_t Grow(GLenum target, std::size_t capacity, std::size_t needed) {
    // Starts at 64 KiB and doubles: from capacity 0, a need of 100000 bytes gives 131072. Callers
    // must reset their write position, as nothing written earlier is in the new storage.
    std::size_t size = std::max<std::size_t>(capacity, 64 * 1024);
    while (size < needed)
        size *= 2;
    glBufferData(target, static_cast<GLsizeiptr>(size), nullptr, GL_DYNAMIC_DRAW);
    return size;
}

} // namespace

// Appends this draw's vertices and indices after those of earlier draws in the frame. Indices
// count from 0 within the given span: after 4000 bytes of earlier vertices, the attributes start
// at byte 4000 and index 0 is still this draw's first vertex.
void GlDevice::DrawStream(std::span<const MeshVertex> vertices, std::span<const std::uint32_t> indices) {
    if (!current || vertices.empty() || indices.empty()) return;
    if (!stream.vao) {
        glGenVertexArrays(1, &stream.vao);
        glGenBuffers(1, &stream.vbo);
        glGenBuffers(1, &stream.ibo);
    }
    // Bound before the index buffer, whose binding is stored in the vertex array.
    glBindVertexArray(stream.vao);
    currentVao = stream.vao;
    glBindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.ibo);
    const std::size_t vertexBytes = vertices.size_bytes();
    const std::size_t indexBytes = indices.size_bytes();
    // Out of room: new, larger storage; what was drawn from the old one stays valid for those draws.
    if (stream.vertexUsed + vertexBytes > stream.vertexCapacity) {
        // Vertices and indices grow separately, so one may restart at 0 while the other keeps
        // appending.
        stream.vertexCapacity = Grow(GL_ARRAY_BUFFER, stream.vertexCapacity, stream.vertexUsed + vertexBytes);
        stream.vertexUsed = 0;
    }
    if (stream.indexUsed + indexBytes > stream.indexCapacity) {
        stream.indexCapacity =
            Grow(GL_ELEMENT_ARRAY_BUFFER, stream.indexCapacity, stream.indexUsed + indexBytes);
        stream.indexUsed = 0;
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(stream.vertexUsed),
                    static_cast<GLsizeiptr>(vertexBytes), vertices.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(stream.indexUsed),
                    static_cast<GLsizeiptr>(indexBytes), indices.data());
    // GLES 3.0 has no base-vertex draws, so the attributes start at this draw's vertices instead.
    MeshVertexLayout(stream.vertexUsed);
    const Shader::Common& c = current->common;
    const glm::mat4 identity(1.0f);
    // The vertices are already in world space, so the identity replaces whatever model matrix an
    // earlier draw left in this program.
    if (c.model >= 0) glUniformMatrix4fv(c.model, 1, GL_FALSE, glm::value_ptr(identity));
    if (c.normalMatrix >= 0) glUniformMatrix3fv(c.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1.0f)));
    if (current->instancedModel) SetModelInputs(identity, glm::mat3(1.0f));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(stream.indexUsed));
    stream.vertexUsed += vertexBytes;
    stream.indexUsed += indexBytes;
}

// Skips a box equal to the remembered one. It does not switch the scissor test on; BeginCamera and
// Begin2D do that.
void GlDevice::Scissor(const PixelRect& rect) {
    if (rect.x == scissor.x && rect.y == scissor.y && rect.width == scissor.width &&
        rect.height == scissor.height)
        return;
    scissor = rect;
    // GL rejects negative sizes, so they become 0, a box that lets nothing through.
    glScissor(rect.x, rect.y, std::max(rect.width, 0), std::max(rect.height, 0));
}

// An invalid shader is refused before any state changes. The next BeginCamera turns the depth test
// back on, and the next BindMaterial sets blending, culling and depth writing again.
bool GlDevice::Begin2D(const PixelRect& view, Shader& shader) {
    if (!shader.IsValid()) return false;
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    // Forgets the old box so the view's box is sent to GL even when the two are equal.
    scissor = {-1, -1, -1, -1};
    Scissor(view);
    glDisable(GL_DEPTH_TEST);
    SetDepthWrite(false);
    SetBlend(true);
    SetCull(false);
    UseProgram(&shader);
    glActiveTexture(GL_TEXTURE0);
    return true;
}

// Callers with their own vertex arrays bind through here to keep currentVao true; a direct bind
// would let a later Draw skip binding its own array.
void GlDevice::BindVertexArray(unsigned vao) {
    if (currentVao == vao) return;
    glBindVertexArray(vao);
    currentVao = vao;
}

void GlDevice::BindTexture(const std::shared_ptr<Texture>& texture) {
    // Unit 0 is selected first, so an upload inside TextureId also lands on it.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(texture));
}

void GlDevice::EndFrame() {
    // Entries are dropped here rather than when a mesh dies, so the deletion happens while the
    // device is in use. Erasing hands back the next entry, so only the other branch advances.
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            if (it->second.instancedVao) glDeleteVertexArrays(1, &it->second.instancedVao);
            // Deleting the bound vertex array makes GL fall back to 0, and the name may be given
            // out again. A stale value here could make a new array look already bound.
            if (currentVao == it->second.vao || currentVao == it->second.instancedVao) currentVao = 0;
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    // Leaves no array bound, so an index buffer bound by other code after the frame cannot alter a
    // mesh's vertex array.
    glBindVertexArray(0);
    currentVao = 0;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR && !errorReported) {
        // Never reset, so one error is logged in the device's lifetime and a fault that repeats
        // each frame does not flood the log.
        errorReported = true;
        Log::Error(fmt::format("Renderer: GL error 0x{:04X} during the frame (reported once)", error));
    }
}

void GlDevice::Finish() const {
    glFinish();
}

// Replaces the contents of out, and returns false without touching it when either dimension is
// zero or less.
bool GlDevice::ReadPixels(glm::ivec2 drawableSize, PixelImage& out) const {
    if (drawableSize.x <= 0 || drawableSize.y <= 0) return false;
    out = PixelImage(drawableSize.x, drawableSize.y);
    // Rows are written with no padding between them, to match the image's storage.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, drawableSize.x, drawableSize.y, GL_RGBA, GL_UNSIGNED_BYTE, out.Data().data());
    // GL reads from the bottom row up. Blending leaves partial alpha behind, which a picture must not keep.
    out.FlipVertically();
    // Alpha is the fourth byte of each RGBA pixel: bytes 3, 7, 11 and so on.
    for (std::size_t i = 3; i < out.Data().size(); i += 4)
        out.Data()[i] = 255;
    return true;
}

} // namespace engine
