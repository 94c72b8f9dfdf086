#include "game/level/LevelFile.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "game/level/ObstacleKinds.h"
#include "game/level/ObstacleRegistry.h"
#include "game/level/SceneryPieces.h"
#include "game/level/SceneryRegistry.h"
#include "game/level/SharedMaterials.h"
#include "game/level/Tutorial.h"
#include "game/path/BezierSpline.h"
#include "game/util/DataFile.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <memory>

namespace game {

namespace {

constexpr std::array<std::string_view, 10> kKnownMembers = {
    "version",   "name",      "generator", "river",       "finishCircle",
    "trackFrom", "obstacles", "scenery",   "riverLayers", "lesson"};

// A path member: present, a readable BezierSpline, and open (the river) or closed (the finish circle).
bool ReadSpline(const nlohmann::json& root, std::string_view key, bool closed, std::string_view shown,
                nlohmann::json& out) {
    const auto member = root.find(key);
    if (member == root.end()) {
        DataFile::Error(shown, key, "missing (expected a path with \"points\", \"modes\" and \"loop\")");
        return false;
    }
    // The path's own reader checks the points and modes and names the bad one.
    BezierSpline probe;
    if (!probe.FromJson(*member, fmt::format("{}: {}", shown, key))) return false;
    if (probe.Loop() != closed) {
        DataFile::Error(shown, DataFile::FieldPath(key, "loop"),
                        closed ? "expected true: the boat laps the finish circle"
                               : "expected false: the river runs from its start to its end");
        return false;
    }
    out = *member;
    return true;
}

// The path in file order (points, modes, loop), whatever order the document kept.
nlohmann::ordered_json OrderedPath(const nlohmann::json& path) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const char* key : {"points", "modes", "loop"})
        if (path.contains(key)) out[key] = nlohmann::ordered_json(path.at(key));
    for (auto it = path.begin(); it != path.end(); ++it)
        if (!out.contains(it.key())) out[it.key()] = nlohmann::ordered_json(it.value());
    return out;
}

// A float as the shortest decimal that reads back as the same float, so files show 0.42 and not
// 0.41999998688697815, and a load and a save give the same text.
double Tidy(float value) {
    const double shown = std::stod(fmt::format("{}", value));
    return shown == 0.0 ? 0.0 : shown;
}

nlohmann::ordered_json TidyVector(glm::vec3 v) {
    return nlohmann::ordered_json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
}

// A finite number within [low, high] at `key` of `entry`; false after one error naming `field`.
bool ReadPlace(const nlohmann::json& entry, const char* key, bool required, float low, float high, float& out,
               std::string_view shown, const std::string& field, std::string_view skipped) {
    const auto member = entry.find(key);
    if (member == entry.end()) {
        if (!required) return true;
        DataFile::Error(shown, DataFile::FieldPath(field, key), fmt::format("missing; {}", skipped));
        return false;
    }
    const bool ok = member->is_number() && std::isfinite(member->get<double>()) &&
                    member->get<double>() >= low && member->get<double>() <= high;
    if (!ok) {
        DataFile::Error(shown, DataFile::FieldPath(field, key),
                        fmt::format("expected a number from {} to {}; {}", low, high, skipped));
        return false;
    }
    out = static_cast<float>(member->get<double>());
    return true;
}

constexpr float kFarAway = 1000.0f; // world units; any sideways place or turn beyond it is a mistake

std::optional<LevelFile::PlacedObstacle> ReadObstacle(const nlohmann::json& entry, std::string_view shown,
                                                      const std::string& field) {
    constexpr const char* skipped = "the obstacle is skipped";
    const std::string where = fmt::format("{}: {}", shown, field);
    std::optional<ObstacleParams> params = ObstacleParams::FromJson(entry, where, true);
    if (!params) return std::nullopt;
    if (ObstacleKinds::Model(params->type).name.empty()) {
        DataFile::Error(shown, field + ".type",
                        fmt::format("\"{}\" is not an obstacle kind; {}", params->type, skipped));
        return std::nullopt;
    }
    LevelFile::PlacedObstacle placed;
    placed.params = std::move(*params);
    if (!ReadPlace(entry, "at", true, 0.0f, 1.0f, placed.at, shown, field, skipped)) return std::nullopt;
    return placed;
}

