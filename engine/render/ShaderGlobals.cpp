/*
 * Keeps the global values in a flat list searched by name, with a version that moves only when the
 * stored contents do.
 */
#include "engine/render/ShaderGlobals.h"

namespace engine {

// The pointer refers into the vector, so a Store that adds an entry may invalidate it.
const ShaderGlobals::Entry* ShaderGlobals::Find(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

void ShaderGlobals::Store(std::string_view name, bool isFloat, glm::vec4 value) {
    for (Entry& e : entries)
        if (e.name == name) {
            // Setting the same value every frame leaves the version alone, so it signals no new
            // upload.
            if (e.isFloat == isFloat && e.value == value) return;
            e.isFloat = isFloat;
            e.value = value;
            ++version;
            return;
        }
    entries.push_back({std::string(name), isFloat, value});
    ++version;
}

void ShaderGlobals::SetFloat(std::string_view name, float value) {
    Store(name, true, glm::vec4(value, 0, 0, 0));
}
void ShaderGlobals::SetVector(std::string_view name, glm::vec4 value) {
    Store(name, false, value);
}

// The stored kind is not checked: a vector entry yields its x.
float ShaderGlobals::GetFloat(std::string_view name, float fallback) const {
    const Entry* e = Find(name);
    return e ? e->value.x : fallback;
}

glm::vec4 ShaderGlobals::GetVector(std::string_view name, glm::vec4 fallback) const {
    const Entry* e = Find(name);
    return e ? e->value : fallback;
}

} // namespace engine
