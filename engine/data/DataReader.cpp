/*
 * Reads JSON and checks it member by member, logging each problem with the file name and the path
 * of the value. ReadFile and Parse produce the tree, and the typed readers then copy values out of
 * it, leaving the caller's value untouched when they refuse one. Problems with a member's value
 * mostly go through Bad, which logs at the reader's member level, while structural ones go through
 * Error. Both append the innermost Outcome text, so a message can say what the failure led to. The
 * error and warning counters grow along with the log lines.
 */
#include "engine/data/DataReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// An empty path stands for the document as a whole and is left out of the line.
std::string Line(std::string_view file, std::string_view path, std::string_view what) {
    return path.empty() ? fmt::format("{}: {}", file, what) : fmt::format("{}: {}: {}", file, path, what);
}

// The type test comes first because get<double>() throws on a value that can't be read as a
// number.
bool InLargest(const nlohmann::json& value) {
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::abs(value.get<double>()) <= DataReader::LARGEST;
}

std::string Cut(std::string text) {
    if (text.size() <= DataReader::MAX_SHOWN) return text;
    text.resize(DataReader::MAX_SHOWN);
    return text + "...";
}

// Appends the compact form of `value` to `out` until `out` is longer than the excerpt may be.
void AppendBrief(const nlohmann::json& value, std::string& out, int depth) {
    // The limit is tested while building, so a huge array costs little more than the excerpt
    // shown. Text may run past the limit here; Brief cuts it afterwards.
    if (out.size() > DataReader::MAX_SHOWN) return;
    if (depth > DataReader::MAX_DEPTH) {
        out += "...";
        return;
    }
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            // Leaving without the closing bracket is fine, since Brief cuts the text and ends it
            // with dots anyway.
            if (out.size() > DataReader::MAX_SHOWN) return;
            if (!first) out += ',';
            first = false;
            AppendBrief(item, out, depth + 1);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (out.size() > DataReader::MAX_SHOWN) return;
            if (!first) out += ',';
            first = false;
            // Dumping the key as a JSON string quotes and escapes it. The replace handler
            // substitutes invalid UTF-8, where the default handler would throw in the middle of
            // reporting an error.
            out += nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out += ':';
            AppendBrief(item, out, depth + 1);
        }
        out += '}';
    } else {
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

std::string VectorText(const float* v, std::size_t count) {
    std::string out = "[";
    for (std::size_t i = 0; i < count; ++i)
        out += fmt::format("{}{}", i ? ", " : "", v[i]);
    return out + "]";
}

} // namespace

bool DataReader::Range::Contains(double value) const {
    // Refuses infinities as well as NaN, even when the range has no practical bounds.
    if (!std::isfinite(value)) return false;
    const bool aboveMin = minOpen ? value > min : value >= min;
    const bool belowMax = maxOpen ? value < max : value <= max;
    return aboveMin && belowMax;
}

// Words the range for a message: 0.5 to 2.5 with an open maximum reads "in [0.5, 2.5)", and an
// open minimum of 0.5 without a maximum reads "above 0.5".
std::string DataReader::Range::Text() const {
    // A bound at or past the float limit counts as no bound. The float overload of Number clamps
    // to exactly this limit, so its unbounded ranges still produce no text.
    constexpr double FLOAT_MAX = std::numeric_limits<float>::max();
    if (max >= FLOAT_MAX && min <= -FLOAT_MAX) return "";
    if (max >= FLOAT_MAX) return fmt::format("{} {}", minOpen ? "above" : "of at least", min);
    return fmt::format("in {}{}, {}{}", minOpen ? "(" : "[", min, max, maxOpen ? ")" : "]");
}

// Pushes what a failure will lead to for as long as this object lives. It keeps a reference, so
// the reader must outlive it.
DataReader::Outcome::Outcome(DataReader& reader, std::string text) : reader(reader) {
    reader.outcomes.push_back(std::move(text));
}

