/*
 * Converts an obstacle's settings to JSON and back, checking each value on the way in. A missing
 * or unusable type always rejects the obstacle. For the other members `strict` decides: a bad
 * value either rejects the obstacle or is logged and leaves the default in place. An absent member
 * is never an error.
 */
#include "game/level/ObstacleParams.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace game {

namespace {

constexpr const char* kSkipped = "the obstacle is skipped";

// Reads a finite float member that `accept` allows; otherwise logs what was expected and keeps `field`
// (or, with `strict`, says the obstacle is skipped). False after a problem.
template <typename Accept>
bool ReadFloat(const nlohmann::json& data, const char* key, float& field, std::string_view where,
               std::string_view expected, bool strict, Accept accept) {
    const auto member = data.find(key);
    if (member == data.end()) return true;
    if (member->is_number()) {
        // Read as a double so the range can be checked before narrowing: 1e39 is finite here but
        // too large for a float. `accept` then sees the narrowed value, so a scale of 1e-60, which
        // becomes 0, is refused.
        const double value = member->get<double>();
        if (std::isfinite(value) && std::abs(value) <= std::numeric_limits<float>::max() &&
            accept(static_cast<float>(value))) {
            field = static_cast<float>(value);
            return true;
        }
    }
    // `field` has not been touched at this point, so the lenient message prints the default that
    // stays in force.
    if (strict)
        engine::Log::Error(fmt::format("{}.{}: expected {}; {}", where, key, expected, kSkipped));
    else
        engine::Log::Error(fmt::format("{}.{}: expected {}; {} is used", where, key, expected, field));
    return false;
}

} // namespace

nlohmann::json ObstacleParams::ToJson() const {
    nlohmann::json json = {
        {"type", type}, {"offset", offset}, {"rotation", rotation}, {"scale", scale}, {"delay", delay}};
    // Written only when set, so that reading it back keeps "no list" apart from "an empty list".
    if (anims) json["anims"] = AnimEntry::ListToJson(*anims);
    return json;
}

std::optional<ObstacleParams> ObstacleParams::FromJson(const nlohmann::json& data, std::string_view where,
                                                       bool strict) {
    if (!data.is_object()) {
        engine::Log::Error(
            fmt::format("{}: expected an object with a \"type\"; the obstacle is skipped", where));
        return std::nullopt;
    }
    const auto type = data.find("type");
    // The tests run left to right: the text is fetched only once the member is known to exist and
    // to be a string, since `get` throws on another type.
    if (type == data.end() || !type->is_string() || type->get<std::string>().empty()) {
        engine::Log::Error(
            fmt::format("{}.type: expected the name of an obstacle kind; the obstacle is skipped", where));
        return std::nullopt;
    }
    ObstacleParams params;
    params.type = type->get<std::string>();
    const auto any = [](float) { return true; };
    const auto positive = [](float v) { return v > 0.0f; };
    const auto notNegative = [](float v) { return v >= 0.0f; };
    // A lenient reader reports every problem and goes on; a strict one stops at the first.
    if (!ReadFloat(data, "offset", params.offset, where, "world units, a finite number", strict, any) &&
        strict)
        return std::nullopt;
    if (!ReadFloat(data, "rotation", params.rotation, where, "degrees, a finite number", strict, any) &&
        strict)
        return std::nullopt;
    if (!ReadFloat(data, "scale", params.scale, where, "a finite number above 0", strict, positive) && strict)
        return std::nullopt;
    if (!ReadFloat(data, "delay", params.delay, where, "seconds, a finite number not below 0", strict,
                   notNegative) &&
        strict)
        return std::nullopt;
    if (const auto anims = data.find("anims"); anims != data.end()) {
        if (strict) {
            params.anims = AnimEntry::StrictListFromJson(*anims, fmt::format("{}.anims", where), kSkipped);
            // Any failure in a strict list drops the whole obstacle, whereas the lenient branch
            // below leaves `anims` unset when it is not an array.
            if (!params.anims) return std::nullopt;
        } else if (anims->is_array())
            params.anims = AnimEntry::ListFromJson(*anims, fmt::format("{}.anims", where));
        else
            engine::Log::Error(fmt::format(
                "{}.anims: expected an array of animation steps; the kind's own are used", where));
    }
    return params;
}

} // namespace game
