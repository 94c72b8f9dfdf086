/*
 * Turns palette JSON into two name-keyed maps, colours and material slots, and answers lookups in
 * them. Load and Parse differ only in where the text comes from; both pass the document to Read,
 * which skips a bad entry and carries on with the next. Slots may name colours, so the colours are
 * read first. Resolve is the common lookup for text that may be either a hex colour or a name.
 */
#include "engine/render/ModelPalette.h"

#include "engine/data/DataReader.h"

#include <fmt/format.h>

namespace engine {

namespace {
// Gives 0 to 15, or -1 for a character that is not a hex digit, which ParseHex takes as a failure
// of the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A missing document or a root that is not an object gives an empty palette, so callers get a
// usable object in either case.
ModelPalette Read(DataReader& reader, const std::optional<nlohmann::json>& document) {
    ModelPalette palette;
    if (!document) return palette;
    const nlohmann::json& root = *document;
    if (!reader.IsObject(root)) return palette;
    reader.WarnUnknown(root, "", {"version", "colors", "slots"});
    reader.Version(root, ModelPalette::VERSION, DataReader::Newer::ReadKnown);

    if (const auto colors = root.find("colors"); colors != root.end()) {
        if (!colors->is_object())
            reader.Error("colors", "expected an object of name: colour");
        else
            for (const auto& [name, value] : colors->items()) {
                const std::string at = DataReader::Member("colors", name);
                // Palette colours must be hex text and cannot refer to each other, so their order
                // in the file does not matter. A value that is not a string ends in the same error
                // as a malformed one.
                const auto color = value.is_string() ? ModelPalette::ParseHex(value.get<std::string>())
                                                     : std::optional<glm::vec4>{};
                if (!color)
                    reader.Error(at, "expected \"#rrggbb\" or \"#rrggbbaa\"");
                else
                    palette.SetColor(name, *color);
            }
    }
    // This must stay after the colours: Resolve below looks names up in the palette filled so far.
    if (const auto slots = root.find("slots"); slots != root.end()) {
        if (!slots->is_object())
            reader.Error("slots", "expected an object of name: {shader, color}");
        else
            for (const auto& [name, value] : slots->items()) {
                const std::string at = DataReader::Member("slots", name);
                if (!value.is_object()) {
                    reader.Error(at, "expected an object with \"shader\" and \"color\"");
                    continue;
                }
                reader.WarnUnknown(value, at, {"shader", "color"});
                const DataReader::Outcome leftOut(reader, "the slot is left out");
                ModelPalette::Slot slot;
                std::string colorText;
                if (!reader.String(value, at, "shader", slot.shader) ||
                    !reader.String(value, at, "color", colorText))
                    continue;
                // Without a colour text the slot keeps its default, opaque white.
                if (!colorText.empty()) {
                    const auto color = palette.Resolve(colorText);
                    if (!color) {
                        reader.Error(
                            DataReader::Member(at, "color"),
                            fmt::format("\"{}\" is neither a palette colour nor \"#rrggbb\"", colorText));
                        continue;
                    }
                    slot.color = *color;
                }
                palette.SetSlot(name, slot);
            }
    }
    return palette;
}
} // namespace

// Reads two digits per channel, starting after the '#'. "#ff8000" has 7 characters, so the loop
// runs for c = 0, 1, 2 and gives 1.0, 128/255 (about 0.502) and 0.0, while alpha keeps its preset
// 1.0; 9 characters allow a fourth round for alpha.
std::optional<glm::vec4> ModelPalette::ParseHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t c = 0; c * 2 + 1 < text.size(); ++c) {
        const int high = HexDigit(text[1 + c * 2]), low = HexDigit(text[2 + c * 2]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<glm::vec4> ModelPalette::Resolve(std::string_view text) const {
    // Text starting with '#' is never tried as a name, so a malformed hex colour gives nothing
    // even if a palette colour has that very name.
    if (!text.empty() && text[0] == '#') return ParseHex(text);
    return FindColor(text);
}

std::optional<glm::vec4> ModelPalette::FindColor(std::string_view name) const {
    const auto it = colors.find(name);
    if (it == colors.end()) return std::nullopt;
    return it->second;
}

// The names come out sorted, since the map is ordered by key.
std::vector<std::string> ModelPalette::ColorNames() const {
    std::vector<std::string> out;
    for (const auto& [name, color] : colors)
        out.push_back(name);
    return out;
}

// The pointer leads into this palette's map, so it must not be kept longer than the palette; a
// later SetSlot with the same name changes what it points to.
const ModelPalette::Slot* ModelPalette::FindSlot(std::string_view name) const {
    const auto it = slots.find(name);
    return it == slots.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelPalette::SlotNames() const {
    std::vector<std::string> out;
    for (const auto& [name, slot] : slots)
        out.push_back(name);
    return out;
}

ModelPalette ModelPalette::Load(const std::filesystem::path& path, const FileSource& source) {
    DataReader reader(path.generic_string());
    return Read(reader, reader.ReadFile(path, source));
}

ModelPalette ModelPalette::Parse(std::string_view text, std::string_view file) {
    DataReader reader{std::string(file)};
    return Read(reader, reader.Parse(text));
}

} // namespace engine
