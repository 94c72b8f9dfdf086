// What the level data says about one obstacle: its kind and how it is placed and animated. The JSON form:
//     {"type": "rotating_bar", "offset": 1.2, "rotation": 0, "scale": 1, "delay": 0.5,
//      "anims": [{"action": "LocalRotate", "duration": 4, "value": [0, 360, 0], "ease": "Linear"}]}
// Only "type" is required. Keys the record does not know are left for the level format around it.
// Peers: ObstacleRegistry builds from it; AnimEntry reads the steps.
#pragma once

#include "game/level/AnimEntry.h"

namespace engine {
class DataReader;
}

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ObstacleParams {
    std::string type;      // a name in the obstacle registry
    float offset = 0.0f;   // world units across the river from its centre line, positive to the right
    float rotation = 0.0f; // degrees about up from the river's heading, clockwise seen from above
    float scale = 1.0f;    // uniform, above 0
    float delay = 0.0f;    // real seconds before the animation starts, not negative
    // Steps that replace the kind's own animation of its moving part; none: the kind's own (if any).
    std::optional<std::vector<AnimEntry>> anims;

    bool operator==(const ObstacleParams&) const = default;

    nlohmann::json ToJson() const;
    // Reads the record at `path`: nothing after one error ending "the obstacle is skipped" when "type" is
    // missing or empty or any field, its animation steps' included, is malformed.
    static std::optional<ObstacleParams> Read(engine::DataReader& reader, const nlohmann::json& data,
                                              const std::string& path);
};

} // namespace game