std::optional<LevelFile::SceneSlot> ReadSceneSlot(const nlohmann::json& entry, std::string_view shown,
                                                  const std::string& field) {
    constexpr const char* skipped = "the slot is skipped";
    if (!entry.is_object()) {
        DataFile::Error(shown, field,
                        fmt::format("expected an object with \"slot\" and \"at\"; {}", skipped));
        return std::nullopt;
    }
    LevelFile::SceneSlot slot;
    const auto type = entry.find("slot");
    bool known = false;
    if (type != entry.end() && type->is_string())
        for (int t = 0; t <= static_cast<int>(EnvironmentModule::TYPE::Start) && !known; ++t)
            if (EnvironmentModule::TypeName(static_cast<EnvironmentModule::TYPE>(t)) ==
                type->get<std::string>()) {
                slot.slot = static_cast<EnvironmentModule::TYPE>(t);
                known = true;
            }
    if (!known) {
        DataFile::Error(shown, field + ".slot",
                        fmt::format("expected Tree, Small, Medium, Large or Start; {}", skipped));
        return std::nullopt;
    }
    if (!ReadPlace(entry, "at", true, 0.0f, 1.0f, slot.at, shown, field, skipped) ||
        !ReadPlace(entry, "offset", false, -kFarAway, kFarAway, slot.offset, shown, field, skipped) ||
        !ReadPlace(entry, "rotation", false, -kFarAway, kFarAway, slot.rotation, shown, field, skipped))
        return std::nullopt;
    if (const auto pieces = entry.find("pieces"); pieces != entry.end()) {
        if (!pieces->is_array()) {
            DataFile::Error(shown, field + ".pieces",
                            fmt::format("expected an array of scenery piece names; {}", skipped));
            return std::nullopt;
        }
        for (std::size_t i = 0; i < pieces->size(); ++i) {
            const nlohmann::json& piece = (*pieces)[i];
            if (!piece.is_string() || SceneryPieces::Model(piece.get<std::string>()).name.empty()) {
                DataFile::Error(shown, fmt::format("{}.pieces[{}]", field, i),
                                fmt::format("{} is not a scenery piece; {}", piece.dump(), skipped));
                return std::nullopt;
            }
            slot.pieces.push_back(piece.get<std::string>());
        }
    }
    if (const auto randomize = entry.find("randomize"); randomize != entry.end()) {
        if (!randomize->is_boolean()) {
            DataFile::Error(shown, field + ".randomize", fmt::format("expected true or false; {}", skipped));
            return std::nullopt;
        }
        slot.randomize = randomize->get<bool>();
    }
    return slot;
}

std::optional<RiverLayer> ReadRiverLayer(const nlohmann::json& entry, std::string_view shown,
                                         const std::string& field) {
    constexpr const char* skipped = "the layer is skipped";
    if (!entry.is_object()) {
        DataFile::Error(
            shown, field,
            fmt::format("expected an object with \"name\", \"radius\", \"height\" and \"material\"; {}",
                        skipped));
        return std::nullopt;
    }
    RiverLayer layer;
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos) {
        DataFile::Error(shown, field + ".name",
                        fmt::format("expected a non-empty name without '/'; {}", skipped));
        return std::nullopt;
    }
    layer.name = name->get<std::string>();
    // Wider than the ground a river is drawn on, a layer would cover the neighbouring stretches.
    if (!ReadPlace(entry, "radius", true, 0.1f, 20.0f, layer.radius, shown, field, skipped) ||
        !ReadPlace(entry, "height", false, -1.0f, 1.0f, layer.height, shown, field, skipped))
        return std::nullopt;
    const auto material = entry.find("material");
    bool known = false;
    if (material != entry.end() && material->is_string())
        for (const char* candidate : {SharedMaterials::DIRT_WATER, SharedMaterials::WATER,
                                      SharedMaterials::SAND, SharedMaterials::GROUND})
            known = known || material->get<std::string>() == candidate;
    if (!known) {
        DataFile::Error(shown, field + ".material",
                        fmt::format("expected DirtWater, Water, Sand or Ground; {}", skipped));
        return std::nullopt;
    }
    layer.material = material->get<std::string>();
    return layer;
}

