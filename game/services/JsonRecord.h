// Declares the JSON form of a plain record stored through PersistentData: one member per field, named as
// the field and in field order. Reading fills every field from its member; a missing or null member leaves
// the field at its value in a value-initialised record (zero for plain fields), and a member of the wrong
// kind or out of the field's range throws, which PersistentData turns into the all-zero record.
//
//     struct Data {
//         int coins = 0;
//         float trashFill = 0.0f;
//         GAME_JSON_RECORD(Data, coins, trashFill)
//     };
#pragma once

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace game {

template <typename Field>
void ReadRecordField(const nlohmann::ordered_json& json, const char* name, Field& field, const Field& zero) {
    const auto member = json.find(name);
    if (member == json.end() || member->is_null()) {
        field = zero;
        return;
    }
    // The library's own conversions cast numbers without a range check, which is undefined for a float
    // that does not fit and silently wraps a wide integer; a hand-edited or foreign value must not do that.
    if constexpr (std::is_arithmetic_v<Field> && !std::is_same_v<Field, bool>) {
        if (member->is_number()) {
            using Limits = std::numeric_limits<Field>;
            bool fits = true;
            if (member->is_number_unsigned())
                fits = member->template get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max());
            else if (member->is_number_integer())
                fits = member->template get<std::int64_t>() >= static_cast<long double>(Limits::lowest()) &&
                       member->template get<std::int64_t>() <= static_cast<long double>(Limits::max());
            else {
                const double value = member->template get<double>();
                fits = std::isfinite(value) && value >= static_cast<double>(Limits::lowest()) &&
                       value <= static_cast<double>(Limits::max());
            }
            if (!fits) throw std::out_of_range(std::string(name) + ": out of range");
        }
    }
    member->get_to(field);
}

} // namespace game

#define GAME_JSON_RECORD_TO(field) json[#field] = record.field;
#define GAME_JSON_RECORD_FROM(field) ::game::ReadRecordField(json, #field, record.field, zero.field);

#define GAME_JSON_RECORD(Type, ...)                                                                          \
    friend void to_json(nlohmann::ordered_json& json, const Type& record) {                                  \
        json = nlohmann::ordered_json::object();                                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GAME_JSON_RECORD_TO, __VA_ARGS__))                          \
    }                                                                                                        \
    friend void from_json(const nlohmann::ordered_json& json, Type& record) {                                \
        const Type zero{};                                                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GAME_JSON_RECORD_FROM, __VA_ARGS__))                        \
    }
