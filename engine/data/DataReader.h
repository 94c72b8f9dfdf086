// Checked reading of one JSON data file: levels and level lists, tuning, camera presets, models and the
// palette, animations, the remote configuration override. Files may carry comments so data can explain its
// values. Every problem is logged once as "file: path.to.field: what is wrong" (or "file: what is wrong" for
// the file as a whole), where `file` is the name given to the reader.
//
// The getters read one member of an object: an absent member leaves the value at the default the caller put
// beside it and counts as read; a member that is present but unusable logs one error, leaves the value as it
// was and returns false, so the caller decides whether to keep the default or skip the item. An error ends
// with what happens next: the text of the innermost Outcome alive ("the obstacle is skipped"), else, for a
// getter, "keeping" and the value kept.
#pragma once

#include "engine/core/Log.h"
#include "engine/data/FileSource.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataReader {
public:
    using Json = nlohmann::json;

    // Data files are small; anything this large is not ours and is not read into memory.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 8u * 1024u * 1024u;
    // Vectors and points of data files are world units, degrees or factors; anything beyond this is a typo.
    static constexpr double LARGEST = 1e6;
    // No data file nests this deep; a deeper text is refused before it is parsed, so that neither the parser
    // nor an error message that shows a value can run out of stack.
    static constexpr int MAX_DEPTH = 128;
    // The longest excerpt of a value or of a parser message that an error line shows.
    static constexpr std::size_t MAX_SHOWN = 120;

    // Whether a getter may meet the member absent (the default is kept) or logs "missing".
    enum class Need { Optional, Required };
    // What a version newer than the game's own means: the file is refused, or read for what this game knows.
    enum class Newer { Refuse, ReadKnown };

    // The numbers a number member may take: finite, between `min` and `max`, each end in or out.
    struct Range {
        double min = -std::numeric_limits<float>::max();
        double max = std::numeric_limits<float>::max();
        bool minOpen = false;
        bool maxOpen = false;

        static Range Any() { return {}; }
        static Range Closed(double min, double max) { return {min, max, false, false}; }
        static Range Open(double min, double max) { return {min, max, true, true}; }
        static Range AtLeast(double min) { return {min, std::numeric_limits<float>::max(), false, false}; }
        static Range Above(double min) { return {min, std::numeric_limits<float>::max(), true, false}; }
        bool Contains(double value) const;
        // "in [0, 1]", "in (0, 180)", "of at least 0", "above 0", or empty for Any.
        std::string Text() const;
    };

    // Names what an error means for the item being read while it is alive ("the obstacle is skipped");
    // outcomes nest, the innermost speaks.
    class Outcome {
    public:
        Outcome(DataReader& reader, std::string text);
        ~Outcome();
        Outcome(const Outcome&) = delete;
        Outcome& operator=(const Outcome&) = delete;

    private:
        DataReader& reader;
    };

    // `memberLevel` is how a bad member is logged; remote configuration values only warn.
    explicit DataReader(std::string file, LogLevel memberLevel = LogLevel::Error);

    const std::string& File() const { return file; }
    int Errors() const { return errors; }
    int Warnings() const { return warnings; }

    // "file: path: what" (or "file: what" for an empty path), ended by the current outcome, if any.
    void Error(std::string_view path, std::string_view what);
    // Warnings say that something doubtful was read anyway; they name no outcome.
    void Warning(std::string_view path, std::string_view what);

    // The document, or nothing after one logged error: missing, not a regular file (a folder, a device or a
    // pipe is refused without waiting on it), larger than `maxBytes`, unreadable, nested deeper than
    // MAX_DEPTH, not JSON. Never throws. Read from the platform's files unless another source is given.
    std::optional<Json> ReadFile(const std::filesystem::path& path,
                                 const FileSource& source = FileSource::Platform());
    std::optional<Json> ReadFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                 const FileSource& source = FileSource::Platform());
    std::optional<Json> Parse(std::string_view text);

    // The deepest nesting of arrays and objects in a JSON text (strings and comments skipped), counted only
    // up to `limit` + 1.
    static int NestingDepth(std::string_view text, int limit = MAX_DEPTH);
    // The compact text of `value`, cut to about MAX_SHOWN characters with "..." (safe for any depth).
    static std::string Brief(const Json& value);
    // Whether `value` is an object; otherwise one error ("expected a JSON object, got array" at the top).
    bool IsObject(const Json& value, std::string_view path = "");

    // "path.key" and "path[index]"; an empty path gives the bare key.
    static std::string Member(std::string_view path, std::string_view key);
    static std::string Item(std::string_view path, std::size_t index);

    // The member "version" of `root` is exactly `expected`; otherwise one error and false.
    bool ExactVersion(const Json& root, int expected);
    // The member "version" of `root` is a whole number from 1. A missing or malformed one is logged and read
    // as `current`; a newer one warns (ReadKnown) or is an error (Refuse). False only for a refused file.
    bool Version(const Json& root, int current, Newer newer);
    // A warning for each member of `object` that is not one of `known` (most likely a misspelt name).
    void WarnUnknown(const Json& object, std::string_view path,
                     std::initializer_list<std::string_view> known);
    void WarnUnknown(const Json& object, std::string_view path, const std::vector<std::string_view>& known);

    // With Required, an absent member logs "missing" and returns false.
    bool Has(const Json& object, std::string_view path, std::string_view key, Need need);

    bool Number(const Json& object, std::string_view path, std::string_view key, float& out, Range range,
                Need need = Need::Optional);
    bool Number(const Json& object, std::string_view path, std::string_view key, double& out, Range range,
                Need need = Need::Optional);
    bool Int(const Json& object, std::string_view path, std::string_view key, int& out,
             int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max(),
             Need need = Need::Optional);
    bool Bool(const Json& object, std::string_view path, std::string_view key, bool& out,
              Need need = Need::Optional);
    // A non-empty text unless `mayBeEmpty`.
    bool String(const Json& object, std::string_view path, std::string_view key, std::string& out,
                Need need = Need::Optional, bool mayBeEmpty = false);
    bool Vec2(const Json& object, std::string_view path, std::string_view key, glm::vec2& out,
              Need need = Need::Optional);
    bool Vec3(const Json& object, std::string_view path, std::string_view key, glm::vec3& out,
              Need need = Need::Optional);
    // One number for all three axes or three numbers; none may be zero (the shape would vanish).
    bool Scale(const Json& object, std::string_view path, std::string_view key, glm::vec3& out);
    // At least `minCount` pairs of numbers, as [[a, b], ...].
    bool Points(const Json& object, std::string_view path, std::string_view key, std::vector<glm::vec2>& out,
                std::size_t minCount);
    // The member when it is an array; nullptr when it is absent (logged with Required) or not an array
    // (logged).
    const Json* Array(const Json& object, std::string_view path, std::string_view key,
                      Need need = Need::Optional);

private:
    // A getter's error: `what`, ended by the outcome or by "keeping `kept`".
    void Bad(std::string_view path, std::string_view what, std::string_view kept);
    // The numbers of a value that must be an array of exactly `count` numbers within LARGEST.
    bool Numbers(const Json& value, std::string_view path, std::size_t count, float* out,
                 std::string_view kept);

    std::string file;
    LogLevel memberLevel;
    std::vector<std::string> outcomes;
    int errors = 0;
    int warnings = 0;
};

} // namespace engine
