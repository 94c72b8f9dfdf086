/*
 * Converts a level between JSON, a checked LevelFile value and a template that builds the level's
 * object tree. FromJson and Load share one Read, which gives nothing when the level as a whole is
 * unusable, while a bad obstacle, slot or layer is only left out. ToJson and Save go the other
 * way, with a fixed order of members. MakeTemplate keeps its own copy of the level and builds the
 * river before anything is placed along it by length fraction. LoadTemplate chains Load and
 * MakeTemplate.
 */
#include "game/level/LevelFile.h"

#include "engine/core/SceneObject.h"
#include "engine/data/DataReader.h"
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
#include <glm/glm.hpp>
#include <limits>
#include <memory>

namespace game {

namespace {

// Serves only the warning at the end of Read. A new top-level member must be added here too, or
// files that use it will draw that warning.
constexpr std::array<std::string_view, 10> KNOWN_MEMBERS = {
    "version",   "name",      "generator", "river",       "finishCircle",
    "trackFrom", "obstacles", "scenery",   "riverLayers", "lesson"};

// A path member: present, a readable BezierSpline, and open (the river) or closed (the finish circle).
bool ReadSpline(engine::DataReader& reader, const nlohmann::json& root, std::string_view key, bool closed,
                nlohmann::json& out) {
    const auto member = root.find(key);
    if (member == root.end()) {
        reader.Error(key, "missing (expected a path with \"points\", \"modes\" and \"loop\")");
        return false;
    }
    // The path's own reader checks the points and modes and names the bad one.
    BezierSpline probe;
    if (!probe.Read(reader, *member, key)) return false;
    // The control polygon is never shorter than the path: bounding it bounds the path, and with it the
    // trash and meshes laid along it.
    if (probe.CurveCount() > LevelFile::MAX_CURVES) {
        reader.Error(engine::DataReader::Member(key, "points"),
                     fmt::format("{} curves is more than the {} a level may have", probe.CurveCount(),
                                 LevelFile::MAX_CURVES));
        return false;
    }
    // Summed in double over neighbouring control points: points at z 0, 10, 20 and 30 give 30
    // units. The river and the circle are each measured on their own.
    double extent = 0.0;
    for (int i = 1; i < probe.ControlPointCount(); ++i)
        extent +=
            glm::distance(glm::dvec3(probe.GetControlPoint(i - 1)), glm::dvec3(probe.GetControlPoint(i)));
    // Written as a negated <= so that a NaN sum, for which the comparison is false, is refused
    // too; a plain > would let it through.
    if (!(extent <= LevelFile::MAX_PATH_EXTENT)) {
        reader.Error(engine::DataReader::Member(key, "points"),
                     fmt::format("the points span {:.0f} units, more than the {:.0f} a level may", extent,
                                 LevelFile::MAX_PATH_EXTENT));
        return false;
    }
    if (probe.Loop() != closed) {
        reader.Error(engine::DataReader::Member(key, "loop"),
                     closed ? "expected true: the boat laps the finish circle"
                            : "expected false: the river runs from its start to its end");
        return false;
    }
    // The JSON is kept rather than the probe, so saving writes the path as it was given and the
    // template reads it again into its own spline. `out` is touched only once every check has
    // passed.
    out = *member;
    return true;
}

// The path in file order (points, modes, loop), whatever order the document kept.
nlohmann::ordered_json OrderedPath(const nlohmann::json& path) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const char* key : {"points", "modes", "loop"})
        if (path.contains(key)) out[key] = nlohmann::ordered_json(path.at(key));
    // Other members are kept as well, after the three, so a load and a save lose nothing from the
    // path.
    for (auto it = path.begin(); it != path.end(); ++it)
        if (!out.contains(it.key())) out[it.key()] = nlohmann::ordered_json(it.value());
    return out;
}

// A float as the shortest decimal that reads back as the same float, so files show 0.42 and not
// 0.41999998688697815, and a load and a save give the same text.
double Tidy(float value) {
    const double shown = std::stod(fmt::format("{}", value));
    // Minus zero compares equal to zero, so it is written as 0.0 and not as -0.0.
    return shown == 0.0 ? 0.0 : shown;
}