DataReader::Outcome::~Outcome() {
    // Removes the last entry, whichever it is, so outcomes must end in the reverse order of their
    // creation, as scoped locals do.
    reader.outcomes.pop_back();
}

DataReader::DataReader(std::string file, LogLevel memberLevel)
    : file(std::move(file)), memberLevel(memberLevel) {}

// Counts and logs an error at the error level whatever the member level is. Only the innermost
// outcome is shown.
void DataReader::Error(std::string_view path, std::string_view what) {
    ++errors;
    if (outcomes.empty())
        Log::Error(Line(file, path, what));
    else
        Log::Error(Line(file, path, fmt::format("{}; {}", what, outcomes.back())));
}

void DataReader::Warning(std::string_view path, std::string_view what) {
    ++warnings;
    Log::Warning(Line(file, path, what));
}

// Reports a member that was refused. Without an outcome the line ends in the value that stays in
// force, such as "missing; keeping 3"; an active outcome takes the place of that ending.
void DataReader::Bad(std::string_view path, std::string_view what, std::string_view kept) {
    const std::string text = outcomes.empty() ? fmt::format("{}; keeping {}", what, kept)
                                              : fmt::format("{}; {}", what, outcomes.back());
    // The level also picks the counter: anything other than Error counts as a warning.
    if (memberLevel == LogLevel::Error) {
        ++errors;
        Log::Error(Line(file, path, text));
    } else {
        ++warnings;
        Log::Write(memberLevel, Line(file, path, text));
    }
}

std::optional<DataReader::Json> DataReader::ReadFile(const std::filesystem::path& path,
                                                     const FileSource& source) {
    return ReadFile(path, MAX_FILE_BYTES, source);
}

std::optional<DataReader::Json> DataReader::ReadFile(const std::filesystem::path& path,
                                                     std::uintmax_t maxBytes, const FileSource& source) {
    const FileRead read = source.Read(path.string(), maxBytes);
    if (!read.Ok()) {
        // The empty path makes the line name only the file and the reason for the failed read.
        Error("", read.Describe(maxBytes));
        return std::nullopt;
    }
    return Parse(read.bytes);
}

// Finds the deepest nesting of brackets in raw text without building a tree. It doesn't check that
// brackets match, which is left to the parser. For {"a":[1,"]"]} the answer is 2, because the
// bracket inside the string is skipped.
int DataReader::NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // Steps past the character after a backslash, so an escaped quote doesn't end the
            // string. An unterminated string runs to the end of the text.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Stops at the first level past the limit, so the result is then limit + 1 and not the
            // true depth.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can't push the depth below zero and so hide later nesting:
            // "]][" still counts as 1.
            depth = std::max(0, depth - 1);
        }
    }
    return deepest;
}

std::string DataReader::Brief(const Json& value) {
    std::string out;
    AppendBrief(value, out, 0);
    // AppendBrief may overshoot by a whole string or key, so the final cut is made here.
    if (out.size() > MAX_SHOWN) {
        out.resize(MAX_SHOWN);
        out += "...";
    }
    return out;
}

std::optional<DataReader::Json> DataReader::Parse(std::string_view text) {
    // Checked on the raw text, before the parser builds a tree whose depth would follow the input.
    if (NestingDepth(text) > MAX_DEPTH) {
        Error("", fmt::format("nested deeper than {} levels; refused", MAX_DEPTH));
        return std::nullopt;
    }
    try {
        // The last two arguments turn exceptions on and let comments through, which is why
        // NestingDepth skips comments as well.
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& e) {
        // The library's message carries the line and column (a number too large for a double lands here
        // too); what it quotes of the text is cut short.
        Error("", fmt::format("not valid JSON ({})", Cut(e.what())));
        return std::nullopt;
    } catch (const std::exception& e) {
        Error("", fmt::format("cannot be parsed ({})", Cut(e.what())));
        return std::nullopt;
    }
}

