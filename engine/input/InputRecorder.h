// Records every finger the touch input delivers (down, move, up) with the number of the frame it arrived in,
// as an InputRecording file, so that the run can be played back exactly by InputReplay. Each line is written
// and flushed as it happens, so a run that ends abruptly still leaves its recording.
// Hooks: the TouchInput events; Shutdown closes the file. Peers: TouchInput.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/input/InputRecording.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

class Engine;
struct Finger;

class InputRecorder : public EngineSystem {
public:
    // Adds the recorder (and TouchInput when missing) to the engine and starts `file` afresh with a header
    // line holding `header`'s members. Null, with one error logged, when the file cannot be written.
    static InputRecorder* Install(Engine& engine, const std::filesystem::path& file,
                                  const nlohmann::json& header = nlohmann::json::object());

    std::size_t RecordedCount() const { return recorded; }
    const std::filesystem::path& File() const { return file; }

    void Shutdown(Engine& engine) override;

private:
    void Record(InputEvent::Kind kind, const Finger& finger);

    Engine* engine = nullptr;
    std::filesystem::path file;
    std::ofstream out;
    std::size_t recorded = 0;
    bool failed = false;
    Subscription down;
    Subscription move;
    Subscription up;
};

} // namespace engine