nlohmann::ordered_json TidyVector(glm::vec3 v) {
    return nlohmann::ordered_json::array({Tidy(v.x), Tidy(v.y), Tidy(v.z)});
}

using Need = engine::DataReader::Need;
using Range = engine::DataReader::Range;

constexpr float FAR_AWAY = 1000.0f; // world units; any sideways place or turn beyond it is a mistake

std::optional<LevelFile::PlacedObstacle> ReadObstacle(engine::DataReader& reader, const nlohmann::json& entry,
                                                      const std::string& field) {
    std::optional<ObstacleParams> params = ObstacleParams::Read(reader, entry, field);
    if (!params) return std::nullopt;
    // Lives from here to the end of the function, so it spans the checks made here and not those
    // of ObstacleParams::Read above.
    const engine::DataReader::Outcome skipped(reader, "the obstacle is skipped");
    // An empty model name marks an unknown kind. This has to be settled before `params` is moved
    // from below, as both the test and the message read its type.
    if (ObstacleKinds::Model(params->type).name.empty()) {
        reader.Error(field + ".type", fmt::format("\"{}\" is not an obstacle kind", params->type));
        return std::nullopt;
    }
    LevelFile::PlacedObstacle placed;
    placed.params = std::move(*params);
    if (!reader.Number(entry, field, "at", placed.at, Range::Closed(0.0, 1.0), Need::Required))
        return std::nullopt;
    return placed;
}

std::optional<LevelFile::SceneSlot> ReadSceneSlot(engine::DataReader& reader, const nlohmann::json& entry,
                                                  const std::string& field) {
    const engine::DataReader::Outcome skipped(reader, "the slot is skipped");
    if (!entry.is_object()) {
        reader.Error(field,
                     fmt::format("expected an object with \"slot\" and \"at\", got {}", entry.type_name()));
        return std::nullopt;
    }
    LevelFile::SceneSlot slot;
    const auto type = entry.find("slot");
    // Finds the type by comparing the text with each name from Tree (0) to Start (4), stopping at
    // the first match; upper and lower case must agree. A type numbered after Start would be found
    // only if the loop's bound were raised.
    bool known = false;
    if (type != entry.end() && type->is_string())
        for (int t = 0; t <= static_cast<int>(EnvironmentModule::TYPE::Start) && !known; ++t)
            if (EnvironmentModule::TypeName(static_cast<EnvironmentModule::TYPE>(t)) ==
                type->get<std::string>()) {
                slot.slot = static_cast<EnvironmentModule::TYPE>(t);
                known = true;
            }
    if (!known) {
        reader.Error(field + ".slot", "expected Tree, Small, Medium, Large or Start");
        return std::nullopt;
    }
    // Only `at` is marked as required. The first number that is refused ends the chain, and the
    // slot with it.
    if (!reader.Number(entry, field, "at", slot.at, Range::Closed(0.0, 1.0), Need::Required) ||
        !reader.Number(entry, field, "offset", slot.offset, Range::Closed(-FAR_AWAY, FAR_AWAY)) ||
        !reader.Number(entry, field, "rotation", slot.rotation, Range::Closed(-FAR_AWAY, FAR_AWAY)))
        return std::nullopt;
    // Without this member the list stays empty and goes to MakeSlot that way. One bad name gives
    // up the whole slot, not just that piece.
    if (const auto pieces = entry.find("pieces"); pieces != entry.end()) {
        if (!pieces->is_array()) {
            reader.Error(field + ".pieces", "expected an array of scenery piece names");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < pieces->size(); ++i) {
            const nlohmann::json& piece = (*pieces)[i];
            // The is_string test has to come first, because get<std::string> throws on other JSON
            // types.
            if (!piece.is_string() || SceneryPieces::Model(piece.get<std::string>()).name.empty()) {
                reader.Error(fmt::format("{}.pieces[{}]", field, i),
                             fmt::format("{} is not a scenery piece", piece.dump()));
                return std::nullopt;
            }
            slot.pieces.push_back(piece.get<std::string>());
        }
    }
    if (!reader.Bool(entry, field, "randomize", slot.randomize)) return std::nullopt;
    return slot;
}

