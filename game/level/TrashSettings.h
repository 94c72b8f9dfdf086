// The trash scattered along every level, as a data file (data/tuning/trash.json): the spacing `trashDensity`
// of the level controller and the kinds of trash item. Each kind becomes a template of a small trigger sphere
// named after the kind; the boat swallows whatever trigger it touches that is not an obstacle. The look of
// each kind comes with the models. Bad members log one error naming them and keep their defaults; a bad kind
// is left out.
// Peers: GameScene gives the level controller the density and the templates.
#pragma once

#include "engine/core/Template.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TrashSettings {
public:
    static constexpr int FORMAT_VERSION = 1;

    struct Kind {
        std::string name;
        float radius = 0.25f; // world units, of the trigger sphere
        bool operator==(const Kind&) const = default;
    };

    float trashDensity = 1.25f; // world units between two items along a path
    std::vector<Kind> kinds = {{"Bottle", 0.25f}, {"Can", 0.2f}, {"Bag", 0.3f}};

    bool operator==(const TrashSettings&) const = default;

    static TrashSettings Load(const std::filesystem::path& file, std::string_view shown);
    nlohmann::ordered_json ToJson() const;
    bool Save(const std::filesystem::path& file, std::string_view shown) const;
    std::vector<engine::Template> MakeTemplates() const;
};

} // namespace game
