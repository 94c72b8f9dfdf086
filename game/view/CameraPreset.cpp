/*
 * Carries a camera framing between preset files and the live rig. On the way in, LoadFolder
 * collects and sorts paths, Load parses one file and FromJson reads it through FieldReader, which
 * logs a bad field and lets its default stand, so one mistake does not cost the whole preset. On
 * the way out, ToJson feeds Save, and its keys also tell FromJson which fields are known. Apply
 * and ReadCurrent copy the same values to and from the view controller, its camera and the follow
 * component; the overloads taking the engine only look those up first.
 */
#include "game/view/CameraPreset.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/view/CameraFollow.h"
#include "game/view/CameraViewController.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

namespace game {

namespace {

// Reads the fields of one preset file; every problem names the file and the field and keeps the default.
class FieldReader {
public:
    FieldReader(const nlohmann::json& json, std::string_view file) : json(json), file(file) {}

    void Problem(std::string_view field, const std::string& what) const {
        engine::Log::Error(fmt::format("{}: {}: {}", file, field, what));
    }

    // The result points into the document, so it is valid only as long as that lives. `fallback`
    // is just text for the log; on null the caller returns the real default itself.
    const nlohmann::json* Find(const char* field, const std::string& fallback) const {
        const auto it = json.find(field);
        if (it == json.end()) {
            Problem(field, "missing; using " + fallback);
            return nullptr;
        }
        return &*it;
    }

    // A finite number within [min, max] (exclusive ends where asked).
    float Number(const char* field, float fallback, float min, float max, bool exclusive = false) const {
        const nlohmann::json* value = Find(field, fmt::format("{}", fallback));
        if (!value) return fallback;
        if (!value->is_number()) {
            Problem(field, fmt::format("expected a number, got {}; using {}", value->dump(), fallback));
            return fallback;
        }
        // The range is tested in double, before narrowing, so a value too large for a float, such
        // as 1e300, is refused instead of being cast. NaN fails both comparisons and is refused
        // too.
        const double d = value->get<double>();
        const bool inside = exclusive ? d > min && d < max : d >= min && d <= max;
        if (!std::isfinite(d) || !inside) {
            Problem(field, fmt::format("{} is outside {}{}, {}{}; using {}", value->dump(),
                                       exclusive ? "(" : "[", min, max, exclusive ? ")" : "]", fallback));
            return fallback;
        }
        return static_cast<float>(d);
    }

    glm::vec3 Vector(const char* field, glm::vec3 fallback) const {
        const std::string fallbackText = fmt::format("[{}, {}, {}]", fallback.x, fallback.y, fallback.z);
        const nlohmann::json* value = Find(field, fallbackText);
        if (!value) return fallback;
        glm::vec3 out(0.0f);
        // The size is settled before any element is indexed, and the first bad element ends the
        // loop. The vector is taken whole or not at all: [1, "x", 3] gives the fallback, not a mix
        // of both.
        bool ok = value->is_array() && value->size() == 3;
        for (int i = 0; ok && i < 3; ++i) {
            const nlohmann::json& c = (*value)[static_cast<std::size_t>(i)];
            ok = c.is_number() && std::isfinite(c.get<double>()) &&
                 std::fabs(c.get<double>()) <= std::numeric_limits<float>::max();
            if (ok) out[i] = static_cast<float>(c.get<double>());
        }
        if (!ok) {
            Problem(field, fmt::format("expected [x, y, z] of finite numbers, got {}; using {}",
                                       value->dump(), fallbackText));
            return fallback;
        }
        return out;
    }

    bool Bool(const char* field, bool fallback) const {
        const nlohmann::json* value = Find(field, fallback ? "true" : "false");
        if (!value) return fallback;
        if (!value->is_boolean()) {
            Problem(field, fmt::format("expected true or false, got {}; using {}", value->dump(),
                                       fallback ? "true" : "false"));
            return fallback;
        }
        return value->get<bool>();
    }

