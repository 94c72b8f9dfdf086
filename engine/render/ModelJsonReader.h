// Checked reading of the members of one model data file (a model description or the palette). Every problem
// is logged once as "file: path.to.field: what is wrong"; a reading call that meets a present but unusable
// member logs it and returns false, so the caller skips the item, while an absent member leaves the value
// at the default the caller put beside it. Comments are allowed in the files. Used by ModelDescription and
// ModelPalette.
#pragma once

#include <cstddef>
#include <filesystem>
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ModelJsonReader {
public:
    using Json = nlohmann::json;

    explicit ModelJsonReader(std::string file) : file(std::move(file)) {}

    const std::string& File() const { return file; }
    int Errors() const { return errors; }
    int Warnings() const { return warnings; }

    // "file: path: what" (or "file: what" for an empty path).
    void Error(std::string_view path, std::string_view what);
    void Warning(std::string_view path, std::string_view what);

    // The document, or nothing after one logged error.
    std::optional<Json> Parse(std::string_view text);
    std::optional<Json> ReadFile(const std::filesystem::path& path);

    // "path.key" and "path[index]"; an empty path gives the bare key.
    static std::string Member(std::string_view path, std::string_view key);
    static std::string Item(std::string_view path, std::size_t index);

    // A warning for each member of `object` that is not one of `known` (most likely a misspelt name).
    void WarnUnknown(const Json& object, std::string_view path,
                     std::initializer_list<std::string_view> known);
    void WarnUnknown(const Json& object, std::string_view path, const std::vector<std::string_view>& known);

    bool Float(const Json& object, std::string_view path, const char* key, float& out, float min, float max);
    bool Int(const Json& object, std::string_view path, const char* key, int& out, int min, int max);
    bool Bool(const Json& object, std::string_view path, const char* key, bool& out);
    bool String(const Json& object, std::string_view path, const char* key, std::string& out);
    bool Vec2(const Json& object, std::string_view path, const char* key, glm::vec2& out);
    bool Vec3(const Json& object, std::string_view path, const char* key, glm::vec3& out);
    // One number for all three axes or three numbers; none may be zero (the shape would vanish).
    bool Scale(const Json& object, std::string_view path, const char* key, glm::vec3& out);
    // At least `minCount` pairs of numbers, as [[a, b], ...].
    bool Points(const Json& object, std::string_view path, const char* key, std::vector<glm::vec2>& out,
                std::size_t minCount);

private:
    // The numbers of a member that must be an array of exactly `count` finite numbers.
    bool Numbers(const Json& value, std::string_view path, std::size_t count, float* out);

    std::string file;
    int errors = 0;
    int warnings = 0;
};

} // namespace engine
