// The materials models are drawn with, shared by every instance: one "Lit" material for all fixed-colour
// parts (their colour is in the vertex colours, which the shader multiplies by the material's white), and
// one material per named slot ("Ground", "Water", "Foliage", "Rock"...). Recolouring a slot's material
// recolours that slot in every model at once, which is how a visual preset changes the scenery. A slot is
// made on first use from the palette's default for it (Lit and white when the palette has none); the game may
// put its own material in a slot before models are instantiated. Used by ModelBuilder and ModelLibrary.
#pragma once

#include "engine/render/Material.h"
#include "engine/render/ModelPalette.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ModelMaterials {
public:
    explicit ModelMaterials(ModelPalette palette = {}) : palette(std::move(palette)) {}

    const std::shared_ptr<Material>& Colored();
    const std::shared_ptr<Material>& Slot(std::string_view name);
    // Instances made from now on draw this slot with `material`; earlier ones keep the one they hold.
    void SetSlot(std::string name, std::shared_ptr<Material> material);
    bool HasSlot(std::string_view name) const { return slots.find(name) != slots.end(); }
    // The slots made or set so far.
    std::vector<std::string> SlotNames() const;

private:
    ModelPalette palette;
    std::shared_ptr<Material> colored;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> slots;
};

} // namespace engine
