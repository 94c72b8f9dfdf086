// A stored framing of the camera rig: where the camera sits below the rig root and how it looks (the
// zoomed-out play view), whether the root turns with the boat, and the rig's turning and catch-up rates.
// Presets are data files (data/cameras/*.json, one per framing, comments allowed); the view controller holds
// the list in file-name order and applies the one the remote configuration picks. Apply() puts a preset on
// the rig, ReadCurrent() captures the rig as it stands (for authoring new framings).
// No hooks: a plain record. Peers: CameraViewController (camera, turning, current preset), CameraFollow
// (catch-up rate).
#pragma once

#include "engine/data/FileSource.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

class CameraFollow;
class CameraViewController;

class CameraPreset {
public:
    // The data format's version; files from a newer game are read for the fields this one knows.
    static constexpr int VERSION = 1;
    // What a preset file with an unusable "fov" gets instead: 0, the record's own default, draws nothing.
    static constexpr float FALLBACK_FOV = 60.0f;

    std::string name;               // the file's stem; not stored inside the file
    glm::vec3 camPosition{0.0f};    // the camera's local position below the root in the zoomed-out view
    glm::vec3 camRotation{0.0f};    // the camera's local Euler angles, degrees
    float fov = 0.0f;               // the camera's vertical field of view, degrees
    bool thirdPerson = false;       // the root turns with the boat
    float rotationSpeed = 5.0f;     // turning rate of the root, per second (a share of the angle left)
    float followSpeed = 100.0f;     // catch-up rate of the root, per second; 100 reaches the boat in a frame
    float rotationLookAhead = 0.0f; // world units ahead on the path the root turns towards; <= 0.01: none

    bool operator==(const CameraPreset&) const = default;

    // Puts this framing on the scene's rig (the first view controller and camera follow found).
    void Apply(engine::Engine& engine) const;
    void Apply(CameraViewController& view, CameraFollow* follow) const;
    // Reads the scene's rig into this preset (the reverse of Apply; the name is kept).
    void ReadCurrent(engine::Engine& engine);
    void ReadCurrent(const CameraViewController& view, const CameraFollow* follow);

    // Every field and the version; the name is the file's business.
    nlohmann::json ToJson() const;
    // Reads each field with its default beside it: a missing, mistyped or out-of-range field logs
    // "`file`: field: what is wrong" and keeps the default. Never throws.
    static CameraPreset FromJson(const nlohmann::json& json, std::string_view file);

    // Writes the preset with its version; returns whether the file was written.
    bool Save(const std::filesystem::path& file) const;
    // Reads a preset file named after its preset. A file that cannot be opened or is not a JSON object
    // logs one error and gives nothing; field problems are logged and defaulted as in FromJson.
    static std::optional<CameraPreset>
    Load(const std::filesystem::path& file,
         const engine::FileSource& source = engine::FileSource::Platform());
    // Every *.json file of `folder` in file-name order (the order `camera_index` counts in); unreadable
    // files are left out. A missing folder logs one error and gives an empty list.
    static std::vector<CameraPreset>
    LoadFolder(const std::filesystem::path& folder,
               const engine::FileSource& source = engine::FileSource::Platform());
};

} // namespace game