bool DataReader::IsObject(const Json& value, std::string_view path) {
    if (value.is_object()) return true;
    Error(path, fmt::format("expected {}, got {}", path.empty() ? "a JSON object" : "an object",
                            value.type_name()));
    return false;
}

// Builds the dotted paths used in messages: "shape" and "size" give "shape.size", and a member of
// the root is just its key.
std::string DataReader::Member(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

// Item("files", 2) gives "files[2]", with the index counted from 0.
std::string DataReader::Item(std::string_view path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

bool DataReader::ExactVersion(const Json& root, int expected) {
    const auto version = root.find("version");
    if (version == root.end()) {
        Error("version", fmt::format("missing (expected {})", expected));
        return false;
    }
    // The integer test refuses 1.0 as well as "1", since the library keeps 1.0 as a floating-point
    // number.
    if (!version->is_number_integer() || version->get<std::int64_t>() != expected) {
        Error("version", fmt::format("expected {}, got {}", expected, Brief(*version)));
        return false;
    }
    return true;
}

// More lenient than ExactVersion: a missing or malformed version is logged as an error but still
// read as the current one. With current 3, a 2 passes silently, while a 4 passes with a warning
// under ReadKnown and is refused otherwise.
bool DataReader::Version(const Json& root, int current, Newer newer) {
    const auto version = root.find("version");
    if (version == root.end()) {
        Error("version", fmt::format("missing; read as version {}", current));
        return true;
    }
    if (!version->is_number_integer() || version->get<std::int64_t>() < 1) {
        Error("version", fmt::format("expected a whole number from 1, got {}; read as version {}",
                                     Brief(*version), current));
        return true;
    }
    if (version->get<std::int64_t>() <= current) return true;
    if (newer == Newer::ReadKnown) {
        Warning("version",
                fmt::format("{} is newer than {}; reading the fields it knows", Brief(*version), current));
        return true;
    }
    Error("version", fmt::format("{} is newer than {}, the newest this game reads; the file is left out",
                                 Brief(*version), current));
    return false;
}

void DataReader::WarnUnknown(const Json& object, std::string_view path,
                             std::initializer_list<std::string_view> known) {
    WarnUnknown(object, path, std::vector<std::string_view>(known));
}

void DataReader::WarnUnknown(const Json& object, std::string_view path,
                             const std::vector<std::string_view>& known) {
    // A value that isn't an object is passed over silently; IsObject is the check that reports it.
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            Warning(Member(path, key), "unknown member, ignored");
}

// Tests presence only. A key holding null counts as present, and an absent optional key gives
// false without a message.
bool DataReader::Has(const Json& object, std::string_view path, std::string_view key, Need need) {
    if (object.contains(key)) return true;
    if (need == Need::Required) Error(Member(path, key), "missing");
    return false;
}

bool DataReader::Number(const Json& object, std::string_view path, std::string_view key, double& out,
                        Range range, Need need) {
    const auto it = object.find(key);
    const std::string at = Member(path, key);
    const std::string expected =
        fmt::format("expected a number{}{}", range.Text().empty() ? "" : " ", range.Text());
    if (it == object.end()) {
        // An absent optional member counts as success and leaves `out` alone, so a caller's
        // default survives. True therefore doesn't prove that the key was there; Has can tell.
        if (need == Need::Optional) return true;
        Bad(at, "missing", fmt::format("{}", out));
        return false;
    }
    // The type test must come first, because get<double>() throws on text or an array.
    if (!it->is_number() || !range.Contains(it->get<double>())) {
        Bad(at, fmt::format("{}, got {}", expected, Brief(*it)), fmt::format("{}", out));
        return false;
    }
    out = it->get<double>();
    return true;
}

bool DataReader::Number(const Json& object, std::string_view path, std::string_view key, float& out,
                        Range range, Need need) {
    // Every number read into a float fits one: the range never reaches past the float range.
    range.min = std::max(range.min, -static_cast<double>(std::numeric_limits<float>::max()));
    // Without these bounds, 1e39 would pass an open-ended range and then not fit a float. `range`
    // is a copy, so the caller's stays as it was.
    range.max = std::min(range.max, static_cast<double>(std::numeric_limits<float>::max()));
    // Starts from the current value so that a "keeping" message shows it, and so that an absent
    // optional member writes the same number back.
    double value = out;
    if (!Number(object, path, key, value, range, need)) return false;
    out = static_cast<float>(value);
    return true;
}

bool DataReader::Int(const Json& object, std::string_view path, std::string_view key, int& out, int min,
                     int max, Need need) {
    const auto it = object.find(key);
    const std::string at = Member(path, key);
    if (it == object.end()) {
        if (need == Need::Optional) return true;
        Bad(at, "missing", fmt::format("{}", out));
        return false;
    }
    std::int64_t value = 0;
    bool ok = false;
    // Unsigned values are tested first because is_number_integer() is true for them too. Read
    // directly as signed, 18446744073709551615 would turn into -1 and could pass a range that
    // allows negatives.
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        ok = u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        value = static_cast<std::int64_t>(u);
    } else if (it->is_number_integer()) {
        value = it->get<std::int64_t>();
        // Any signed 64-bit value is accepted for now; the range test below narrows it to an int.
        // A number such as 3.0 takes neither branch and is refused.
        ok = true;
    }
    ok = ok && value >= min && value <= max;
    if (!ok) {
        const bool whole = min == std::numeric_limits<int>::min() && max == std::numeric_limits<int>::max();
        const std::string expected = whole ? std::string("expected a 32-bit whole number")
                                           : fmt::format("expected a whole number in [{}, {}]", min, max);
        Bad(at, fmt::format("{}, got {}", expected, Brief(*it)), fmt::format("{}", out));
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool DataReader::Bool(const Json& object, std::string_view path, std::string_view key, bool& out, Need need) {
    const auto it = object.find(key);
    const std::string at = Member(path, key);
    if (it == object.end()) {
        if (need == Need::Optional) return true;
        Bad(at, "missing", out ? "true" : "false");
        return false;
    }
    // Numbers aren't converted, so 0 and 1 are refused.
    if (!it->is_boolean()) {
        Bad(at, fmt::format("expected true or false, got {}", Brief(*it)), out ? "true" : "false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool DataReader::String(const Json& object, std::string_view path, std::string_view key, std::string& out,
                        Need need, bool mayBeEmpty) {
    const auto it = object.find(key);
    const std::string at = Member(path, key);
    // Shows the old text quoted and shortened. Invalid UTF-8 in it is replaced, so building the
    // message doesn't throw.
    const std::string kept = Cut(Json(out).dump(-1, ' ', false, Json::error_handler_t::replace));
    if (it == object.end()) {
        if (need == Need::Optional) return true;
        Bad(at, "missing", kept);
        return false;
    }
    if (!it->is_string() || (!mayBeEmpty && it->get_ref<const std::string&>().empty())) {
        Bad(at, fmt::format("expected a {}text, got {}", mayBeEmpty ? "" : "non-empty ", Brief(*it)), kept);
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Reads exactly `count` numbers into `out`, which must have room for them. The wording of the
// error covers counts of 2 and 3.
bool DataReader::Numbers(const Json& value, std::string_view path, std::size_t count, float* out,
                         std::string_view kept) {
    // All elements are checked before the first is written, so a refused array leaves `out`
    // unchanged.
    if (!value.is_array() || value.size() != count || !std::all_of(value.begin(), value.end(), InLargest)) {
        Bad(path,
            fmt::format("expected [{}] of numbers within +-{}, got {}", count == 2 ? "x, y" : "x, y, z",
                        LARGEST, Brief(value)),
            kept);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = value[i].get<float>();
    return true;
}

bool DataReader::Vec2(const Json& object, std::string_view path, std::string_view key, glm::vec2& out,
                      Need need) {
    const auto it = object.find(key);
    // Holds the old values first, so the message can show what is kept, and then receives the new
    // ones.
    float v[2] = {out.x, out.y};
    if (it == object.end()) {
        if (need == Need::Optional) return true;
        Bad(Member(path, key), "missing", VectorText(v, 2));
        return false;
    }
    // The kept text is built before the call runs, so it still shows the old values.
    if (!Numbers(*it, Member(path, key), 2, v, VectorText(v, 2))) return false;
    out = {v[0], v[1]};
    return true;
}

bool DataReader::Vec3(const Json& object, std::string_view path, std::string_view key, glm::vec3& out,
                      Need need) {
    const auto it = object.find(key);
    float v[3] = {out.x, out.y, out.z};
    if (it == object.end()) {
        if (need == Need::Optional) return true;
        Bad(Member(path, key), "missing", VectorText(v, 3));
        return false;
    }
    if (!Numbers(*it, Member(path, key), 3, v, VectorText(v, 3))) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// Takes one number for all three axes or an array of three: 2 becomes (2, 2, 2). An absent key
// leaves `out` unchanged and counts as success.
bool DataReader::Scale(const Json& object, std::string_view path, std::string_view key, glm::vec3& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    const std::string at = Member(path, key);
    const float old[3] = {out.x, out.y, out.z};
    glm::vec3 value;
    if (it->is_number()) {
        if (!InLargest(*it)) {
            Bad(at, fmt::format("expected a number within +-{}, got {}", LARGEST, Brief(*it)),
                VectorText(old, 3));
            return false;
        }
        value = glm::vec3(it->get<float>());
    } else {
        float v[3];
        if (!Numbers(*it, at, 3, v, VectorText(old, 3))) return false;
        value = {v[0], v[1], v[2]};
    }
    // Tested after the conversion to float, so a number like 1e-60, which rounds to 0, is refused
    // too. Negative scales pass.
    if (value.x == 0.0f || value.y == 0.0f || value.z == 0.0f) {
        Bad(at, "a scale of 0 flattens the shape away", VectorText(old, 3));
        return false;
    }
    out = value;
    return true;
}

// Replaces the whole list or nothing: the points are gathered apart, and one bad point refuses
// them all. An absent key keeps the old list and counts as success.
bool DataReader::Points(const Json& object, std::string_view path, std::string_view key,
                        std::vector<glm::vec2>& out, std::size_t minCount) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    const std::string at = Member(path, key);
    const std::string kept = fmt::format("{} points", out.size());
    if (!it->is_array() || it->size() < minCount) {
        Bad(at, fmt::format("expected at least {} points", minCount), kept);
        return false;
    }
    std::vector<glm::vec2> points;
    for (std::size_t i = 0; i < it->size(); ++i) {
        float v[2];
        // The path names the failing point, such as "outline[2]", while the kept text gives the
        // number of points in the old list.
        if (!Numbers((*it)[i], Item(at, i), 2, v, kept)) return false;
        points.push_back({v[0], v[1]});
    }
    out = std::move(points);
    return true;
}

// Returns a pointer into `object`, so it is good only while that tree lives and isn't modified.
// Elements aren't checked. Null means absent or of the wrong type; an absent optional array is
// silent, but a wrong type is logged either way.
const DataReader::Json* DataReader::Array(const Json& object, std::string_view path, std::string_view key,
                                          Need need) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (need == Need::Required) Error(Member(path, key), "missing; expected an array");
        return nullptr;
    }
    if (!it->is_array()) {
        Error(Member(path, key), fmt::format("expected an array, got {}", it->type_name()));
        return nullptr;
    }
    return &*it;
}

} // namespace engine
