/*
 * Reads the trash tuning from JSON over built-in defaults, writes it back, and turns each kind
 * into a template that builds a trigger sphere. Load starts from a default object and fills it
 * step by step, so an early return still hands back usable settings. ToJson writes the same member
 * names and version that Load looks for.
 */
#include "game/level/TrashSettings.h"

#include "engine/core/SceneObject.h"
#include "engine/data/DataReader.h"
#include "engine/physics/SphereCollider.h"
#include "game/util/DataFile.h"

#include <optional>

namespace game {

namespace {
using Range = engine::DataReader::Range;
} // namespace

TrashSettings TrashSettings::Load(const std::filesystem::path& file, std::string_view shown) {
    TrashSettings settings;
    engine::DataReader reader{std::string(shown)};
    const std::optional<nlohmann::json> root = reader.ReadFile(file);
    if (!root || !reader.IsObject(*root) || !reader.ExactVersion(*root, FORMAT_VERSION)) return settings;
    reader.Number(*root, "", "trashDensity", settings.trashDensity, Range::Closed(0.1, 1000.0));

    const nlohmann::json* kinds = nullptr;
    {
        const engine::DataReader::Outcome kept(reader, "the default kinds are used");
        kinds = reader.Array(*root, "", "kinds");
    }
    if (!kinds) return settings;
    // The three default kinds go only once an array was found, so an empty array leaves no kinds
    // at all.
    settings.kinds.clear();
    for (std::size_t i = 0; i < kinds->size(); ++i) {
        const nlohmann::json& entry = (*kinds)[i];
        const std::string field = engine::DataReader::Item("kinds", i);
        Kind kind{""};
        {
            const engine::DataReader::Outcome leftOut(reader, "left out");
            if (!reader.IsObject(entry, field) ||
                !reader.String(entry, field, "name", kind.name, engine::DataReader::Need::Required))
                continue;
        }
        // The result is not checked: a bad radius does not drop the kind the way a bad name does.
        reader.Number(entry, field, "radius", kind.radius, Range::Closed(0.01, 5.0));
        settings.kinds.push_back(std::move(kind));
    }
    return settings;
}

nlohmann::ordered_json TrashSettings::ToJson() const {
    nlohmann::ordered_json out = {{"version", FORMAT_VERSION}, {"trashDensity", trashDensity}};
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
        // The radius is captured by value, since a template can be run after these settings are
        // gone.
        templates.emplace_back(kind.name, [radius](engine::SceneObject& root) {
            auto& sphere = root.AddComponent<engine::SphereCollider>();
            sphere.radius = radius;
            sphere.isTrigger = true;
        });
    }
    return templates;
}

} // namespace game
