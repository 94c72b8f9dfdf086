/*
 * Carries a camera framing between three forms: the preset record, the live rig and a JSON file.
 * The rig calls copy fields to or from the view controller, its camera and an optional follower.
 * Reading from JSON starts from a default record and replaces the fields that can be read, so a
 * file with some bad fields still gives a preset.
 */
#include "game/view/CameraPreset.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataReader.h"
#include "engine/render/Camera.h"
#include "game/view/CameraFollow.h"
#include "game/view/CameraViewController.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace game {

void CameraPreset::Apply(engine::Engine& engine) const {
    CameraViewController* view = engine.FindFirst<CameraViewController>();
    if (!view) {
        engine::Log::Warning(
            fmt::format("Camera preset '{}' not applied: the scene has no camera view controller", name));
        return;
    }
    Apply(*view, engine.FindFirst<CameraFollow>());
}

// Works with a partial rig: without a camera the pose and field of view are skipped, without a
// follower only the catch-up rate is. A turning framing keeps the root's present heading, while a
// fixed one resets it.
void CameraPreset::Apply(CameraViewController& view, CameraFollow* follow) const {
    if (view.cam) {
        // A zoom still gliding towards the old framing would pull the camera off the new one.
        view.StopCameraTweens();
        engine::Transform& camera = view.cam->GetTransform();
        camera.SetLocalPosition(camPosition);
        camera.SetLocalEulerAngles(camRotation);
        view.cam->fieldOfView = fov;
    }
    view.thirdPerson = thirdPerson;
    view.rotationSpeed = rotationSpeed;
    view.rotationLookAhead = rotationLookAhead;
    if (follow) follow->_FollowSpeed = followSpeed;
    // Framings that do not turn look along the world axes.
    if (!thirdPerson) view.GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A whole copy, name included, made even when there was no camera to place.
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

// Parts the rig lacks leave their fields as they were, so a preset read without a camera keeps its
// earlier pose and field of view.
void CameraPreset::ReadCurrent(const CameraViewController& view, const CameraFollow* follow) {
    if (view.cam) {
        const engine::Transform& camera = view.cam->GetTransform();
        camPosition = camera.LocalPosition();
        camRotation = camera.LocalEulerAngles();
        fov = view.cam->fieldOfView;
    }
    thirdPerson = view.thirdPerson;
    rotationSpeed = view.rotationSpeed;
    rotationLookAhead = view.rotationLookAhead;
    if (follow) followSpeed = follow->_FollowSpeed;
}

// The outer list of name and value pairs becomes an object, the inner lists of three numbers
// become arrays. This JSON type sorts its keys, so the order here is not the order in the file.
nlohmann::json CameraPreset::ToJson() const {
    return {
        {"version", VERSION},
        {"camPosition", {camPosition.x, camPosition.y, camPosition.z}},
        {"camRotation", {camRotation.x, camRotation.y, camRotation.z}},
        {"fov", fov},
        {"thirdPerson", thirdPerson},
        {"rotationSpeed", rotationSpeed},
        {"followSpeed", followSpeed},
        {"rotationLookAhead", rotationLookAhead},
    };
}

namespace {

// Each field is read with the record's default beside it; a bad or missing one is logged and keeps it.
CameraPreset Read(engine::DataReader& reader, const nlohmann::json& json) {
    using engine::DataReader;
    using Range = DataReader::Range;
    constexpr DataReader::Need NEEDED = DataReader::Need::Required;
    CameraPreset preset;
    // Set before the early return, so that even a value that is not an object yields a preset with
    // a usable field of view.
    preset.fov = CameraPreset::FALLBACK_FOV;
    if (!reader.IsObject(json)) return preset;
    reader.Version(json, CameraPreset::VERSION, DataReader::Newer::ReadKnown);
    reader.Vec3(json, "", "camPosition", preset.camPosition, NEEDED);
    reader.Vec3(json, "", "camRotation", preset.camRotation, NEEDED);
    reader.Number(json, "", "fov", preset.fov, Range::Open(0.0, 180.0), NEEDED);
    reader.Bool(json, "", "thirdPerson", preset.thirdPerson, NEEDED);
    reader.Number(json, "", "rotationSpeed", preset.rotationSpeed, Range::AtLeast(0.0), NEEDED);
    reader.Number(json, "", "followSpeed", preset.followSpeed, Range::AtLeast(0.0), NEEDED);
    reader.Number(json, "", "rotationLookAhead", preset.rotationLookAhead, Range::AtLeast(0.0), NEEDED);
    // A new field has to be added to this list as well as to ToJson and the reads above.
    reader.WarnUnknown(json, "",
                       {"version", "camPosition", "camRotation", "fov", "thirdPerson", "rotationSpeed",
                        "followSpeed", "rotationLookAhead"});
    return preset;
}

} // namespace

// A value that is not an object gives the defaults here, where Load gives nothing; the name stays
// empty.
CameraPreset CameraPreset::FromJson(const nlohmann::json& json, std::string_view file) {
    engine::DataReader reader{std::string(file)};
    return Read(reader, json);
}

bool CameraPreset::Save(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ToJson().dump(4) << '\n';
    // Pushes the buffered text out before the check, since a full disk might otherwise show only
    // when the stream closes, after success was returned. The one check also covers a failed open.
    out.flush();
    if (!out) {
        engine::Log::Error(fmt::format("{}: cannot write the camera preset", file.string()));
        return false;
    }
    return true;
}

std::optional<CameraPreset> CameraPreset::Load(const std::filesystem::path& file,
                                               const engine::FileSource& source) {
    engine::DataReader reader(file.string());
    const std::optional<nlohmann::json> doc = reader.ReadFile(file, source);
    // Checked before Read, which would turn a file holding, say, an array into a preset made of
    // defaults.
    if (!doc || !reader.IsObject(*doc)) return std::nullopt;
    CameraPreset preset = Read(reader, *doc);
    // The stem drops folder and extension: "cameras/far.json" becomes "far".
    preset.name = file.stem().string();
    return preset;
}

std::vector<CameraPreset> CameraPreset::LoadFolder(const std::filesystem::path& folder,
                                                   const engine::FileSource& source) {
    std::vector<CameraPreset> presets;
    const std::optional<std::vector<std::string>> names = source.List(folder.string());
    if (!names) {
        engine::Log::Error(
            fmt::format("{}: cannot list the camera presets (no such folder); the rig keeps its own framing",
                        folder.string()));
        return presets;
    }
    // Keeps the order of the listing. A file that fails to load leaves no gap: if the second of
    // three fails, the third takes its place in the list. The extension must match exactly, so
    // "far.JSON" is passed over.
    for (const std::string& name : *names)
        if (std::filesystem::path(name).extension() == ".json")
            if (std::optional<CameraPreset> preset = Load(folder / name, source))
                presets.push_back(std::move(*preset));
    return presets;
}

} // namespace game
