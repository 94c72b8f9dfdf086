// Writing the game's JSON data files (levels, level lists, tuning) in a form people read and diff; they are
// read back through engine::DataReader. A message names the file as `shown` (its path below the data
// folder, "levels/main_03.json"). Peers: the level, level list and tuning savers; the level generator.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

class DataFile {
public:
    // Objects and arrays of containers one member per line, arrays of plain values on one line, keys in the
    // order given; ends with a newline. Readable and line-diffable for generated levels.
    static std::string Format(const nlohmann::ordered_json& value);
    // Writes through a temporary file renamed over the target; false with one error logged.
    static bool Write(const std::filesystem::path& file, const nlohmann::ordered_json& value,
                      std::string_view shown);
};

} // namespace game
