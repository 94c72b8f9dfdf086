/*
 * Turns ordered JSON into indented text and puts it on disk by way of a sibling ".tmp" file. Write
 * formats the value through the recursive FormatInto and renames the temporary over the target
 * only once the stream has flushed without error, so a failed write leaves the earlier file as it
 * was.
 */
#include "game/util/DataFile.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <fstream>
#include <system_error>

namespace game {

namespace {

bool IsPlain(const nlohmann::ordered_json& value) {
    return !value.is_object() && !value.is_array();
}

// `depth` counts the enclosing containers: members are indented by 2 * (depth + 1) spaces and the
// closing bracket by 2 * depth, so 4 and 2 at depth 1. The caller has already written whatever
// precedes the value on its line.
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
            out += indent + nlohmann::ordered_json(it.key()).dump() + ": ";
            FormatInto(it.value(), depth + 1, out);
        }
        out += "\n" + closing + "}";
        return;
    }
    if (value.is_array()) {
        // A list without nested objects or lists stays on one line, as in [1, 2, 3]; an empty one
        // counts as plain and gives [].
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

std::string DataFile::Format(const nlohmann::ordered_json& value) {
    std::string out;
    FormatInto(value, 0, out);
    out += "\n";
    return out;
}

bool DataFile::Write(const std::filesystem::path& file, const nlohmann::ordered_json& value,
                     std::string_view shown) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << Format(value);
        // Flushed before the test, so that an error in writing out buffered text shows up in it.
        out.flush();
        if (!out) {
            engine::Log::Error(fmt::format("{}: cannot be written", shown));
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        // The message is read before the remove below, which overwrites `error`.
        engine::Log::Error(fmt::format("{}: cannot be replaced ({})", shown, error.message()));
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace game
