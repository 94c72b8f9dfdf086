// Names of the 32 object layers. Layers group objects for rendering (camera culling) and for the physics
// collision matrix.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;

    Layers() { names[DEFAULT] = "Default"; }
    void Define(int layer, std::string name) {
        if (layer >= 0 && layer < COUNT) names[layer] = std::move(name);
    }
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const {
        for (int i = 0; i < COUNT; ++i)
            if (!names[i].empty() && names[i] == name) return i;
        return -1;
    }
    const std::string& LayerToName(int layer) const {
        static const std::string empty;
        return layer >= 0 && layer < COUNT ? names[layer] : empty;
    }
    static unsigned Mask(int layer) { return layer >= 0 && layer < COUNT ? 1u << layer : 0u; }

private:
    std::array<std::string, COUNT> names;
};

} // namespace engine
