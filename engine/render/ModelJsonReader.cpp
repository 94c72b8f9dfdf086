/*
 * Turns JSON text into checked values and keeps the tally of what was wrong. Parse or ReadFile
 * yields the document, then the typed readers each look a key up in one object and write the
 * caller's variable only after the checks have passed, so a failed read leaves it as it was. Vec2,
 * Vec3, Scale and Points share Numbers for their arrays. Paths built with Member and Item travel
 * down through the calls, so a message names the exact spot, and Error and Warning count as well
 * as log.
 */
#include "engine/render/ModelJsonReader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::string Line(std::string_view file, std::string_view path, std::string_view what) {
    return path.empty() ? fmt::format("{}: {}", file, what) : fmt::format("{}: {}: {}", file, path, what);
}

// Model files measure in world units; anything beyond this is a typo, and keeping far inside the float
// range makes the narrowing of every number to float well defined.
constexpr double kLargest = 1e6;

// The type test must come first, because get<double> throws on a value that is not a number. Whole
// numbers count too, and the limit is inclusive: 1000000 passes, 1000001 does not.
bool Finite(const nlohmann::json& value) {
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::abs(value.get<double>()) <= kLargest;
}
} // namespace

void ModelJsonReader::Error(std::string_view path, std::string_view what) {
    ++errors;
    Log::Error(Line(file, path, what));
}

void ModelJsonReader::Warning(std::string_view path, std::string_view what) {
    ++warnings;
    Log::Warning(Line(file, path, what));
}

std::optional<ModelJsonReader::Json> ModelJsonReader::Parse(std::string_view text) {
    try {
        // The arguments after the text are: no callback, throw on errors (which the catch below
        // relies on), and skip comments.
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::parse_error& e) {
        Error("", fmt::format("not valid JSON ({})", e.what()));
        return std::nullopt;
    }
}

std::optional<ModelJsonReader::Json> ModelJsonReader::ReadFile(const std::filesystem::path& path) {
    // Binary mode hands the bytes to the parser unchanged, with no line ending translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Error("", "the file cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file copies nothing, so Parse gets an empty text and reports it as invalid JSON.
    text << in.rdbuf();
    return Parse(text.str());
}

std::string ModelJsonReader::Member(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

std::string ModelJsonReader::Item(std::string_view path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

void ModelJsonReader::WarnUnknown(const Json& object, std::string_view path,
                                  std::initializer_list<std::string_view> known) {
    // Naming the vector type here picks the other overload; a braced list would call this one
    // again without end.
    WarnUnknown(object, path, std::vector<std::string_view>(known));
}

void ModelJsonReader::WarnUnknown(const Json& object, std::string_view path,
                                  const std::vector<std::string_view>& known) {
    // Without this test an array would be warned about once per element, since items() gives its
    // indices as keys.
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            Warning(Member(path, key), "unknown member, ignored");
}

bool ModelJsonReader::Float(const Json& object, std::string_view path, const char* key, float& out, float min,
                            float max) {
    // The lookup used by the readers below as well: find gives end() for an absent key and also
    // for a value that is not an object, so both count as absent, return true and leave the
    // default in place.
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!Finite(*it)) {
        Error(Member(path, key), fmt::format("expected a number within +-{}", kLargest));
        return false;
    }
    const double value = it->get<double>();
    // Both ends are allowed: with 0 to 1, a 1 is accepted, while 1.5 is logged and leaves the
    // caller's value alone.
    if (value < min || value > max) {
        Error(Member(path, key), fmt::format("{} is outside {} to {}", value, min, max));
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool ModelJsonReader::Int(const Json& object, std::string_view path, const char* key, int& out, int min,
                          int max) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    // The test is on how the number is written: 3 is accepted, 3.0 is stored as a floating-point
    // number and refused.
    if (!it->is_number_integer()) {
        Error(Member(path, key), "expected a whole number");
        return false;
    }
    // Reading 64 bits first lets 3000000000 fail the range test below instead of being cut down to
    // some other int.
    const auto value = it->get<std::int64_t>();
    if (value < min || value > max) {
        Error(Member(path, key), fmt::format("{} is outside {} to {}", value, min, max));
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ModelJsonReader::Bool(const Json& object, std::string_view path, const char* key, bool& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_boolean()) {
        Error(Member(path, key), "expected true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ModelJsonReader::String(const Json& object, std::string_view path, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    // Since an empty text is refused, a caller that starts with an empty string can tell an absent
    // member (still empty) from a given one after a true result.
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        Error(Member(path, key), "expected a non-empty text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Here `path` names the value itself, not its parent as in the public readers. `out` needs room
// for `count` floats and is written only once the whole array has passed, so the callers may pass
// an uninitialised buffer and must not read it after false.
bool ModelJsonReader::Numbers(const Json& value, std::string_view path, std::size_t count, float* out) {
    if (!value.is_array() || value.size() != count ||
        !std::all_of(value.begin(), value.end(), [](const Json& v) { return Finite(v); })) {
        Error(path, fmt::format("expected {} numbers (each within +-{})", count, kLargest));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = value[i].get<float>();
    return true;
}

bool ModelJsonReader::Vec2(const Json& object, std::string_view path, const char* key, glm::vec2& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    float v[2];
    if (!Numbers(*it, Member(path, key), 2, v)) return false;
    out = {v[0], v[1]};
    return true;
}

bool ModelJsonReader::Vec3(const Json& object, std::string_view path, const char* key, glm::vec3& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    float v[3];
    if (!Numbers(*it, Member(path, key), 3, v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ModelJsonReader::Scale(const Json& object, std::string_view path, const char* key, glm::vec3& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    glm::vec3 value;
    if (it->is_number()) {
        if (!Finite(*it)) {
            Error(Member(path, key), fmt::format("expected a number within +-{}", kLargest));
            return false;
        }
        // One number fills the three axes: 2 becomes (2, 2, 2). Negative numbers are accepted.
        value = glm::vec3(it->get<float>());
    } else {
        float v[3];
        if (!Numbers(*it, Member(path, key), 3, v)) return false;
        value = {v[0], v[1], v[2]};
    }
    // Testing the converted floats also catches a number too small for a float, such as 1e-60,
    // which has become 0 by now.
    if (value.x == 0.0f || value.y == 0.0f || value.z == 0.0f) {
        Error(Member(path, key), "a scale of 0 flattens the shape away");
        return false;
    }
    out = value;
    return true;
}

bool ModelJsonReader::Points(const Json& object, std::string_view path, const char* key,
                             std::vector<glm::vec2>& out, std::size_t minCount) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    const std::string at = Member(path, key);
    if (!it->is_array() || it->size() < minCount) {
        Error(at, fmt::format("expected at least {} points", minCount));
        return false;
    }
    // Collected apart and moved out at the end, so one bad point rejects the whole list and the
    // caller keeps its old points. The message carries the index, as in "outline[2]" for the third
    // point of a member "outline".
    std::vector<glm::vec2> points;
    for (std::size_t i = 0; i < it->size(); ++i) {
        float v[2];
        if (!Numbers((*it)[i], Item(at, i), 2, v)) return false;
        points.push_back({v[0], v[1]});
    }
    out = std::move(points);
    return true;
}

} // namespace engine
