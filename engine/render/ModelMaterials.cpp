/*
 * Makes each material on first request and hands out the same pointer afterwards, so a colour
 * change reaches every holder.
 */
#include "engine/render/ModelMaterials.h"

namespace engine {

const std::shared_ptr<Material>& ModelMaterials::Colored() {
    if (!colored) {
        colored = std::make_shared<Material>("Lit", "ModelColors");
        colored->SetColor(glm::vec4(1.0f));
    }
    return colored;
}

// The reference points into the map, so a later SetSlot for the same name changes what it refers
// to; copy the pointer to keep this material.
const std::shared_ptr<Material>& ModelMaterials::Slot(std::string_view name) {
    auto it = slots.find(name);
    if (it == slots.end()) {
        const ModelPalette::Slot* look = palette.FindSlot(name);
        auto material = std::make_shared<Material>(look ? look->shader : "Lit", std::string(name));
        material->SetColor(look ? look->color : glm::vec4(1.0f));
        it = slots.emplace(std::string(name), std::move(material)).first;
    }
    return it->second;
}

// Called before the first Slot for a name, this keeps the palette's default from being used.
void ModelMaterials::SetSlot(std::string name, std::shared_ptr<Material> material) {
    slots[std::move(name)] = std::move(material);
}

std::vector<std::string> ModelMaterials::SlotNames() const {
    std::vector<std::string> out;
    for (const auto& [name, material] : slots)
        out.push_back(name);
    return out;
}

} // namespace engine
