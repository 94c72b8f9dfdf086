// Named values every shader can read: set once by game code (the world bend, for example) and uploaded by
// the renderer to each shader that declares a uniform of that name. Floats go to float uniforms, vectors and
// colours to vec4 uniforms. A shader without the uniform simply ignores the value.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ShaderGlobals {
public:
    struct Entry {
        std::string name;
        bool isFloat = true;
        glm::vec4 value{0.0f}; // a float is value.x
    };

    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, glm::vec4 value);
    void SetColor(std::string_view name, glm::vec4 value) { SetVector(name, value); }
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    glm::vec4 GetVector(std::string_view name, glm::vec4 fallback = glm::vec4(0.0f)) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const std::vector<Entry>& Entries() const { return entries; }

    // Bumped on every change that alters a value; starts at 1 so a fresh shader always takes an upload.
    std::uint64_t Version() const { return version; }

private:
    const Entry* Find(std::string_view name) const;
    void Store(std::string_view name, bool isFloat, glm::vec4 value);

    std::vector<Entry> entries;
    std::uint64_t version = 1;
};

} // namespace engine