    void Version() const {
        const nlohmann::json* value = Find("version", fmt::format("{}", CameraPreset::kVersion));
        if (!value) return;
        // A whole number here means a JSON integer: 1.0 is stored as a floating-point value and is
        // refused just like 2.5. The outcome only affects the log, since the fields are read the
        // same way whatever the version says.
        if (!value->is_number_integer() || value->get<std::int64_t>() < 1) {
            Problem("version", fmt::format("expected a whole number from 1, got {}; read as version {}",
                                           value->dump(), CameraPreset::kVersion));
            return;
        }
        if (value->get<std::int64_t>() > CameraPreset::kVersion)
            engine::Log::Warning(fmt::format("{}: version: {} is newer than {}; reading the fields it knows",
                                             file, value->dump(), CameraPreset::kVersion));
    }

    // `known`: an object with every field the format has.
    void UnknownFields(const nlohmann::json& known) const {
        for (const auto& [key, value] : json.items())
            if (!known.contains(key))
                engine::Log::Warning(fmt::format("{}: {}: unknown field, ignored", file, key));
    }

private:
    // Neither the document nor the file name is owned; both must outlive the reader, which
    // FromJson ensures by keeping it local.
    const nlohmann::json& json;
    std::string_view file;
};

} // namespace

void CameraPreset::Apply(engine::Engine& engine) const {
    CameraViewController* view = engine.FindFirst<CameraViewController>();
    if (!view) {
        engine::Log::Warning(
            fmt::format("Camera preset '{}' not applied: the scene has no camera view controller", name));
        return;
    }
    // A scene without a follow component still gets the rest of the framing, as the other overload
    // accepts null for it.
    Apply(*view, engine.FindFirst<CameraFollow>());
}

void CameraPreset::Apply(CameraViewController& view, CameraFollow* follow) const {
    // The camera is optional: without one its pose and field of view are skipped, while the
    // turning settings below still reach the controller.
    if (view.cam) {
        // A zoom still gliding towards the old framing would pull the camera off the new one.
        view.StopCameraTweens();
        engine::Transform& camera = view.cam->GetTransform();
        camera.localPosition = camPosition;
        camera.SetLocalEulerAngles(camRotation);
        view.cam->fieldOfView = fov;
    }
    view.thirdPerson = thirdPerson;
    view.rotationSpeed = rotationSpeed;
    view.rotationLookAhead = rotationLookAhead;
    if (follow) follow->_FollowSpeed = followSpeed;
    // Framings that do not turn look along the world axes.
    if (!thirdPerson) view.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    view.currentPreset = *this;
}

void CameraPreset::ReadCurrent(engine::Engine& engine) {
    CameraViewController* view = engine.FindFirst<CameraViewController>();
    if (!view) {
        engine::Log::Warning(
            fmt::format("Camera preset '{}' not read: the scene has no camera view controller", name));
        return;
    }
    ReadCurrent(*view, engine.FindFirst<CameraFollow>());
}

void CameraPreset::ReadCurrent(const CameraViewController& view, const CameraFollow* follow) {
    // Values whose component is absent are not reset; they stay as this preset already had them.
    // With no camera, for instance, a preset holding a field of view of 55 keeps 55.
    if (view.cam) {
        const engine::Transform& camera = view.cam->GetTransform();
        camPosition = camera.localPosition;
        camRotation = camera.LocalEulerAngles();
        fov = view.cam->fieldOfView;
    }
    thirdPerson = view.thirdPerson;
    rotationSpeed = view.rotationSpeed;
    rotationLookAhead = view.rotationLookAhead;
    if (follow) followSpeed = follow->_FollowSpeed;
}

// The keys must match the names FromJson asks for. A field added here but not there would be
// written and accepted as known, yet never read back.
nlohmann::json CameraPreset::ToJson() const {
    return {
        {"version", kVersion},
        {"camPosition", {camPosition.x, camPosition.y, camPosition.z}},
        {"camRotation", {camRotation.x, camRotation.y, camRotation.z}},
        {"fov", fov},
        {"thirdPerson", thirdPerson},
        {"rotationSpeed", rotationSpeed},
        {"followSpeed", followSpeed},
        {"rotationLookAhead", rotationLookAhead},
    };
}

CameraPreset CameraPreset::FromJson(const nlohmann::json& json, std::string_view file) {
    CameraPreset preset;
    // Load turns such documents away before calling, so this branch serves direct callers, who get
    // a usable preset instead of none.
    if (!json.is_object()) {
        engine::Log::Error(
            fmt::format("{}: expected a JSON object of preset fields, got {}; using the defaults", file,
                        json.type_name()));
        preset.fov = kFallbackFov;
        return preset;
    }
    // Each read checks the JSON type before converting, because the library's get throws on a
    // mismatch.
    const FieldReader read(json, file);
    constexpr float kHuge = std::numeric_limits<float>::max();
    read.Version();
    // `preset` holds the record's defaults until each field is read over it.
    preset.camPosition = read.Vector("camPosition", preset.camPosition);
    preset.camRotation = read.Vector("camRotation", preset.camRotation);
    // Both ends are excluded because a perspective view needs an angle strictly between 0 and 180.
    // The fallback is named explicitly, as `preset.fov` is still 0 at this point.
    preset.fov = read.Number("fov", kFallbackFov, 0.0f, 180.0f, true);
    preset.thirdPerson = read.Bool("thirdPerson", preset.thirdPerson);
    // The upper limit is only what a float can hold. Zero is allowed for these three: a follow
    // speed of 0, for example, makes a step of zero length, so the root stays put.
    preset.rotationSpeed = read.Number("rotationSpeed", preset.rotationSpeed, 0.0f, kHuge);
    preset.followSpeed = read.Number("followSpeed", preset.followSpeed, 0.0f, kHuge);
    preset.rotationLookAhead = read.Number("rotationLookAhead", preset.rotationLookAhead, 0.0f, kHuge);
    // A "name" key in the file is reported as unknown as well, because ToJson leaves the name out.
    read.UnknownFields(CameraPreset().ToJson());
    return preset;
}

bool CameraPreset::Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson().dump(4) << '\n';
    // Flushing first brings buffered write errors into the stream state. A failed open ends at the
    // same check, since output to a failed stream does nothing.
    out.flush();
    if (!out) {
        engine::Log::Error(fmt::format("{}: cannot write the camera preset", file.string()));
        return false;
    }
    return true;
}