std::optional<RiverLayer> ReadRiverLayer(engine::DataReader& reader, const nlohmann::json& entry,
                                         const std::string& field) {
    const engine::DataReader::Outcome skipped(reader, "the layer is skipped");
    if (!entry.is_object()) {
        reader.Error(
            field,
            fmt::format("expected an object with \"name\", \"radius\", \"height\" and \"material\", got {}",
                        entry.type_name()));
        return std::nullopt;
    }
    RiverLayer layer;
    const auto name = entry.find("name");
    // The order of the tests matters: the end iterator must not be read, and the text can be
    // fetched only once the value is known to be a string.
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos) {
        reader.Error(field + ".name", "expected a non-empty name without '/'");
        return std::nullopt;
    }
    layer.name = name->get<std::string>();
    // Wider than the ground a river is drawn on, a layer would cover the neighbouring stretches.
    if (!reader.Number(entry, field, "radius", layer.radius, Range::Closed(0.1, 20.0), Need::Required) ||
        !reader.Number(entry, field, "height", layer.height, Range::Closed(-1.0, 1.0)))
        return std::nullopt;
    const auto material = entry.find("material");
    // Turns true only if the member is present, is a string and equals one of the four shared
    // names, which is what lets the copy further down read it without testing again.
    bool known = false;
    if (material != entry.end() && material->is_string())
        for (const char* candidate : {SharedMaterials::DIRT_WATER, SharedMaterials::WATER,
                                      SharedMaterials::SAND, SharedMaterials::GROUND})
            known = known || material->get<std::string>() == candidate;
    if (!known) {
        reader.Error(field + ".material", "expected DirtWater, Water, Sand or Ground");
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
    // An absent list and an empty one stay distinct: the first writes no `anims`, the second
    // writes an empty array.
    if (p.anims) {
        nlohmann::ordered_json steps = nlohmann::ordered_json::array();
        for (const AnimEntry& step : *p.anims) {
            nlohmann::ordered_json json = nlohmann::ordered_json::object();
            // An action without a name is written as its number, so its value is not lost.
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
    // These two are written only when they say something: `pieces` when the list has entries,
    // `randomize` when it is false. A slot with neither has just its four base members.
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
    // Borrows the obstacles' parameters only to carry the two values, so scenery and obstacles
    // share one rule for placement; the other fields keep their defaults.
    ObstacleParams place;
    place.offset = offset;
    place.rotation = rotation;
    ObstacleRegistry::PlaceOnRiver(object, river, at, place);
}

} // namespace

// Ordered JSON keeps members in the order they are first assigned, so the order of these
// statements is the order in the file. The three lists are written even when empty, whereas
// `lesson` appears only when the level has one. Nothing is checked here: limits are enforced on
// reading, not on writing.
nlohmann::ordered_json LevelFile::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["version"] = FORMAT_VERSION;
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

namespace {

// Takes the members in turn and returns at the first fault that makes the level unusable, so later
// members are then not looked at. Faults in the lesson or in a single list entry are passed over
// instead, leaving that part out. The level is built in a local value, so a caller gets a finished
// one or nothing.
std::optional<LevelFile> Read(engine::DataReader& reader, const nlohmann::json& root) {
    if (!reader.IsObject(root) || !reader.ExactVersion(root, LevelFile::FORMAT_VERSION)) return std::nullopt;
    LevelFile level;

    const auto name = root.find("name");
    if (name == root.end() || !name->is_string() || name->get<std::string>().empty()) {
        reader.Error("name", "expected the level's name as a non-empty string");
        return std::nullopt;
    }
    level.name = name->get<std::string>();
    // The name becomes the root object's name, and '/' separates names in object paths.
    if (level.name.find('/') != std::string::npos) {
        reader.Error("name", "must not contain '/'");
        return std::nullopt;
    }

    const auto generator = root.find("generator");
    if (generator == root.end() || !generator->is_object()) {
        reader.Error(
            "generator",
            "expected an object with the generator's seed and parameters ({} for a hand-made level)");
        return std::nullopt;
    }
    // The seed is optional, but when given it must be stored as unsigned. Parsed text gives that
    // for 0 or 42 but not for -1 or 1.5. A document built in code from a signed int holds a signed
    // number and is refused even when positive.
    if (const auto seed = generator->find("seed"); seed != generator->end() && !seed->is_number_unsigned()) {
        reader.Error("generator.seed", "expected a whole number of zero or more");
        return std::nullopt;
    }
    level.generator = *generator;

    // The flag is the `loop` value the path must have: false for the open river, true for the
    // closed circle. A level needs both paths, so a fault in either one ends the reading.
    if (!ReadSpline(reader, root, "river", false, level.river)) return std::nullopt;
    if (!ReadSpline(reader, root, "finishCircle", true, level.finishCircle)) return std::nullopt;

    {
        // The braces end this outcome before the lesson and the lists are read, as those have
        // outcomes of their own.
        const engine::DataReader::Outcome skipped(reader, "the level is left out");
        if (!reader.Number(root, "", "trackFrom", level.trackFrom, Range::Closed(0.0, 1.0)))
            return std::nullopt;
    }

    if (const auto lesson = root.find("lesson"); lesson != root.end()) {
        // A level is still worth playing without its lesson.
        const engine::DataReader::Outcome skipped(reader, "the level has no lesson");
        // Read into a local first, so `lessonStopAt` stays empty on failure. The range is open:
        // 0.5 is taken, while 0 and 1 are refused.
        double stopAt = 0.0;
        if (!lesson->is_object())
            reader.Error("lesson.stopAt",
                         fmt::format("expected a length fraction in an object, got {}", lesson->type_name()));
        else if (reader.Number(*lesson, "lesson", "stopAt", stopAt, Range::Open(0.0, 1.0), Need::Required))
            level.lessonStopAt = stopAt;
    }

    // A missing list just stays empty, but one that the reader cannot give as an array ends the
    // reading. The key picks both the limit and the entry reader. The last branch of each choice
    // takes whatever is not obstacles or scenery, so a fourth key would need branches of its own.
    for (const char* key : {"obstacles", "scenery", "riverLayers"}) {
        if (!root.contains(key)) continue;
        const nlohmann::json* member = reader.Array(root, "", key);
        if (!member) return std::nullopt;
        const std::size_t most = std::string_view(key) == "obstacles" ? LevelFile::MAX_OBSTACLES
                                 : std::string_view(key) == "scenery" ? LevelFile::MAX_SCENERY
                                                                      : LevelFile::MAX_RIVER_LAYERS;
        // Counted before any entry is read, so an oversized list is refused whole rather than cut
        // short. A list of exactly the limit is still accepted.
        if (member->size() > most) {
            reader.Error(key, fmt::format("{} entries is more than the {} a level may have; the level is "
                                          "left out",
                                          member->size(), most));
            return std::nullopt;
        }
        // One bad entry costs only itself: the level is still worth playing without it.
        for (std::size_t i = 0; i < member->size(); ++i) {
            // The index is the entry's position in the file, so messages point to the right entry
            // even after earlier ones were skipped.
            const std::string field = engine::DataReader::Item(key, i);
            const nlohmann::json& entry = (*member)[i];
            if (std::string_view(key) == "obstacles") {
                if (auto obstacle = ReadObstacle(reader, entry, field)) level.obstacles.push_back(*obstacle);
            } else if (std::string_view(key) == "scenery") {
                if (auto slot = ReadSceneSlot(reader, entry, field)) level.scenery.push_back(*slot);
            } else if (auto layer = ReadRiverLayer(reader, entry, field)) {
                level.riverLayers.push_back(*layer);
            }
        }
    }

    // Reached only by a level that is accepted, and the result does not depend on it: unknown
    // members are tolerated.
    reader.WarnUnknown(root, "", std::vector<std::string_view>(KNOWN_MEMBERS.begin(), KNOWN_MEMBERS.end()));
    return level;
}

} // namespace

// `shown` serves only to name the source in messages; the document itself is already in memory.
std::optional<LevelFile> LevelFile::FromJson(const nlohmann::json& root, std::string_view shown) {
    engine::DataReader reader{std::string(shown)};
    return Read(reader, root);
}

// The caller gets the same empty result for a file that cannot be read and for one whose contents
// are refused.
std::optional<LevelFile> LevelFile::Load(const std::filesystem::path& file, std::string_view shown,
                                         const engine::FileSource& source) {
    engine::DataReader reader{std::string(shown)};
    const std::optional<nlohmann::json> root = reader.ReadFile(file, source);
    if (!root) return std::nullopt;
    return Read(reader, *root);
}

bool LevelFile::Save(const std::filesystem::path& file, std::string_view shown) const {
    return DataFile::Write(file, ToJson(), shown);
}

engine::Template LevelFile::MakeTemplate(std::string source, Builders builders) const {
    // The template can be used after this LevelFile is gone, so its function shares ownership of a
    // constant copy. Later changes to this object do not reach the template.
    auto level = std::make_shared<const LevelFile>(*this);
    // Defaults are filled in on the local copy of `builders`, once per template and not once per
    // instance. A registry is made only when its list has entries; the loops below run under that
    // same condition, so they use the pointers without a test.
    if (!builders.obstacles && !obstacles.empty())
        builders.obstacles = std::make_shared<const ObstacleRegistry>(ObstacleRegistry::WithDefaultKinds());
    if (!builders.scenery && !scenery.empty())
        builders.scenery = std::make_shared<const SceneryRegistry>(SceneryRegistry::WithDefaultPieces());
    // The captures are held by value, so the function does not depend on anything local to this
    // call. `source` is moved into it and must not be used after this statement.
    return engine::Template(name, [level, builders, source = std::move(source)](engine::SceneObject& root) {
        // The prefix for messages: the file when there is one, otherwise the level's own name.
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
        // Plain pointers to components under the same root. Both splines were filled from JSON
        // above, so the layout is never handed an empty path here.
        layout.path = &river;
        layout.finishPath = &circle;
        layout.trackFrom = level->trackFrom;
        layout.riverLayers = level->riverLayers;
        // A level without a lesson gets no Tutorial object at all, rather than one with a default
        // stop.
        if (level->lessonStopAt)
            root.CreateChild("Tutorial").AddComponent<Tutorial>().stopAtProgress = *level->lessonStopAt;
        // With nothing to place, neither the holders nor the length table are needed here.
        if (level->obstacles.empty() && level->scenery.empty()) return;

        // Places along the river are length fractions: the same table the layout builds when it is set up.
        river.CalculateArcLenghts(5 * river.ControlPointCount());
        // The length table just built has to be in place before either loop, since each `at` is a
        // fraction of the river's length.
        if (!level->obstacles.empty()) {
            engine::SceneObject& holder = root.CreateChild("Obstacles");
            for (std::size_t i = 0; i < level->obstacles.size(); ++i) {
                const PlacedObstacle& placed = level->obstacles[i];
                engine::SceneObject* obstacle = builders.obstacles->Create(
                    placed.params, holder, fmt::format("{}: obstacles[{}]", where, i));
                // Create can give null; that obstacle is then left out and the rest are still
                // built.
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
                // A slot whose template is not valid is passed over, and the loop goes on with the
                // others.
                if (!made.IsValid()) continue;
                engine::SceneObject& object = made.Instantiate(holder);
                PlaceAlong(object.transform, river, slot.at, slot.offset, slot.rotation);
            }
        }
    });
}

// The name in `file` serves three ends: it is joined to `dataDir` for reading, shown in messages,
// and recorded in the LevelSource of what the template builds. A level that cannot be loaded gives
// an empty template, so callers need to test the result before using it.
engine::Template LevelFile::LoadTemplate(const std::filesystem::path& dataDir, const std::string& file,
                                         const Builders& builders) {
    const std::optional<LevelFile> level = Load(dataDir / file, file);
    if (!level) return engine::Template();
    return level->MakeTemplate(file, builders);
}

} // namespace game
