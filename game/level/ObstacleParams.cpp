#include "game/level/ObstacleParams.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {

namespace {

// Reads a finite float member that `accept` allows; otherwise logs what was expected and keeps `field`.
template <typename Accept>
void ReadFloat(const nlohmann::json& data, const char* key, float& field, std::string_view where,
               std::string_view expected, Accept accept) {
    const auto member = data.find(key);
    if (member == data.end()) return;
    if (member->is_number()) {
        const double value = member->get<double>();
        if (std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max() &&
            accept(static_cast<float>(value))) {
            field = static_cast<float>(value);
            return;
        }
    }
    engine::Log::Error(fmt::format("{}.{}: expected {}; {} is used", where, key, expected, field));
}

} // namespace

nlohmann::json ObstacleParams::ToJson() const {
    nlohmann::json json = {
        {"type", type}, {"offset", offset}, {"rotation", rotation}, {"scale", scale}, {"delay", delay}};
    if (anims) json["anims"] = AnimEntry::ListToJson(*anims);
    return json;
}

std::optional<ObstacleParams> ObstacleParams::FromJson(const nlohmann::json& data, std::string_view where) {
    if (!data.is_object()) {
        engine::Log::Error(
            fmt::format("{}: expected an object with a \"type\"; the obstacle is skipped", where));
        return std::nullopt;
    }
    const auto type = data.find("type");
    if (type == data.end() || !type->is_string() || type->get<std::string>().empty()) {
        engine::Log::Error(
            fmt::format("{}.type: expected the name of an obstacle kind; the obstacle is skipped", where));
        return std::nullopt;
    }
    ObstacleParams params;
    params.type = type->get<std::string>();
    const auto any = [](float) { return true; };
    ReadFloat(data, "offset", params.offset, where, "world units, a finite number", any);
    ReadFloat(data, "rotation", params.rotation, where, "degrees, a finite number", any);
    ReadFloat(data, "scale", params.scale, where, "a finite number above 0",
              [](float v) { return v > 0.0f; });
    ReadFloat(data, "delay", params.delay, where, "seconds, a finite number not below 0",
              [](float v) { return v >= 0.0f; });
    if (const auto anims = data.find("anims"); anims != data.end()) {
        if (anims->is_array())
            params.anims = AnimEntry::ListFromJson(*anims, fmt::format("{}.anims", where));
        else
            engine::Log::Error(fmt::format(
                "{}.anims: expected an array of animation steps; the kind's own are used", where));
    }
    return params;
}

} // namespace game