nlohmann::ordered_json ObstacleJson(const LevelFile::PlacedObstacle& placed) {
    const ObstacleParams& p = placed.params;
    nlohmann::ordered_json out = {{"type", p.type},           {"at", Tidy(placed.at)},
                                  {"offset", Tidy(p.offset)}, {"rotation", Tidy(p.rotation)},
                                  {"scale", Tidy(p.scale)},   {"delay", Tidy(p.delay)}};
    if (p.anims) {
        nlohmann::ordered_json steps = nlohmann::ordered_json::array();
        for (const AnimEntry& step : *p.anims) {
            nlohmann::ordered_json json = nlohmann::ordered_json::object();
            const std::string_view action = AnimEntry::ActionName(step.action);
            if (action.empty())
                json["action"] = static_cast<std::int32_t>(step.action);
            else
                json["action"] = std::string(action);
            json["duration"] = Tidy(step.duration);
            json["value"] = TidyVector(step.value);
            json["ease"] = std::string(engine::EaseName(step.ease));
            steps.push_back(json);
        }
        out["anims"] = steps;
    }
    return out;
}

nlohmann::ordered_json SceneSlotJson(const LevelFile::SceneSlot& slot) {
    nlohmann::ordered_json out = {{"slot", std::string(EnvironmentModule::TypeName(slot.slot))},
                                  {"at", Tidy(slot.at)},
                                  {"offset", Tidy(slot.offset)},
                                  {"rotation", Tidy(slot.rotation)}};
    if (!slot.pieces.empty()) out["pieces"] = slot.pieces;
    if (!slot.randomize) out["randomize"] = false;
    return out;
}

nlohmann::ordered_json RiverLayerJson(const RiverLayer& layer) {
    return {{"name", layer.name},
            {"radius", Tidy(layer.radius)},
            {"height", Tidy(layer.height)},
            {"material", layer.material}};
}

// Puts `object` at length fraction `at` of `river`, `offset` right of its centre line, facing along it turned
// by `rotation`, as obstacles are placed.
void PlaceAlong(engine::Transform& object, const BezierSpline& river, float at, float offset,
                float rotation) {
    ObstacleParams place;
    place.offset = offset;
    place.rotation = rotation;
    ObstacleRegistry::PlaceOnRiver(object, river, at, place);
}

} // namespace

nlohmann::ordered_json LevelFile::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["version"] = kFormatVersion;
    out["name"] = name;
    out["generator"] = nlohmann::ordered_json(generator);
    out["river"] = OrderedPath(river);
    out["finishCircle"] = OrderedPath(finishCircle);
    out["trackFrom"] = trackFrom;
    out["obstacles"] = nlohmann::ordered_json::array();
    for (const PlacedObstacle& obstacle : obstacles)
        out["obstacles"].push_back(ObstacleJson(obstacle));
    out["scenery"] = nlohmann::ordered_json::array();
    for (const SceneSlot& slot : scenery)
        out["scenery"].push_back(SceneSlotJson(slot));
    out["riverLayers"] = nlohmann::ordered_json::array();
    for (const RiverLayer& layer : riverLayers)
        out["riverLayers"].push_back(RiverLayerJson(layer));
    if (lessonStopAt) out["lesson"] = {{"stopAt", *lessonStopAt}};
    return out;
}

