// Reading and writing the game's JSON data files (levels, level lists, tuning). Files may carry comments so
// data can explain its values. Every message names the file as `shown` (its path below the data folder,
// "levels/main_03.json") and the field ("river.points[2]"), in the form "file: field: what is wrong".
// Peers: the level, level list and tuning loaders; the level generator writes with Format.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class DataFile {
public:
    // Data files are small; anything this large is not ours and is not read into memory.
    static constexpr std::uintmax_t kMaxFileBytes = 8u * 1024u * 1024u;

    // The parsed document, or nothing with one error logged (missing, unreadable, too large, not JSON).
    static std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string_view shown);
    // Objects and arrays of containers one member per line, arrays of plain values on one line, keys in the
    // order given; ends with a newline. Readable and line-diffable for generated levels.
    static std::string Format(const nlohmann::ordered_json& value);
    // Writes through a temporary file renamed over the target; false with one error logged.
    static bool Write(const std::filesystem::path& file, const nlohmann::ordered_json& value,
                      std::string_view shown);

    // "shown: field: problem" as an error.
    static void Error(std::string_view shown, std::string_view field, std::string_view problem);
    // The member `version` of `root` is the integer `expected`; otherwise one error and false.
    static bool CheckVersion(const nlohmann::json& root, int expected, std::string_view shown);
    // An optional number member: absent leaves `value` as it is; a member that is not a finite number within
    // [min, max] logs one error naming `path` + key and leaves `value` (the default) as it is.
    static bool ReadNumber(const nlohmann::json& object, std::string_view key, float& value, float min,
                           float max, std::string_view shown, std::string_view path = "");
    // "path.key", or "key" at the top level.
    static std::string FieldPath(std::string_view path, std::string_view key);
};

} // namespace game
