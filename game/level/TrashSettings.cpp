/*
 * Turns the trash tuning file into a settings value and back. Load starts from the built-in
 * defaults and overwrites them step by step, so every early return still hands back usable
 * settings. ToJson writes the members Load reads, and MakeTemplates gives one template per kind,
 * in the order of `kinds`.
 */
#include "game/level/TrashSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"
#include "game/util/DataFile.h"

#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace game {

TrashSettings TrashSettings::Load(const std::filesystem::path& file, std::string_view shown) {
    TrashSettings settings;
    const std::optional<nlohmann::json> root = DataFile::Read(file, shown);
    if (!root) return settings;
    if (!root->is_object()) {
        DataFile::Error(shown, "", "expected a JSON object; the default trash is used");
        return settings;
    }
    if (!DataFile::CheckVersion(*root, kFormatVersion, shown)) return settings;
    DataFile::ReadNumber(*root, "trashDensity", settings.trashDensity, 0.1f, 1000.0f, shown);

    const auto kinds = root->find("kinds");
    if (kinds == root->end()) return settings;
    if (!kinds->is_array()) {
        DataFile::Error(shown, "kinds",
                        "expected an array of {\"name\", \"radius\"}; the default kinds are used");
        return settings;
    }
    // Cleared only once the file is known to hold an array, because the list replaces the default
    // kinds instead of extending them. An empty array therefore means no trash kinds, while a file
    // without "kinds" keeps Bottle, Can and Bag.
    settings.kinds.clear();
    for (std::size_t i = 0; i < kinds->size(); ++i) {
        const nlohmann::json& entry = (*kinds)[i];
        // Counts places in the file, not in `settings.kinds`: if entry 0 is left out, entry 1 is
        // still reported as kinds[1] though it is stored first.
        const std::string field = fmt::format("kinds[{}]", i);
        if (!entry.is_object()) {
            DataFile::Error(shown, field, "expected an object {\"name\", \"radius\"}; left out");
            continue;
        }
        const auto name = entry.find("name");
        if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
            DataFile::Error(shown, field + ".name", "expected a non-empty string; left out");
            continue;
        }
        Kind kind{name->get<std::string>()};
        // The result is not checked, so a kind with a valid name is kept whatever its radius;
        // `kind.radius` starts at 0.25.
        DataFile::ReadNumber(entry, "radius", kind.radius, 0.01f, 5.0f, shown, field);
        settings.kinds.push_back(std::move(kind));
    }
    return settings;
}

nlohmann::ordered_json TrashSettings::ToJson() const {
    nlohmann::ordered_json out = {{"version", kFormatVersion}, {"trashDensity", trashDensity}};
    out["kinds"] = nlohmann::ordered_json::array();
    for (const Kind& kind : kinds)
        out["kinds"].push_back({{"name", kind.name}, {"radius", kind.radius}});
    return out;
}

bool TrashSettings::Save(const std::filesystem::path& file, std::string_view shown) const {
    return DataFile::Write(file, ToJson(), shown);
}

std::vector<engine::Template> TrashSettings::MakeTemplates() const {
    std::vector<engine::Template> templates;
    for (const Kind& kind : kinds) {
        const float radius = kind.radius;
        // The radius is captured by value because the templates may outlive these settings, as
        // they do in GameScene::Build.
        templates.emplace_back(kind.name, [radius](engine::SceneObject& root) {
            auto& sphere = root.AddComponent<engine::SphereCollider>();
            sphere.radius = radius;
            sphere.isTrigger = true;
        });
    }
    return templates;
}

} // namespace game
