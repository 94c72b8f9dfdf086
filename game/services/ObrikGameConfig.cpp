/*
 * Moves values between the configuration record and JSON through one table, REMOTE_KEYS, which
 * pairs each remote key with a pointer to its member. Overlaying walks the incoming object, looks
 * each name up in the table and reads the value into the member found; ToJson walks the table in
 * the other direction. A field without a row in the table would be neither read nor written.
 */
#include "game/services/ObrikGameConfig.h"

#include "engine/data/DataReader.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace game {
namespace {

using Field = std::variant<int ObrikGameConfig::*, float ObrikGameConfig::*, std::string ObrikGameConfig::*>;

// The variant's alternative carries the field's type, so a row needs no separate type tag. A new
// field type needs another alternative in Field and a matching Read overload.
struct RemoteKey {
    const char* name;
    Field field;
};

// The one place that ties a remote key to its field; declaration order.
const RemoteKey REMOTE_KEYS[] = {
    {"none", &ObrikGameConfig::none},
    {"rate_us_after_level", &ObrikGameConfig::rate_us_after_level},
    {"continue_count", &ObrikGameConfig::continue_count},
    {"no_thanks_delay", &ObrikGameConfig::no_thanks_delay},
    {"environment_color", &ObrikGameConfig::environment_color},
    {"environment_rotation_enabled", &ObrikGameConfig::environment_rotation_enabled},
    {"environment_rotation_list", &ObrikGameConfig::environment_rotation_list},
    {"environment_rotation_threshold", &ObrikGameConfig::environment_rotation_threshold},
    {"haptic_enabled", &ObrikGameConfig::haptic_enabled},
    {"disabled_levels_version", &ObrikGameConfig::disabled_levels_version},
    {"camera_index", &ObrikGameConfig::camera_index},
    {"continue_min_progress_required", &ObrikGameConfig::continue_min_progress_required},
    {"reward_gamewinbasic_min", &ObrikGameConfig::reward_gamewinbasic_min},
    {"reward_gamewinbasic_max", &ObrikGameConfig::reward_gamewinbasic_max},
    {"reward_gamewinspecial_min", &ObrikGameConfig::reward_gamewinspecial_min},
    {"reward_gamewinspecial_max", &ObrikGameConfig::reward_gamewinspecial_max},
    {"customize_prices_firstpage", &ObrikGameConfig::customize_prices_firstpage},
};

// Returns null for an unknown name, which the caller turns into a warning. The pointer refers to
// the static table and stays valid.
const RemoteKey* FindKey(std::string_view name) {
    for (const auto& key : REMOTE_KEYS)
        if (name == key.name) return &key;
    return nullptr;
}

// The three Read overloads differ in the type of `out`, which lets the visitor in Overlay choose
// the right reader call at compile time.
bool Read(engine::DataReader& reader, const nlohmann::json& remote, const char* key, int& out) {
    return reader.Int(remote, "", key, out);
}

// No range is imposed here; limiting a value is left to the code that uses it.
bool Read(engine::DataReader& reader, const nlohmann::json& remote, const char* key, float& out) {
    return reader.Number(remote, "", key, out, engine::DataReader::Range::Any());
}

bool Read(engine::DataReader& reader, const nlohmann::json& remote, const char* key, std::string& out) {
    return reader.String(remote, "", key, out, engine::DataReader::Need::Optional, true);
}

// A remote value of the wrong kind only warns: the record keeps its default and the game goes on.
void Overlay(ObrikGameConfig& config, engine::DataReader& reader, const nlohmann::json& remote) {
    if (!reader.IsObject(remote)) return;
    // Only keys present in `remote` are visited, so fields it leaves out keep their current value,
    // including one set by an earlier overlay.
    for (const auto& [name, value] : remote.items()) {
        const RemoteKey* key = FindKey(name);
        if (!key) {
            reader.Warning(name, "unknown remote key, ignored");
            continue;
        }
        // The visitor receives the typed member pointer, so config.*member is an int, float or
        // string reference: "continue_count" reaches the int overload, "no_thanks_delay" the float
        // one.
        std::visit([&](auto member) { Read(reader, remote, key->name, config.*member); }, key->field);
    }
}

} // namespace

void ObrikGameConfig::Overlay(const nlohmann::json& remote, std::string_view origin) {
    engine::DataReader reader(std::string(origin), engine::LogLevel::Warning);
    // The namespace has to be spelled out, because inside the class the plain name Overlay finds
    // the member function.
    game::Overlay(*this, reader, remote);
}

bool ObrikGameConfig::OverlayFromFile(const std::filesystem::path& file) {
    engine::DataReader reader(file.string(), engine::LogLevel::Warning);
    const std::optional<nlohmann::json> doc = reader.ReadFile(file, MAX_OVERRIDE_BYTES);
    if (!doc) return false;
    game::Overlay(*this, reader, *doc);
    // A file that parses but holds, say, an array has changed nothing and returns false. An object
    // returns true even if some of its keys were skipped with a warning.
    return doc->is_object();
}

nlohmann::json ObrikGameConfig::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& key : REMOTE_KEYS)
        std::visit([&](auto member) { out[key.name] = this->*member; }, key.field);
    return out;
}

} // namespace game
