// The named colours the model files paint with, and the default look of each shared material slot. Model
// parts name a colour ("hullRed") or give it as "#rrggbb" / "#rrggbbaa"; one palette keeps the whole set of
// models in a small, friendly range of colours. Slots ("Ground", "Foliage", "Rock"...) are the shared
// materials the game recolours per visual preset; the palette gives each its shader and starting colour.
// Loaded from palette.json beside the models (ModelLibrary); read by ModelDescription and ModelMaterials.
#pragma once

#include "engine/data/FileSource.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ModelPalette {
public:
    static constexpr int VERSION = 1;

    struct Slot {
        std::string shader = "Lit";
        glm::vec4 color{1.0f};
        bool operator==(const Slot&) const = default;
    };

    // "#rrggbb" or "#rrggbbaa"; nothing for any other text.
    static std::optional<glm::vec4> ParseHex(std::string_view text);
    // A hex colour or a palette name.
    std::optional<glm::vec4> Resolve(std::string_view text) const;

    void SetColor(std::string name, glm::vec4 color) { colors[std::move(name)] = color; }
    std::optional<glm::vec4> FindColor(std::string_view name) const;
    std::vector<std::string> ColorNames() const;

    void SetSlot(std::string name, Slot slot) { slots[std::move(name)] = std::move(slot); }
    const Slot* FindSlot(std::string_view name) const;
    std::vector<std::string> SlotNames() const;

    // Reads {"version", "colors": {name: colour}, "slots": {name: {"shader", "color"}}}. Bad entries are
    // logged ("file: colors.red: ...") and left out; a file that cannot be read gives an empty palette.
    static ModelPalette Load(const std::filesystem::path& path,
                             const FileSource& source = FileSource::Platform());
    static ModelPalette Parse(std::string_view text, std::string_view file);

private:
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::map<std::string, Slot, std::less<>> slots;
};

} // namespace engine
