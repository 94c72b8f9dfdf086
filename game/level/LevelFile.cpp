#include "game/level/LevelFile.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/boat/BezierSpline.h"
#include "game/level/LevelLayout.h"
#include "game/level/LevelSource.h"
#include "game/util/DataFile.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <memory>

namespace game {

namespace {

constexpr std::array<std::string_view, 9> kKnownMembers = {"version",   "name",         "generator",
                                                           "river",     "finishCircle", "trackFrom",
                                                           "obstacles", "scenery",      "riverLayers"};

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

} // namespace

nlohmann::ordered_json LevelFile::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["version"] = kFormatVersion;
    out["name"] = name;
    out["generator"] = nlohmann::ordered_json(generator);
    out["river"] = OrderedPath(river);
    out["finishCircle"] = OrderedPath(finishCircle);
    out["trackFrom"] = trackFrom;
    out["obstacles"] = nlohmann::ordered_json(obstacles);
    out["scenery"] = nlohmann::ordered_json(scenery);
    out["riverLayers"] = nlohmann::ordered_json(riverLayers);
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

    for (auto [key, field] : {std::pair{"obstacles", &level.obstacles}, std::pair{"scenery", &level.scenery},
                              std::pair{"riverLayers", &level.riverLayers}}) {
        const auto member = root.find(key);
        if (member == root.end()) continue;
        if (!member->is_array()) {
            DataFile::Error(shown, key, "expected an array");
            return std::nullopt;
        }
        *field = *member;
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

engine::Template LevelFile::MakeTemplate(std::string source) const {
    auto level = std::make_shared<const LevelFile>(*this);
    return engine::Template(name, [level, source = std::move(source)](engine::SceneObject& root) {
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
    });
}

engine::Template LevelFile::LoadTemplate(const std::filesystem::path& dataDir, const std::string& file) {
    const std::optional<LevelFile> level = Load(dataDir / file, file);
    if (!level) return engine::Template();
    return level->MakeTemplate(file);
}

} // namespace game
