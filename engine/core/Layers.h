// Names of the 32 object layers. Layers group objects for rendering (camera culling) and for the physics
// collision matrix.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;

    Layers() { names[kDefault] = "Default"; }
    void Define(int layer, std::string name) {
        if (layer >= 0 && layer < kCount) names[layer] = std::move(name);
    }
    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const {
        for (int i = 0; i < kCount; ++i)
            if (!names[i].empty() && names[i] == name) return i;
        return -1;
    }
    const std::string& LayerToName(int layer) const {
        static const std::string empty;
        return layer >= 0 && layer < kCount ? names[layer] : empty;
    }
    static unsigned Mask(int layer) { return layer >= 0 && layer < kCount ? 1u << layer : 0u; }

private:
    std::array<std::string, kCount> names;
};

} // namespace engine
