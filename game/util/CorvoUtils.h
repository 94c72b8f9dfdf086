// Small shared helpers. JsonWrap reads the text of a JSON array (bare, or wrapped in an object under "array")
// into a typed list; the remote configuration lists and the stored unlock list go through it. It logs a
// warning and falls back to a default text when the input does not parse, and never throws.
#pragma once

#include <string>
#include <vector>

namespace game {

struct CorvoUtils {
    // Available for T = int and T = std::string.
    template <typename T> struct JsonWrap {
        std::vector<T> array;

        // `defaultValue` may be null: then a text that does not parse gives an empty list.
        static std::vector<T> FromJson(const std::string& json, const char* defaultValue);
    };
};

extern template struct CorvoUtils::JsonWrap<int>;
extern template struct CorvoUtils::JsonWrap<std::string>;

} // namespace game
