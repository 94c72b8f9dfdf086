/*
 * Turns preset JSON into VisualPreset values and drops any preset with an error. LoadList walks
 * the list file and calls Load for each entry, Load parses one file and hands the document to
 * FromJson, and FromJson reads the colours and builds the slot templates through ReadSlot and
 * ReadMotion. Reading goes on after most bad fields, so one run logs as many problems as it can.
 * The textures are made last, once nothing has failed. Motions are only stored at load time;
 * AddMotion attaches their components when a slot template is built.
 */
#include "game/view/VisualPresetFile.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataReader.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ModelPalette.h"
#include "game/level/SceneryRegistry.h"
#include "game/view/Billboard.h"
#include "game/view/BuoyAnimator.h"
#include "game/view/ConstantHover.h"
#include "game/view/ConstantRotation.h"
#include "game/view/UpdateRotation.h"

#include <array>
#include <fmt/format.h>
#include <utility>

namespace game {

namespace {

using engine::DataReader;
using Json = nlohmann::json;
constexpr const char* LEFT_OUT = "the preset is left out";

// One prop motion as the data gives it.
struct PropMotion {
    std::string node;
    // One of MOTION_TYPES once ReadMotion has accepted it.
    std::string type;
    // Used by ConstantRotation and UpdateRotation; the other types ignore it.
    glm::vec3 rotation{0.0f};
    float amplitude = 1.0f;
    float magnitude = 1.0f;
    float rotationAmount = 1.0f;
    // Used by ConstantHover alone.
    float offset = 0.0f;
};

// Must agree with the branches of AddMotion: a name listed only here would pass ReadMotion and
// then add nothing to the node.
const std::array<std::string_view, 5> MOTION_TYPES = {"BuoyAnimator", "Billboard", "ConstantHover",
                                                      "ConstantRotation", "UpdateRotation"};

// Copies just the fields the chosen component has, so a rotationAmount given for a ConstantHover
// is read but has no effect. An unknown type adds nothing; ReadMotion has refused it before this
// point.
void AddMotion(engine::SceneObject& node, const PropMotion& motion) {
    if (motion.type == "BuoyAnimator") {
        auto& buoy = node.AddComponent<BuoyAnimator>();
        buoy.amplitude = motion.amplitude;
        buoy.magnitude = motion.magnitude;
        buoy.rotationAmount = motion.rotationAmount;
    } else if (motion.type == "Billboard") {
        node.AddComponent<Billboard>();
    } else if (motion.type == "ConstantHover") {
        auto& hover = node.AddComponent<ConstantHover>();
        hover.amplitude = motion.amplitude;
        hover.magnitude = motion.magnitude;
        hover.offset = motion.offset;
    } else if (motion.type == "ConstantRotation") {
        node.AddComponent<ConstantRotation>().rotation = motion.rotation;
    } else if (motion.type == "UpdateRotation") {
        node.AddComponent<UpdateRotation>().rotation = motion.rotation;
    }
}

// Writes `out` only on success, so after a failure the caller's colour is unchanged. The empty
// path means the key is looked up at the top level of the document.
bool ReadColor(DataReader& reader, const Json& json, std::string_view key, glm::vec4& out) {
    std::string text;
    if (!reader.String(json, "", key, text, DataReader::Need::Required)) return false;
    const std::optional<glm::vec4> color = engine::ModelPalette::ParseHex(text);
    if (!color) {
        reader.Error(key, fmt::format("\"{}\" is not a colour (#rrggbb or #rrggbbaa)", text));
        return false;
    }
    out = *color;
    return true;
}

std::optional<PropMotion> ReadMotion(DataReader& reader, const Json& json, const std::string& path) {
    PropMotion motion;
    if (!reader.IsObject(json, path)) return std::nullopt;
    bool good = reader.String(json, path, "node", motion.node, DataReader::Need::Required);
    // The read stands before `&& good` here and below, because the other order would skip it after
    // an earlier failure and its error would go unlogged.
    good = reader.String(json, path, "type", motion.type, DataReader::Need::Required) && good;
    // Checked only when both strings were read, so a missing type is not reported a second time as
    // an unknown one.
    if (good && std::find(MOTION_TYPES.begin(), MOTION_TYPES.end(), motion.type) == MOTION_TYPES.end()) {
        reader.Error(DataReader::Member(path, "type"),
                     fmt::format("\"{}\" is not a prop motion", motion.type));
        good = false;
    }
    const auto any = DataReader::Range::Any();
    good = reader.Vec3(json, path, "rotation", motion.rotation) && good;
    good = reader.Number(json, path, "amplitude", motion.amplitude, any) && good;
    good = reader.Number(json, path, "magnitude", motion.magnitude, any) && good;
    good = reader.Number(json, path, "rotationAmount", motion.rotationAmount, any) && good;
    good = reader.Number(json, path, "offset", motion.offset, any) && good;
    reader.WarnUnknown(json, path,
                       {"node", "type", "rotation", "amplitude", "magnitude", "rotationAmount", "offset"});
    if (!good) return std::nullopt;
    return motion;
}

// The slot template of one slot type, or nothing after a logged error.
std::optional<engine::Template> ReadSlot(DataReader& reader, const Json& json, const std::string& path,
                                         EnvironmentModule::TYPE type, const SceneryRegistry& scenery) {
    if (!reader.IsObject(json, path)) return std::nullopt;
    std::vector<std::string> pieces;
    bool good = true;
    if (const Json* list = reader.Array(json, path, "pieces", DataReader::Need::Required)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& piece = (*list)[i];
            const std::string field = DataReader::Item(DataReader::Member(path, "pieces"), i);
            // The string test must come first: get<std::string>() throws on a JSON value of
            // another type. dump() in the message works for any value, so a number such as 5 is
            // shown as it stands.
            if (!piece.is_string() || !scenery.Has(piece.get<std::string>())) {
                reader.Error(field, fmt::format("{} is not a scenery piece", piece.dump()));
                good = false;
                continue;
            }
            pieces.push_back(piece.get<std::string>());
        }
        // An empty list never enters the loop, so it needs its own error.
        if (list->empty()) {
            reader.Error(DataReader::Member(path, "pieces"), "expected at least one scenery piece");
            good = false;
        }
    } else {
        good = false;
    }
    bool randomize = true;
    good = reader.Bool(json, path, "randomize", randomize) && good;
    std::vector<PropMotion> motions;
    // Motions are optional: without a list the vector stays empty and the slot is returned as the
    // registry made it.
    if (const Json* list = reader.Array(json, path, "motions"))
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (auto motion =
                    ReadMotion(reader, (*list)[i], DataReader::Item(DataReader::Member(path, "motions"), i)))
                motions.push_back(std::move(*motion));
            else
                good = false;
        }
    reader.WarnUnknown(json, path, {"pieces", "randomize", "motions"});
    if (!good) return std::nullopt;
    const engine::Template slot = scenery.MakeSlot(type, pieces, randomize, path);
    if (motions.empty()) return slot;
    // Wraps the slot in a second template of the same name. The lambda holds copies of `slot` and
    // `motions`, since it runs long after this function's locals are gone. BuildOn must run first,
    // as the children it creates are the pieces searched here. With two pieces and one motion
    // there are two lookups, and a piece without that node is skipped silently.
    return engine::Template(slot.Name(), [slot, motions](engine::SceneObject& root) {
        slot.BuildOn(root);
        for (engine::SceneObject* piece : root.Children())
            for (const PropMotion& motion : motions)
                if (engine::SceneObject* node = engine::ModelLibrary::FindNode(*piece, motion.node))
                    AddMotion(*node, motion);
    });
}

