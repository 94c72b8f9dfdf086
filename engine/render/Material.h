// How a surface is drawn: a shader name and a block of named properties the shader reads as uniforms of the
// same name ("_Color", "_MainTex", "_FillAmount", "_Ratio"...). Floats go to float uniforms, colours and
// vectors to vec4 uniforms, textures to samplers. A material is shared by every MeshRenderer that holds it,
// so recolouring a shared material recolours all of them; MeshRenderer::OwnMaterial() makes a private copy.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MaterialProperty {
    enum class Kind { Float, Vector, Texture };
    std::string name;
    Kind kind = Kind::Float;
    glm::vec4 value{0.0f}; // a float is value.x
    std::shared_ptr<Texture> texture;
};

class Material {
public:
    static constexpr int QUEUE_OPAQUE = 2000;
    static constexpr int QUEUE_TRANSPARENT = 3000;

    explicit Material(std::string shader = "Lit", std::string name = "");

    std::string name;
    std::string shader; // a name in the renderer's shader library
    // Draw order within the opaque or the transparent pass; lower first.
    int renderQueue = QUEUE_OPAQUE;
    // Alpha blended, no depth writes, drawn after all opaque surfaces from back to front.
    bool transparent = false;
    // Drawn from both sides (lighting follows the side seen).
    bool doubleSided = false;

    void SetFloat(std::string_view property, float value);
    void SetVector(std::string_view property, glm::vec4 value);
    void SetColor(std::string_view property, glm::vec4 value) { SetVector(property, value); }
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    glm::vec4 GetVector(std::string_view property, glm::vec4 fallback = glm::vec4(0.0f)) const;
    glm::vec4 GetColor(std::string_view property, glm::vec4 fallback = glm::vec4(1.0f)) const {
        return GetVector(property, fallback);
    }
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const { return Find(property) != nullptr; }
    const std::vector<MaterialProperty>& Properties() const { return properties; }

    // The main colour and texture.
    void SetColor(glm::vec4 value) { SetVector("_Color", value); }
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }

    // Bumped on every change; the renderer uses it to know when to upload again.
    std::uint64_t Version() const { return version; }

private:
    const MaterialProperty* Find(std::string_view property) const;
    MaterialProperty& Slot(std::string_view property, MaterialProperty::Kind kind);

    std::vector<MaterialProperty> properties;
    std::uint64_t version = 0;
};

} // namespace engine
