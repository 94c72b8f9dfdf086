#include "game/util/CorvoUtils.h"

#include "engine/core/Log.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;

bool ReadElement(const json& element, int& out) {
    if (!element.is_number_integer()) return false;
    if (element.is_number_unsigned()) {
        if (element.get<std::uint64_t>() > INT_MAX) return false;
    } else {
        const std::int64_t value = element.get<std::int64_t>();
        if (value < INT_MIN || value > INT_MAX) return false;
    }
    out = static_cast<int>(element.get<std::int64_t>());
    return true;
}

bool ReadElement(const json& element, std::string& out) {
    if (!element.is_string()) return false;
    out = element.get<std::string>();
    return true;
}

// The member "array" of a wrapper object. A missing or null member is an empty list; a member that is no
// list, or a list with an element of the wrong kind, fails the reading.
template <typename T> bool ReadWrapper(const json& wrapper, std::vector<T>& out) {
    out.clear();
    const auto member = wrapper.find("array");
    if (member == wrapper.end() || member->is_null()) return true;
    if (!member->is_array()) return false;
    out.reserve(member->size());
    for (const json& element : *member) {
        T value{};
        if (!ReadElement(element, value)) return false;
        out.push_back(std::move(value));
    }
    return true;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

template <typename T>
std::vector<T> CorvoUtils::JsonWrap<T>::FromJson(std::string_view text,
                                                 std::optional<std::string_view> defaultValue) {
    std::vector<T> result;
    // Blank text yields no object at all, which reads as an empty list.
    if (IsBlank(text)) return result;

    const json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) {
        if (parsed.is_object() && ReadWrapper(parsed, result)) return result;
        // A bare list: the same as reading the text wrapped in { "array" : ... }, except that the text
        // cannot close the wrapper early and add members of its own.
        if (!parsed.is_object()) {
            json wrapper = json::object();
            wrapper["array"] = parsed;
            if (ReadWrapper(wrapper, result)) return result;
        }
    }

    engine::Log::Warning("Failed To parse " + std::string(text) + ", with default " +
                         std::string(defaultValue.value_or("")));
    if (!defaultValue || defaultValue->empty()) return {};
    return FromJson(*defaultValue, std::nullopt);
}

template struct CorvoUtils::JsonWrap<int>;
template struct CorvoUtils::JsonWrap<std::string>;

} // namespace game
