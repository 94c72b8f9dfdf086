#include "game/services/ObrikGameConfig.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <variant>

namespace game {
namespace {

using Field = std::variant<int ObrikGameConfig::*, float ObrikGameConfig::*, std::string ObrikGameConfig::*>;

struct RemoteKey {
    const char* name;
    Field field;
};

// The one place that ties a remote key to its field; declaration order.
const RemoteKey kRemoteKeys[] = {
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

const RemoteKey* FindKey(std::string_view name) {
    for (const auto& key : kRemoteKeys)
        if (name == key.name) return &key;
    return nullptr;
}

bool Read(const nlohmann::json& value, int& out) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (!value.is_number_integer()) return false;
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
}

bool Read(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool Read(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

const char* Expected(int ObrikGameConfig::*) {
    return "a 32-bit integer";
}
const char* Expected(float ObrikGameConfig::*) {
    return "a number";
}
const char* Expected(std::string ObrikGameConfig::*) {
    return "a string";
}

} // namespace

void ObrikGameConfig::Overlay(const nlohmann::json& remote, std::string_view origin) {
    if (!remote.is_object()) {
        engine::Log::Error(fmt::format("{}: expected a JSON object of remote keys, got {}; nothing changed",
                                       origin, remote.type_name()));
        return;
    }
    for (const auto& [name, value] : remote.items()) {
        const RemoteKey* key = FindKey(name);
        if (!key) {
            engine::Log::Warning(fmt::format("{}: {}: unknown remote key, ignored", origin, name));
            continue;
        }
        // Init-captures: clang before 16 (clang-tidy) cannot capture structured bindings by name.
        std::visit(
            [&, &name = name, &value = value](auto member) {
                if (!Read(value, this->*member))
                    engine::Log::Warning(fmt::format("{}: {}: expected {}, got {}; keeping {}", origin, name,
                                                     Expected(member), value.dump(),
                                                     nlohmann::json(this->*member).dump()));
            },
            key->field);
    }
}

bool ObrikGameConfig::OverlayFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error(
            fmt::format("{}: cannot open the remote configuration file; defaults are used", file.string()));
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        engine::Log::Error(
            fmt::format("{}: not valid JSON ({}); defaults are used", file.string(), e.what()));
        return false;
    }
    Overlay(doc, file.string());
    return doc.is_object();
}

nlohmann::json ObrikGameConfig::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& key : kRemoteKeys)
        std::visit([&](auto member) { out[key.name] = this->*member; }, key.field);
    return out;
}

} // namespace game