// A list entry names a file beside the list, never a path elsewhere.
bool IsPlainFileName(const std::string& name) {
    // Refusing a leading dot stops ".." as well as hidden files, and the separators and the colon
    // stop subfolders and drive letters. "meadow.json" passes; "../meadow.json" and
    // "a/meadow.json" do not.
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\:") == std::string::npos;
}

} // namespace

std::optional<VisualPreset> VisualPresetFile::FromJson(const Json& json, std::string_view where,
                                                       const SceneryRegistry& scenery) {
    DataReader reader{std::string(where)};
    // Declared after `reader`, which it refers to, so it is destroyed first on every return path.
    const DataReader::Outcome outcome(reader, LEFT_OUT);
    if (!reader.IsObject(json)) return std::nullopt;
    if (!reader.Version(json, VERSION, DataReader::Newer::ReadKnown)) return std::nullopt;
    VisualPreset preset;
    // Pairs each key with the member it fills, so one loop reads them all. A new colour needs a
    // row here and its key in the WarnUnknown list below.
    const std::pair<const char*, glm::vec4*> colors[] = {
        {"groundColor", &preset.groundColor},       {"waterColor", &preset.waterColor},
        {"dirtWaterColor", &preset.dirtWaterColor}, {"shadowColor", &preset.shadowColor},
        {"sandColor", &preset.sandColor},           {"foliageColor", &preset.foliageColor},
        {"rockColor", &preset.rockColor},           {"skyTopColor", &preset.skyTopColor},
        {"skyBottomColor", &preset.skyBottomColor}};
    bool good = true;
    for (const auto& [key, color] : colors)
        good = ReadColor(reader, json, key, *color) && good;
    glm::vec4 obstaclesTint(1.0f);
    glm::vec4 trashTint(1.0f);
    good = ReadColor(reader, json, "obstaclesTint", obstaclesTint) && good;
    good = ReadColor(reader, json, "trashTint", trashTint) && good;
    // contains() guards the lookup because operator[] on a const JSON object must not be given a
    // missing key. Without "scenery" all slot templates stay default.
    if (const Json* slots = json.contains("scenery") ? &json["scenery"] : nullptr) {
        if (!reader.IsObject(*slots, "scenery")) {
            good = false;
        } else {
            std::vector<std::string_view> known;
            // Relies on the TYPE values running without gaps from 0 to Start; a type placed after
            // Start would not be read.
            for (int t = 0; t <= static_cast<int>(EnvironmentModule::TYPE::Start); ++t) {
                const auto type = static_cast<EnvironmentModule::TYPE>(t);
                const std::string_view name = EnvironmentModule::TypeName(type);
                // Recorded before the presence test, so `known` ends up with every slot name and
                // WarnUnknown can tell a misspelt one.
                known.push_back(name);
                if (!slots->contains(name)) continue;
                const std::string path = DataReader::Member("scenery", name);
                std::optional<engine::Template> made =
                    ReadSlot(reader, (*slots)[std::string(name)], path, type, scenery);
                // Goes on to the next slot type, so errors in the remaining slots are logged too.
                if (!made) {
                    good = false;
                    continue;
                }
                switch (type) {
                case EnvironmentModule::TYPE::Tree:
                    preset.treePrefab = std::move(*made);
                    break;
                case EnvironmentModule::TYPE::Small:
                    preset.smallPrefab = std::move(*made);
                    break;
                case EnvironmentModule::TYPE::Medium:
                    preset.mediumPrefab = std::move(*made);
                    break;
                case EnvironmentModule::TYPE::Large:
                    preset.largePrefab = std::move(*made);
                    break;
                case EnvironmentModule::TYPE::Start:
                    preset.startPrefab = std::move(*made);
                    break;
                }
            }
            reader.WarnUnknown(*slots, "scenery", known);
        }
    }
    reader.WarnUnknown(json, "",
                       {"version", "groundColor", "waterColor", "dirtWaterColor", "shadowColor", "sandColor",
                        "foliageColor", "rockColor", "skyTopColor", "skyBottomColor", "obstaclesTint",
                        "trashTint", "scenery"});
    // The error count also catches problems that were logged without clearing `good`.
    if (!good || reader.Errors() > 0) return std::nullopt;
    // Darkens the water by a fifth and keeps its alpha: (0.5, 1.0, 0.25, 1.0) becomes (0.4, 0.8,
    // 0.2, 1.0).
    const glm::vec4 darker(glm::vec3(preset.waterColor) * 0.8f, preset.waterColor.a);
    // Both textures carry the same water texels, with the sand colour as the water's sides, and
    // differ in their tint and name.
    preset.obstaclesTexture = VisualPreset::MakeTintTexture(
        obstaclesTint, preset.waterColor, darker, preset.sandColor, std::string(where) + "/obstacles");
    preset.trashTexture = VisualPreset::MakeTintTexture(trashTint, preset.waterColor, darker,
                                                        preset.sandColor, std::string(where) + "/trash");
    return preset;
}

