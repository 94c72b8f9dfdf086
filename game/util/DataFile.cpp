/*
 * Loads JSON files into documents, checks members of them and writes documents back as text.
 * Failures are logged through Error and returned as an empty optional or false. The document from
 * Read is what CheckVersion and ReadNumber work on, the latter filling the caller's variable in
 * place. On the way out, Write takes its text from Format, which walks the value recursively.
 */
#include "game/util/DataFile.h"

#include "engine/core/Log.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <system_error>

namespace game {

namespace {

bool IsPlain(const nlohmann::ordered_json& value) {
    return !value.is_object() && !value.is_array();
}

// Appends `value` at nesting level `depth`: members are indented by 2 * (depth + 1) spaces and the
// closing bracket by 2 * depth, so 4 and 2 at depth 1. The opening bracket gets no indent, since
// the caller has already written the indent or the key in front of it.
void FormatInto(const nlohmann::ordered_json& value, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out += ",\n";
            first = false;
            // Dumping the key as a JSON string adds its quotes and escapes.
            out += indent + nlohmann::ordered_json(it.key()).dump() + ": ";
            FormatInto(it.value(), depth + 1, out);
        }
        out += "\n" + closing + "}";
        return;
    }
    if (value.is_array()) {
        // An empty array stays plain and prints as []. A single nested container, as in [1, [2]],
        // puts each element on its own line.
        bool plain = true;
        for (const auto& element : value)
            plain = plain && IsPlain(element);
        if (plain) {
            out += "[";
            for (std::size_t i = 0; i < value.size(); ++i)
                out += (i ? ", " : "") + value[i].dump();
            out += "]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ",\n";
            out += indent;
            FormatInto(value[i], depth + 1, out);
        }
        out += "\n" + closing + "]";
        return;
    }
    out += value.dump();
}

} // namespace

void DataFile::Error(std::string_view shown, std::string_view field, std::string_view problem) {
    if (field.empty())
        engine::Log::Error(fmt::format("{}: {}", shown, problem));
    else
        engine::Log::Error(fmt::format("{}: {}: {}", shown, field, problem));
}

std::string DataFile::FieldPath(std::string_view path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

std::optional<nlohmann::json> DataFile::Read(const std::filesystem::path& file, std::string_view shown) {
    std::error_code error;
    // With an error code the call does not throw, and a directory is refused here as well.
    if (!std::filesystem::is_regular_file(file, error)) {
        Error(shown, "", "file not found");
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxFileBytes) {
        Error(shown, "",
              error ? "size cannot be read" : fmt::format("{} bytes is too large for a data file", size));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Error(shown, "", "cannot be opened");
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        // The last two arguments turn on exceptions, which carry the error position, and let the
        // parser skip comments.
        return nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message carries the line and column.
        Error(shown, "", fmt::format("not valid JSON ({})", e.what()));
        return std::nullopt;
    }
}

std::string DataFile::Format(const nlohmann::ordered_json& value) {
    std::string out;
    FormatInto(value, 0, out);
    out += "\n";
    return out;
}

bool DataFile::Write(const std::filesystem::path& file, const nlohmann::ordered_json& value,
                     std::string_view shown) {
    std::error_code error;
    // A bare file name has no parent to create. If the folder cannot be made, opening the stream
    // below fails and reports it.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temporary = file;
    // Appended to the full name, so a.json becomes a.json.tmp in the same folder and the rename
    // stays within one directory.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Format(value);
        // Buffered bytes must go out before the state is tested, or a full disk could go
        // unnoticed. A failed open is caught by the same test.
        out.flush();
        if (!out) {
            Error(shown, "", "cannot be written");
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    // Runs after the block has closed the stream. Until this point the target still holds its old
    // content.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        Error(shown, "", fmt::format("cannot be replaced ({})", error.message()));
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool DataFile::CheckVersion(const nlohmann::json& root, int expected, std::string_view shown) {
    // On a root that is not an object, find returns end(), so a top-level array is reported as a
    // missing version.
    const auto version = root.find("version");
    if (version == root.end()) {
        Error(shown, "version", fmt::format("missing (expected {})", expected));
        return false;
    }
    // The integer test must come first: get would turn 1.0 into 1 and throw on a string.
    if (!version->is_number_integer() || version->get<long long>() != expected) {
        Error(shown, "version", fmt::format("expected {}, got {}", expected, version->dump()));
        return false;
    }
    return true;
}

bool DataFile::ReadNumber(const nlohmann::json& object, std::string_view key, float& value, float min,
                          float max, std::string_view shown, std::string_view path) {
    const auto member = object.find(key);
    // Absence counts as success, so false always means a bad member was present.
    if (member == object.end()) return true;
    // is_number guards the get calls, which throw on other types. Both bounds are inclusive: with
    // 0 to 1, a 1 is stored, while 1.5 leaves `value` untouched.
    const bool ok = member->is_number() && std::isfinite(member->get<double>()) &&
                    member->get<double>() >= min && member->get<double>() <= max;
    if (!ok) {
        Error(shown, FieldPath(path, key),
              fmt::format("expected a number from {} to {}, got {}; keeping {}", min, max, member->dump(),
                          value));
        return false;
    }
    value = static_cast<float>(member->get<double>());
    return true;
}

} // namespace game
