// Declares the JSON form of a plain record stored through PersistentData: one member per field, named as
// the field and in field order. Reading fills every field from its member; a missing or null member leaves
// the field at its value in a value-initialised record (zero for plain fields). A member that cannot be
// read as its field (the wrong kind, a number outside the field's range, a fraction for a whole number)
// leaves that field at zero and is named in the list of unread fields, while the other fields keep what
// they read; PersistentData warns about them and keeps a copy of the stored text.
//
//     struct Data {
//         int coins = 0;
//         float trashFill = 0.0f;
//         GAME_JSON_RECORD(Data, coins, trashFill)
//     };
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace game {

// Whether a JSON number fits `Field` without loss of its whole part. The library's own conversions cast
// without a range check, which is undefined for a value that does not fit.
template <typename Field> bool RecordNumberFits(const nlohmann::ordered_json& value) {
    using Limits = std::numeric_limits<Field>;
    // Every comparison is made in long double, which holds every 64-bit integer and every float limit, so
    // no comparison itself converts out of range.
    const auto lowest = static_cast<long double>(Limits::lowest());
    const auto highest = static_cast<long double>(Limits::max());
    long double number = 0;
    if (value.is_number_unsigned())
        number = static_cast<long double>(value.template get<std::uint64_t>());
    else if (value.is_number_integer())
        number = static_cast<long double>(value.template get<std::int64_t>());
    else {
        const double real = value.template get<double>();
        if (!std::isfinite(real)) return false;
        // A whole-number field takes a number written with a fraction only when the fraction is zero.
        if (std::is_integral_v<Field> && std::trunc(real) != real) return false;
        number = static_cast<long double>(real);
    }
    return number >= lowest && number <= highest;
}

// Reads one field. False when the member is present but unusable; the field is then zero.
template <typename Field>
bool ReadRecordField(const nlohmann::ordered_json& json, const char* name, Field& field, const Field& zero) {
    const auto member = json.find(name);
    if (member == json.end() || member->is_null()) {
        field = zero;
        return true;
    }
    if constexpr (std::is_same_v<Field, bool>) {
        if (!member->is_boolean()) {
            field = zero;
            return false;
        }
        field = member->template get<bool>();
        return true;
    } else if constexpr (std::is_arithmetic_v<Field>) {
        if (!member->is_number() || !RecordNumberFits<Field>(*member)) {
            field = zero;
            return false;
        }
        if (member->is_number_unsigned())
            field = static_cast<Field>(member->template get<std::uint64_t>());
        else if (member->is_number_integer())
            field = static_cast<Field>(member->template get<std::int64_t>());
        else
            field = static_cast<Field>(member->template get<double>());
        return true;
    } else {
        try {
            member->get_to(field);
            return true;
        } catch (const std::exception&) {
            field = zero;
            return false;
        }
    }
}

} // namespace game

#define GAME_JSON_RECORD_TO(field) json[#field] = record.field;
#define GAME_JSON_RECORD_FROM(field)                                                                         \
    if (!::game::ReadRecordField(json, #field, record.field, zero.field)) unread.push_back(#field);

#define GAME_JSON_RECORD(Type, ...)                                                                          \
    friend void to_json(nlohmann::ordered_json& json, const Type& record) {                                  \
        json = nlohmann::ordered_json::object();                                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GAME_JSON_RECORD_TO, __VA_ARGS__))                          \
    }                                                                                                        \
    /* Every field it can; the names of the members it could not read go to `unread`. */                     \
    friend void ReadJsonRecord(const nlohmann::ordered_json& json, Type& record,                             \
                               std::vector<std::string>& unread) {                                           \
        const Type zero{};                                                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GAME_JSON_RECORD_FROM, __VA_ARGS__))                        \
    }                                                                                                        \
    friend void from_json(const nlohmann::ordered_json& json, Type& record) {                                \
        std::vector<std::string> unread;                                                                     \
        ReadJsonRecord(json, record, unread);                                                                \
        if (!unread.empty()) throw std::out_of_range(unread.front() + ": cannot be read as its field");      \
    }