std::optional<VisualPreset> VisualPresetFile::Load(const std::filesystem::path& file, std::string_view where,
                                                   const SceneryRegistry& scenery) {
    DataReader reader{std::string(where)};
    const DataReader::Outcome outcome(reader, LEFT_OUT);
    const std::optional<Json> doc = reader.ReadFile(file);
    if (!doc) return std::nullopt;
    std::optional<VisualPreset> preset = FromJson(*doc, where, scenery);
    // FromJson leaves the name empty; here "meadow.json" gives "meadow".
    if (preset) preset->name = file.stem().string();
    return preset;
}

std::vector<VisualPreset> VisualPresetFile::LoadList(const std::filesystem::path& dataDir,
                                                     const SceneryRegistry& scenery) {
    std::vector<VisualPreset> presets;
    DataReader reader{LIST_FILE};
    const std::optional<Json> doc = reader.ReadFile(dataDir / LIST_FILE);
    if (!doc || !reader.IsObject(*doc)) return presets;
    // The result is not used, so the list is read whatever version it states.
    reader.Version(*doc, VERSION, DataReader::Newer::ReadKnown);
    const Json* list = reader.Array(*doc, "", "presets", DataReader::Need::Required);
    reader.WarnUnknown(*doc, "", {"version", "presets"});
    if (!list) return presets;
    const std::filesystem::path folder = (dataDir / LIST_FILE).parent_path();
    // Gives "presets/", so an entry "meadow.json" appears in the log as "presets/meadow.json".
    const std::string prefix = std::filesystem::path(LIST_FILE).parent_path().generic_string() + "/";
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& entry = (*list)[i];
        // A bad entry costs only itself; the loop continues. Repeated names are not filtered, so a
        // file listed twice is loaded twice.
        if (!entry.is_string() || !IsPlainFileName(entry.get<std::string>())) {
            reader.Error(
                DataReader::Item("presets", i),
                fmt::format("{} is not the name of a file beside the list; it is left out", entry.dump()));
            continue;
        }
        const std::string name = entry.get<std::string>();
        if (std::optional<VisualPreset> preset = Load(folder / name, prefix + name, scenery))
            presets.push_back(std::move(*preset));
    }
    // Reached for an empty list as well as when every entry failed; the early returns above skip
    // this warning.
    if (presets.empty())
        engine::Log::Warning(fmt::format("{}: no visual preset loaded; the world keeps its look", LIST_FILE));
    return presets;
}

} // namespace game
