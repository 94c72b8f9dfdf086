/*
 * Properties live in a flat list searched by exact name, so each name has one entry. Setters go
 * through Slot, which finds or creates that entry and bumps the version; getters go through Find
 * and return the fallback, or null for textures, when the name is missing or the kind doesn't fit.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string shader, std::string name) : name(std::move(name)), shader(std::move(shader)) {}

const MaterialProperty* Material::Find(std::string_view property) const {
    for (const MaterialProperty& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

MaterialProperty& Material::Slot(std::string_view property, MaterialProperty::Kind kind) {
    // Counts even when the same value is set again.
    ++version;
    for (MaterialProperty& p : properties)
        if (p.name == property) {
            // A name can change kind; its entry is reused, never duplicated.
            p.kind = kind;
            return p;
        }
    // May reallocate the list, so the returned reference holds only until the next new property.
    MaterialProperty& p = properties.emplace_back();
    p.name = std::string(property);
    p.kind = kind;
    return p;
}

void Material::SetFloat(std::string_view property, float value) {
    MaterialProperty& p = Slot(property, MaterialProperty::Kind::Float);
    p.value = glm::vec4(value, 0.0f, 0.0f, 0.0f);
    p.texture.reset();
}

void Material::SetVector(std::string_view property, glm::vec4 value) {
    MaterialProperty& p = Slot(property, MaterialProperty::Kind::Vector);
    p.value = value;
    p.texture.reset();
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    MaterialProperty& p = Slot(property, MaterialProperty::Kind::Texture);
    p.texture = std::move(texture);
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const MaterialProperty* p = Find(property);
    return p && p->kind != MaterialProperty::Kind::Texture ? p->value.x : fallback;
}

glm::vec4 Material::GetVector(std::string_view property, glm::vec4 fallback) const {
    const MaterialProperty* p = Find(property);
    // A float reads back as a vector with zeros: 0.5 gives (0.5, 0, 0, 0).
    return p && p->kind != MaterialProperty::Kind::Texture ? p->value : fallback;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const MaterialProperty* p = Find(property);
    return p && p->kind == MaterialProperty::Kind::Texture ? p->texture : nullptr;
}

} // namespace engine