std::optional<LevelFile> LevelFile::FromJson(const nlohmann::json& root, std::string_view shown) {
    if (!root.is_object()) {
        DataFile::Error(shown, "", "expected a JSON object");
        return std::nullopt;
    }
    if (!DataFile::CheckVersion(root, kFormatVersion, shown)) return std::nullopt;
    LevelFile level;

    const auto name = root.find("name");
    if (name == root.end() || !name->is_string() || name->get<std::string>().empty()) {
        DataFile::Error(shown, "name", "expected the level's name as a non-empty string");
        return std::nullopt;
    }
    level.name = name->get<std::string>();
    // The name becomes the root object's name, and '/' separates names in object paths.
    if (level.name.find('/') != std::string::npos) {
        DataFile::Error(shown, "name", "must not contain '/'");
        return std::nullopt;
    }

    const auto generator = root.find("generator");
    if (generator == root.end() || !generator->is_object()) {
        DataFile::Error(
            shown, "generator",
            "expected an object with the generator's seed and parameters ({} for a hand-made level)");
        return std::nullopt;
    }
    if (const auto seed = generator->find("seed"); seed != generator->end() && !seed->is_number_unsigned()) {
        DataFile::Error(shown, "generator.seed", "expected a whole number of zero or more");
        return std::nullopt;
    }
    level.generator = *generator;

    if (!ReadSpline(root, "river", false, shown, level.river)) return std::nullopt;
    if (!ReadSpline(root, "finishCircle", true, shown, level.finishCircle)) return std::nullopt;

    if (const auto trackFrom = root.find("trackFrom"); trackFrom != root.end()) {
        const bool ok = trackFrom->is_number() && std::isfinite(trackFrom->get<double>()) &&
                        trackFrom->get<double>() >= 0.0 && trackFrom->get<double>() <= 1.0;
        if (!ok) {
            DataFile::Error(shown, "trackFrom", "expected a length fraction from 0 to 1");
            return std::nullopt;
        }
        level.trackFrom = static_cast<float>(trackFrom->get<double>());
    }

    if (const auto lesson = root.find("lesson"); lesson != root.end()) {
        const auto stopAt = lesson->is_object() ? lesson->find("stopAt") : lesson->end();
        const bool ok = lesson->is_object() && stopAt != lesson->end() && stopAt->is_number() &&
                        std::isfinite(stopAt->get<double>()) && stopAt->get<double>() > 0.0 &&
                        stopAt->get<double>() < 1.0;
        // A level is still worth playing without its lesson.
        if (ok)
            level.lessonStopAt = stopAt->get<double>();
        else
            DataFile::Error(shown, "lesson.stopAt",
                            "expected a length fraction between 0 and 1; the level has no lesson");
    }

    for (const char* key : {"obstacles", "scenery", "riverLayers"}) {
        const auto member = root.find(key);
        if (member == root.end()) continue;
        if (!member->is_array()) {
            DataFile::Error(shown, key, "expected an array");
            return std::nullopt;
        }
        // One bad entry costs only itself: the level is still worth playing without it.
        for (std::size_t i = 0; i < member->size(); ++i) {
            const std::string field = fmt::format("{}[{}]", key, i);
            const nlohmann::json& entry = (*member)[i];
            if (std::string_view(key) == "obstacles") {
                if (auto obstacle = ReadObstacle(entry, shown, field)) level.obstacles.push_back(*obstacle);
            } else if (std::string_view(key) == "scenery") {
                if (auto slot = ReadSceneSlot(entry, shown, field)) level.scenery.push_back(*slot);
            } else if (auto layer = ReadRiverLayer(entry, shown, field)) {
                level.riverLayers.push_back(*layer);
            }
        }
    }

    for (auto it = root.begin(); it != root.end(); ++it) {
        bool known = false;
        for (std::string_view member : kKnownMembers)
            known = known || it.key() == member;
        if (!known) engine::Log::Warning(fmt::format("{}: {}: unknown member, ignored", shown, it.key()));
    }
    return level;
}

