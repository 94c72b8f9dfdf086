// A recording of finger input: every finger down, move and up with the frame it arrived in, stored as JSON
// lines. The first line is a header, {"version": 1, ...} plus whatever the recording run adds (its seed);
// each further line is one event, {"frame": 412, "event": "down", "finger": 0, "x": 360, "y": 900}, in the
// order the fingers were delivered; a press of a key that holds like a finger adds "ui": false (it presses no
// UI element). Frames count from 1, the engine's first frame. Peers: InputRecorder
// writes it, InputReplay plays it back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct InputEvent {
    enum class Kind { Down, Move, Up };
    std::int64_t frame = 0;
    Kind kind = Kind::Down;
    int finger = 0;
    glm::vec2 position{0.0f}; // screen pixels
    bool pressesUI = true;    // false: a held key or controller button (see Finger::pressesUI)
    bool operator==(const InputEvent&) const = default;
};

class InputRecording {
public:
    static constexpr int FORMAT_VERSION = 1;

    nlohmann::json header = nlohmann::json::object(); // the members of the first line besides "version"
    std::vector<InputEvent> events;                   // frames never decrease

    static std::string HeaderLine(const nlohmann::json& header);
    static std::string EventLine(const InputEvent& event);
    // The whole recording, or nothing with one error "file:line: field: problem".
    static std::optional<InputRecording> Read(const std::filesystem::path& file);
};

} // namespace engine
