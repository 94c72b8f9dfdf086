#include "game/util/CorvoUtils.h"

#include "engine/core/Log.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace game {
namespace {

bool ReadElement(const nlohmann::json& value, int& out) {
    if (value.is_number_integer()) {
        // is_number_integer covers both signed and unsigned storage; compare in the wider types.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

bool ReadElement(const nlohmann::json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get<std::string>();
    return true;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// One attempt at reading `text` as a wrapper object. Absent means the attempt failed; a text that holds no
// object at all (empty, or JSON null) reads as an empty list, as does an object without "array".
template <typename T> std::optional<std::vector<T>> ReadWrapper(const std::string& text) {
    if (IsBlank(text)) return std::vector<T>{};
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    if (doc.is_null()) return std::vector<T>{};
    if (!doc.is_object()) return std::nullopt;
    const auto member = doc.find("array");
    if (member == doc.end() || member->is_null()) return std::vector<T>{};
    if (!member->is_array()) return std::nullopt;
    std::vector<T> out;
    out.reserve(member->size());
    for (const auto& element : *member) {
        T value{};
        if (!ReadElement(element, value)) return std::nullopt;
        out.push_back(std::move(value));
    }
    return out;
}

} // namespace

template <typename T>
std::vector<T> CorvoUtils::JsonWrap<T>::FromJson(const std::string& json, const char* defaultValue) {
    if (auto wrapped = ReadWrapper<T>(json)) return std::move(*wrapped);
    // A bare array is the common form of the remote lists; reading it as a wrapper fails silently first.
    if (auto bare = ReadWrapper<T>("{ \"array\" : " + json + " }")) return std::move(*bare);

    const std::string fallback = defaultValue ? defaultValue : "";
    engine::Log::Warning("Failed To parse " + json + ", with default " + fallback);
    if (fallback.empty()) return {};
    return FromJson(fallback, nullptr);
}

template struct CorvoUtils::JsonWrap<int>;
template struct CorvoUtils::JsonWrap<std::string>;

} // namespace game
