/*
 * Converts animation steps to and from JSON. Read checks a step's action, then its duration and
 * value, then its ease, and gives up at the first one that fails; ReadList runs it over an array
 * and passes that failure on for the whole list. ActionName is the one table of names: ToJson
 * writes from it and ParseAction searches it, so the two directions agree.
 */
#include "game/level/AnimEntry.h"

#include "engine/data/DataReader.h"

#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace game {

std::string_view AnimEntry::ActionName(AnimAction action) {
    switch (action) {
    case AnimAction::Wait:
        return "Wait";
    case AnimAction::LocalRotate:
        return "LocalRotate";
    case AnimAction::Scale:
        return "Scale";
    }
    return {};
}

std::optional<AnimAction> AnimEntry::ParseAction(std::string_view name) {
    // A new action has to join this list as well as the switch in ActionName; otherwise ToJson
    // would write a name that Read refuses.
    for (AnimAction action : {AnimAction::Wait, AnimAction::LocalRotate, AnimAction::Scale})
        if (ActionName(action) == name) return action;
    return std::nullopt;
}

nlohmann::json AnimEntry::ToJson() const {
    nlohmann::json json = nlohmann::json::object();
    const std::string_view name = ActionName(action);
    // An action without a name goes out as its number, say 7, which Read accepts; an empty string
    // would be rejected there.
    if (name.empty())
        json["action"] = static_cast<std::int32_t>(action);
    else
        json["action"] = std::string(name);
    json["duration"] = duration;
    json["value"] = {value.x, value.y, value.z};
    json["ease"] = std::string(engine::EaseName(ease));
    return json;
}

std::optional<AnimEntry> AnimEntry::Read(engine::DataReader& reader, const nlohmann::json& data,
                                         const std::string& path) {
    using engine::DataReader;
    if (!reader.IsObject(data, path)) return std::nullopt;
    AnimEntry entry;

    const auto action = data.find("action");
    const std::string actionPath = DataReader::Member(path, "action");
    if (action == data.end()) {
        reader.Error(actionPath, "missing");
        return std::nullopt;
    }
    if (action->is_string()) {
        const auto parsed = ParseAction(action->get<std::string>());
        if (!parsed) {
            reader.Error(actionPath,
                         fmt::format("\"{}\" is not Wait, LocalRotate or Scale", action->get<std::string>()));
            return std::nullopt;
        }
        entry.action = *parsed;
    } else if (action->is_number_integer() &&
               action->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
               action->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
        // The range test has to come before this cast: 4294967297 would otherwise be cut to 1 and
        // pass for LocalRotate. A number with a fraction part, even 1.0, is not an integer to the
        // JSON library and ends in the error below.
        entry.action = static_cast<AnimAction>(action->get<std::int32_t>());
    } else {
        reader.Error(actionPath,
                     fmt::format("expected an action name or a 32-bit whole number, got {}", action->dump()));
        return std::nullopt;
    }

    // The || stops at a bad duration, so value is not looked at and the step reports one error.
    if (!reader.Number(data, path, "duration", entry.duration, DataReader::Range::AtLeast(0.0)) ||
        !reader.Vec3(data, path, "value", entry.value))
        return std::nullopt;

    // Only an absent ease keeps the default; null or a number is an error like an unknown name.
    if (const auto ease = data.find("ease"); ease != data.end()) {
        const auto parsed = ease->is_string() ? engine::ParseEase(ease->get<std::string>()) : std::nullopt;
        if (!parsed) {
            reader.Error(DataReader::Member(path, "ease"),
                         fmt::format("{} is not an ease name (Linear, InSine, OutQuad ...)", ease->dump()));
            return std::nullopt;
        }
        entry.ease = *parsed;
    }
    return entry;
}

std::optional<std::vector<AnimEntry>>
AnimEntry::ReadList(engine::DataReader& reader, const nlohmann::json& data, const std::string& path) {
    if (!data.is_array()) {
        reader.Error(path, fmt::format("expected an array of animation steps, got {}", data.type_name()));
        return std::nullopt;
    }
    std::vector<AnimEntry> entries;
    entries.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        auto entry = Read(reader, data[i], engine::DataReader::Item(path, i));
        // One bad step discards those already read, since a list with a gap would play as a
        // different animation. An empty array still succeeds, with an empty list.
        if (!entry) return std::nullopt;
        entries.push_back(*entry);
    }
    return entries;
}

nlohmann::json AnimEntry::ListToJson(const std::vector<AnimEntry>& entries) {
    // Starting from an array makes an empty list come out as [], not null, which ReadList would
    // refuse.
    nlohmann::json json = nlohmann::json::array();
    for (const AnimEntry& entry : entries)
        json.push_back(entry.ToJson());
    return json;
}

} // namespace game