std::optional<CameraPreset> CameraPreset::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error(fmt::format("{}: cannot open the camera preset; it is left out", file.string()));
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json doc;
    try {
        // The arguments after the text are no callback, exceptions on, and comments ignored; the
        // last one is what lets preset files carry comments, which plain JSON forbids.
        doc = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        engine::Log::Error(
            fmt::format("{}: not valid JSON ({}); the camera preset is left out", file.string(), e.what()));
        return std::nullopt;
    }
    // Valid JSON can still be an array or a bare number. Returning nothing here keeps an
    // all-default preset out of the list.
    if (!doc.is_object()) {
        engine::Log::Error(
            fmt::format("{}: expected a JSON object of preset fields, got {}; the camera preset is "
                        "left out",
                        file.string(), doc.type_name()));
        return std::nullopt;
    }
    CameraPreset preset = FromJson(doc, file.string());
    // Set after FromJson, which leaves the name empty: "cameras/Far.json" becomes "Far".
    preset.name = file.stem().string();
    return preset;
}

std::vector<CameraPreset> CameraPreset::LoadFolder(const std::filesystem::path& folder) {
    std::vector<CameraPreset> presets;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error_code overloads report failures without throwing. Each increment sets the code
    // afresh, so an entry that cannot be examined is merely skipped, whereas a failure of the
    // listing itself ends the walk and discards the paths found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".json" && it->is_regular_file(error)) files.push_back(it->path());
    if (error) {
        engine::Log::Error(
            fmt::format("{}: cannot list the camera presets ({}); the rig keeps its own framing",
                        folder.string(), error.message()));
        return presets;
    }
    // Directory iteration has no specified order, and a preset's position is what selects it.
    // Names compare as text, so "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    // A file that fails to load leaves no gap: if the second of three is unreadable, the third
    // takes index 1.
    for (const auto& file : files)
        if (std::optional<CameraPreset> preset = Load(file)) presets.push_back(std::move(*preset));
    return presets;
}

} // namespace game
