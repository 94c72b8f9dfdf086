// General helpers of the game. Hosts the reader that turns the text of a JSON list into a typed list; the
// remote configuration's list texts (the visual preset rotation, the customize prices, the haptic places) go
// through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CorvoUtils {
public:
    CorvoUtils() = delete;

    // The shape the list reader expects: a JSON object whose member "array" holds the elements. Built for
    // T = int and T = std::string.
    template <typename T> struct JsonWrap {
        std::vector<T> array;

        // Reads `json` as a wrapper object, or else as a bare JSON list. Empty text gives an empty list.
        // When neither reading works it logs "Failed To parse <json>, with default <defaultValue>" and reads
        // `defaultValue` the same way with no further default; a null (nullopt) or empty default gives an
        // empty list. Never fails and never throws.
        static std::vector<T> FromJson(std::string_view json,
                                       std::optional<std::string_view> defaultValue = std::nullopt);
        // The same with a C string default, where a null pointer is the null default (a string_view must
        // never be built from a null pointer).
        static std::vector<T> FromJson(std::string_view json, const char* defaultValue) {
            return FromJson(json,
                            defaultValue ? std::optional<std::string_view>(defaultValue) : std::nullopt);
        }
    };
};

} // namespace game
