/*
 * Builds skins from JSON, each one whole or not at all. LoadFolder passes every ".json" name to
 * Load, Load reads the file and hands its text to Parse, and Parse checks the members in turn
 * while filling a local BoatVisualData. The first wrong member ends Parse with no value, which
 * drops what was gathered so far, and LoadFolder moves on to the next file. Members with unknown
 * names only bring a warning.
 */
#include "game/boat/BoatVisualData.h"

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelPalette.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

namespace {

// The order must match the `sounds` array in Parse, which pairs the two by index. The spellings
// are part of the file format and are repeated in Parse's list of known members.
constexpr const char* SOUND_MEMBERS[] = {"swimLoop", "stopSwiming", "startSwiming", "crash"};

// Data names files only inside its own folder: a plain file name, no folder parts, no way up.
bool IsPlainFileName(std::string_view text) {
    // These three contain no separator, so the search below would let them through.
    if (text.empty() || text == "." || text == "..") return false;
    // "tug.png" passes; "a/tug.png", "..\tug.png" and "C:tug.png" do not. Backslash and colon are
    // refused on every platform, so a skin file is judged the same everywhere.
    return text.find_first_of("/\\:") == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

// A colour given as a palette name or "#rrggbb"; the palette is the models' when there is one.
std::optional<glm::vec4> ReadColor(const nlohmann::json& value, engine::ModelLibrary* models) {
    // Tested first because get<std::string>() throws on a value of another type.
    if (!value.is_string()) return std::nullopt;
    const std::string text = value.get<std::string>();
    // Without a model library there is no palette to look names up in, so the text must be a hex
    // colour.
    return models ? models->Palette().Resolve(text) : engine::ModelPalette::ParseHex(text);
}

} // namespace

std::string BoatVisualData::ToString() const {
    return "[BoatVisualData]: {name(" + name + ")}";
}

std::optional<BoatVisualData> BoatVisualData::Parse(std::string_view text, std::string_view name,
                                                    std::string_view shown, engine::ModelLibrary* models,
                                                    const std::filesystem::path& folder,
                                                    const engine::FileSource& source) {
    engine::DataReader reader{std::string(shown)};
    // A named object, so it lives until the function returns, by whichever path.
    const engine::DataReader::Outcome outcome(reader, "the skin is left out");
    const std::optional<nlohmann::json> root = reader.Parse(text);
    if (!root || !reader.IsObject(*root) || !reader.ExactVersion(*root, FORMAT_VERSION)) return std::nullopt;
    reader.WarnUnknown(*root, "",
                       {"version", "model", "texture", "colors", "icon", "swimLoop", "stopSwiming",
                        "startSwiming", "crash"});

    BoatVisualData data;
    data.name = std::string(name);
    if (!reader.String(*root, "", "model", data.modelName, engine::DataReader::Need::Optional, true))
        return std::nullopt;
    // A skin without a model is valid: prefabBoat stays invalid and ApplyVisual leaves the current
    // model on. Without `models` the name is kept unchecked.
    if (!data.modelName.empty() && models) {
        data.prefabBoat = models->GetTemplate(data.modelName);
        if (!data.prefabBoat.IsValid()) {
            reader.Error("model",
                         fmt::format("no model '{}' in {}", data.modelName, models->Folder().string()));
            return std::nullopt;
        }
    }

    std::string textureFile;
    if (!reader.String(*root, "", "texture", textureFile, engine::DataReader::Need::Optional, true))
        return std::nullopt;
    if (!textureFile.empty()) {
        // Must come before the join below: the path operator / drops `folder` altogether when the
        // right side is an absolute path.
        if (!IsPlainFileName(textureFile)) {
            reader.Error("texture", fmt::format("'{}' is not a file name of the skins folder", textureFile));
            return std::nullopt;
        }
        data.texture = engine::Texture::Load((folder / textureFile).string(), source);
        if (!data.texture) {
            reader.Error("texture", fmt::format("cannot read the image '{}'", textureFile));
            return std::nullopt;
        }
    }

    if (const nlohmann::json* colors = reader.Array(*root, "", "colors")) {
        for (std::size_t i = 0; i < colors->size(); ++i) {
            const std::optional<glm::vec4> color = ReadColor((*colors)[i], models);
            if (!color) {
                reader.Error(engine::DataReader::Item("colors", i),
                             "expected a palette colour name or \"#rrggbb\"");
                return std::nullopt;
            }
            data.colors.push_back(*color);
        }
    } else if (root->contains("colors")) {
        // A null from Array can mean that the member is absent or that it is wrong. Absent is fine
        // and leaves `colors` empty; present but unusable rejects the skin.
        return std::nullopt;
    }

    if (root->contains("icon")) {
        const nlohmann::json& icon = (*root)["icon"];
        if (!reader.IsObject(icon, "icon")) return std::nullopt;
        reader.WarnUnknown(icon, "icon", {"view", "background"});
        if (!reader.Vec3(icon, "icon", "view", data.iconView)) return std::nullopt;
        // The length need not be 1, but a vector near zero gives no direction: [0, 0, 0] is
        // refused, [0, 0.001, 0] is accepted.
        if (glm::length(data.iconView) < 1e-4f) {
            reader.Error("icon.view", "the direction towards the eye must not be zero");
            return std::nullopt;
        }
        if (icon.contains("background")) {
            const std::optional<glm::vec4> background = ReadColor(icon["background"], models);
            if (!background) {
                reader.Error("icon.background", "expected a palette colour name or \"#rrggbb\"");
                return std::nullopt;
            }
            data.iconBackground = *background;
        }
    }

    // Pointers into `data`, in the order of SOUND_MEMBERS: at i = 2 the member "startSwiming" is
    // read straight into data.startSwiming.
    std::string* sounds[] = {&data.swimLoop, &data.stopSwiming, &data.startSwiming, &data.crash};
    for (std::size_t i = 0; i < std::size(SOUND_MEMBERS); ++i) {
        if (!reader.String(*root, "", SOUND_MEMBERS[i], *sounds[i], engine::DataReader::Need::Optional, true))
            return std::nullopt;
        // Only the form of the name is checked; no sound file is opened here. An empty name passes
        // and means no sound.
        if (!sounds[i]->empty() && !IsPlainFileName(*sounds[i])) {
            reader.Error(SOUND_MEMBERS[i],
                         fmt::format("'{}' is not a file name of the sounds folder", *sounds[i]));
            return std::nullopt;
        }
    }
    return data;
}

std::optional<BoatVisualData> BoatVisualData::Load(const std::filesystem::path& file, std::string_view shown,
                                                   engine::ModelLibrary* models,
                                                   const engine::FileSource& source) {
    engine::DataReader reader{std::string(shown)};
    const engine::DataReader::Outcome outcome(reader, "the skin is left out");
    // ReadFile checks size and readability and reports with the file's name; its text is parsed again by
    // Parse, which keeps one path for files and for texts.
    const std::optional<nlohmann::json> root = reader.ReadFile(file, source);
    if (!root) return std::nullopt;
    // The stem makes "boat_tug.json" the skin "boat_tug", and the file's own folder is where Parse
    // looks for the texture.
    return Parse(root->dump(), file.stem().string(), shown, models, file.parent_path(), source);
}

std::vector<std::shared_ptr<BoatVisualData>> BoatVisualData::LoadFolder(const std::filesystem::path& folder,
                                                                        engine::ModelLibrary* models,
                                                                        const engine::FileSource& source) {
    std::vector<std::shared_ptr<BoatVisualData>> skins;
    const std::optional<std::vector<std::string>> names = source.List(folder.string());
    // No list at all is an error, while a folder that lists nothing gives an empty result without
    // a message.
    if (!names) {
        engine::Log::Error(
            fmt::format("{}: cannot list the boat skins (no such folder); the boat keeps its own model",
                        folder.string()));
        return skins;
    }
    for (const std::string& name : *names) {
        const std::filesystem::path file = folder / name;
        // The comparison is case-sensitive, so "tug.JSON" is passed over without a message.
        if (file.extension() != ".json") continue;
        // For the folder data/skins this gives "skins/boat_tug.json", a short name with forward
        // slashes on every platform for use in messages.
        const std::string shown = (folder.filename() / name).generic_string();
        if (std::optional<BoatVisualData> skin = Load(file, shown, models, source))
            skins.push_back(std::make_shared<BoatVisualData>(std::move(*skin)));
    }
    return skins;
}

} // namespace game