std::optional<LevelFile> LevelFile::Load(const std::filesystem::path& file, std::string_view shown) {
    const std::optional<nlohmann::json> root = DataFile::Read(file, shown);
    if (!root) return std::nullopt;
    return FromJson(*root, shown);
}

bool LevelFile::Save(const std::filesystem::path& file, std::string_view shown) const {
    return DataFile::Write(file, ToJson(), shown);
}

engine::Template LevelFile::MakeTemplate(std::string source, Builders builders) const {
    auto level = std::make_shared<const LevelFile>(*this);
    if (!builders.obstacles && !obstacles.empty())
        builders.obstacles = std::make_shared<const ObstacleRegistry>(ObstacleRegistry::WithDefaultKinds());
    if (!builders.scenery && !scenery.empty())
        builders.scenery = std::make_shared<const SceneryRegistry>(SceneryRegistry::WithDefaultPieces());
    return engine::Template(name, [level, builders, source = std::move(source)](engine::SceneObject& root) {
        const std::string where = source.empty() ? level->name : source;
        auto& layout = root.AddComponent<LevelLayout>();
        root.AddComponent<LevelSource>().file = source;
        root.CreateChild("Trash");
        root.CreateChild("Start");
        root.CreateChild("Finish");
        engine::SceneObject& circleHolder = root.CreateChild("FinishCircle");
        auto& circle = circleHolder.CreateChild("Circle").AddComponent<BezierSpline>();
        circle.FromJson(level->finishCircle, where + ": finishCircle");
        root.CreateChild("Visual");
        auto& river = root.CreateChild("River").AddComponent<BezierSpline>();
        river.FromJson(level->river, where + ": river");
        layout.path = &river;
        layout.finishPath = &circle;
        layout.trackFrom = level->trackFrom;
        layout.riverLayers = level->riverLayers;
        if (level->lessonStopAt)
            root.CreateChild("Tutorial").AddComponent<Tutorial>().stopAtProgress = *level->lessonStopAt;
        if (level->obstacles.empty() && level->scenery.empty()) return;

        // Places along the river are length fractions: the same table the layout builds when it is set up.
        river.CalculateArcLenghts(5 * river.ControlPointCount());
        if (!level->obstacles.empty()) {
            engine::SceneObject& holder = root.CreateChild("Obstacles");
            for (std::size_t i = 0; i < level->obstacles.size(); ++i) {
                const PlacedObstacle& placed = level->obstacles[i];
                engine::SceneObject* obstacle = builders.obstacles->Create(
                    placed.params, holder, fmt::format("{}: obstacles[{}]", where, i));
                if (obstacle)
                    ObstacleRegistry::PlaceOnRiver(obstacle->transform, river, placed.at, placed.params);
            }
        }
        if (!level->scenery.empty()) {
            engine::SceneObject& holder = root.CreateChild("Scenery");
            for (std::size_t i = 0; i < level->scenery.size(); ++i) {
                const SceneSlot& slot = level->scenery[i];
                const engine::Template made = builders.scenery->MakeSlot(
                    slot.slot, slot.pieces, slot.randomize, fmt::format("{}: scenery[{}]", where, i));
                if (!made.IsValid()) continue;
                engine::SceneObject& object = made.Instantiate(holder);
                PlaceAlong(object.transform, river, slot.at, slot.offset, slot.rotation);
            }
        }
    });
}

engine::Template LevelFile::LoadTemplate(const std::filesystem::path& dataDir, const std::string& file,
                                         const Builders& builders) {
    const std::optional<LevelFile> level = Load(dataDir / file, file);
    if (!level) return engine::Template();
    return level->MakeTemplate(file, builders);
}

} // namespace game
