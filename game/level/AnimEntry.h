// One step of an obstacle's data-driven animation (ObstacleScript), as the level data stores it: what the
// step does, how long it takes, its amount and its ease. The JSON form names the action and the ease:
//     {"action": "LocalRotate", "duration": 2.0, "value": [0, 360, 0], "ease": "Linear"}
// `action` may also be the number of the action; a number outside the known actions is kept (it appends
// nothing when played), so data written by a newer game reads back unchanged.
// Peers: ObstacleScript plays the steps; ObstacleParams and the level loader read them.
#pragma once

#include "engine/tween/Ease.h"

namespace engine {
class DataReader;
}

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

enum class AnimAction : std::int32_t {
    Wait = 0,        // a pause of `duration` seconds
    LocalRotate = 1, // turn by `value` degrees about the object's own axes, added to its rotation
    Scale = 2,       // change the local scale to exactly `value`
};

struct AnimEntry {
    AnimAction action = AnimAction::Wait;
    float duration = 0.0f; // seconds, not negative
    glm::vec3 value{0.0f}; // degrees about local x, y, z (LocalRotate) or the target scale (Scale)
    engine::Ease ease = engine::DEFAULT_EASE; // ignored for Wait

    bool operator==(const AnimEntry&) const = default;

    // "Wait", "LocalRotate", "Scale", or empty for a number outside them.
    static std::string_view ActionName(AnimAction action);
    static std::optional<AnimAction> ParseAction(std::string_view name);

    nlohmann::json ToJson() const;
    // Reads one step at `path`; nothing after one error on its first malformed field. A missing "duration",
    // "value" or "ease" keeps its default. The caller's outcome says what is skipped.
    static std::optional<AnimEntry> Read(engine::DataReader& reader, const nlohmann::json& data,
                                         const std::string& path);
    // Reads an array of steps at `path`; nothing after one error when it is not an array or a step cannot
    // be read whole.
    static std::optional<std::vector<AnimEntry>>
    ReadList(engine::DataReader& reader, const nlohmann::json& data, const std::string& path);
    static nlohmann::json ListToJson(const std::vector<AnimEntry>& entries);
};

} // namespace game
