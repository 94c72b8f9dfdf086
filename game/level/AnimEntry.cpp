/*
 * Converts animation steps between their JSON form and AnimEntry, one at a time or as whole lists.
 * Reading runs through FromJson, which checks the action first and then the optional duration,
 * value and ease, logging each problem under the path the caller passes in. The two list readers
 * differ in how they treat a failed step: ListFromJson drops it and goes on, while
 * StrictListFromJson gives up the whole list. Writing goes through ToJson, which shares ActionName
 * with the parser so that both directions use the same spellings. No state is kept between calls.
 */
#include "game/level/AnimEntry.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

namespace {

void Problem(std::string_view where, std::string_view field, std::string_view what) {
    engine::Log::Error(fmt::format("{}.{}: {}", where, field, what));
}

// Writes `out` only on success. The magnitude is checked while the number is still a double,
// because converting one beyond float's range is undefined: 1e39 is refused, whereas 0.1 is merely
// rounded.
bool ReadFinite(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(number);
    return true;
}

} // namespace

std::string_view AnimEntry::ActionName(AnimAction action) {
    switch (action) {
    case AnimAction::Wait:
        return "Wait";
    case AnimAction::LocalRotate:
        return "LocalRotate";
    case AnimAction::Scale:
        return "Scale";
    }
    // Reached by numbers outside the enumerators, which FromJson lets through; ToJson takes the
    // empty name as its cue to write the number.
    return {};
}

std::optional<AnimAction> AnimEntry::ParseAction(std::string_view name) {
    // The match is exact, so "wait" is not found. A new action must join this list as well as the
    // switch above, or its name would be written but not read back.
    for (AnimAction action : {AnimAction::Wait, AnimAction::LocalRotate, AnimAction::Scale})
        if (ActionName(action) == name) return action;
    return std::nullopt;
}

nlohmann::json AnimEntry::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    const std::string_view name = ActionName(action);
    if (name.empty())
        json["action"] = static_cast<std::int32_t>(action);
    else
        json["action"] = std::string(name);
    json["duration"] = duration;
    json["value"] = {value.x, value.y, value.z};
    json["ease"] = std::string(engine::EaseName(ease));
    return json;
}

std::optional<AnimEntry> AnimEntry::FromJson(const nlohmann::json& data, std::string_view where, bool strict,
                                             std::string_view skipped) {
    // A strict reader drops the step at its first problem; a lenient one keeps the field's default.
    const auto outcome = [&](std::string_view kept) { return strict ? skipped : kept; };
    if (!data.is_object()) {
        engine::Log::Error(fmt::format("{}: expected an object with \"action\", \"duration\", \"value\" and "
                                       "\"ease\"; {}",
                                       where, skipped));
        return std::nullopt;
    }
    AnimEntry entry;

    const auto action = data.find("action");
    // Unlike the fields below, a missing action is an error even when lenient; falling back on the
    // default would turn the step into a Wait.
    if (action == data.end()) {
        Problem(where, "action", fmt::format("missing; {}", skipped));
        return std::nullopt;
    }
    if (action->is_string()) {
        const auto parsed = ParseAction(action->get<std::string>());
        if (!parsed) {
            Problem(where, "action",
                    fmt::format("\"{}\" is not Wait, LocalRotate or Scale; {}", action->get<std::string>(),
                                skipped));
            return std::nullopt;
        }
        entry.action = *parsed;
    } else if (action->is_number_integer() &&
               action->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
               action->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
        // The enum's underlying type is std::int32_t, so a number such as 7 is a valid AnimAction
        // without a name. A JSON 2.0 is stored as floating point and ends in the error branch
        // instead.
        entry.action = static_cast<AnimAction>(action->get<std::int32_t>());
    } else {
        Problem(where, "action",
                fmt::format("expected an action name or a 32-bit whole number; {}", skipped));
        return std::nullopt;
    }

    // An absent optional field keeps its default silently, in strict mode too; only a malformed
    // one is reported.
    if (const auto duration = data.find("duration"); duration != data.end()) {
        float seconds = 0.0f;
        if (!ReadFinite(*duration, seconds) || seconds < 0.0f) {
            Problem(where, "duration",
                    fmt::format("expected seconds, a finite number not below 0; {}", outcome("0 is used")));
            if (strict) return std::nullopt;
        } else {
            entry.duration = seconds;
        }
    }

    if (const auto value = data.find("value"); value != data.end()) {
        // Components are gathered in a local, so [1, 2, "x"] leaves entry.value at zero rather
        // than half filled with (1, 2, 0).
        glm::vec3 read(0.0f);
        bool ok = value->is_array() && value->size() == 3;
        for (int c = 0; ok && c < 3; ++c)
            ok = ReadFinite((*value)[static_cast<std::size_t>(c)], read[c]);
        if (!ok) {
            Problem(where, "value",
                    fmt::format("expected [x, y, z] of finite numbers; {}", outcome("[0, 0, 0] is used")));
            if (strict) return std::nullopt;
        } else {
            entry.value = read;
        }
    }

    if (const auto ease = data.find("ease"); ease != data.end()) {
        // The type test comes first because get<std::string>() throws on a JSON value that isn't a
        // string.
        const auto parsed = ease->is_string() ? engine::ParseEase(ease->get<std::string>()) : std::nullopt;
        if (!parsed) {
            const std::string kept = fmt::format("{} is used", engine::EaseName(engine::kDefaultEase));
            Problem(where, "ease",
                    fmt::format("{} is not an ease name (Linear, InSine, OutQuad ...); {}", ease->dump(),
                                outcome(kept)));
            if (strict) return std::nullopt;
        } else {
            entry.ease = *parsed;
        }
    }
    return entry;
}

std::optional<std::vector<AnimEntry>>
AnimEntry::StrictListFromJson(const nlohmann::json& data, std::string_view where, std::string_view skipped) {
    if (!data.is_array()) {
        engine::Log::Error(fmt::format("{}: expected an array of animation steps; {}", where, skipped));
        return std::nullopt;
    }
    std::vector<AnimEntry> entries;
    entries.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The index becomes part of the path: a bad duration in the third step of "anim" is logged
        // as "anim[2].duration: ...".
        auto entry = FromJson(data[i], fmt::format("{}[{}]", where, i), true, skipped);
        if (!entry) return std::nullopt;
        entries.push_back(*entry);
    }
    return entries;
}

std::vector<AnimEntry> AnimEntry::ListFromJson(const nlohmann::json& data, std::string_view where) {
    std::vector<AnimEntry> entries;
    if (!data.is_array()) {
        engine::Log::Error(fmt::format("{}: expected an array of animation steps; no steps are used", where));
        return entries;
    }
    entries.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        if (auto entry = FromJson(data[i], fmt::format("{}[{}]", where, i))) entries.push_back(*entry);
    return entries;
}

nlohmann::json AnimEntry::ListToJson(const std::vector<AnimEntry>& entries) {
    // Starts as an explicit array so that an empty list is written as [], not as null, which both
    // list readers reject.
    nlohmann::json json = nlohmann::json::array();
    for (const AnimEntry& entry : entries)
        json.push_back(entry.ToJson());
    return json;
}

} // namespace game
