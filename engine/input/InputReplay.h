// Plays an InputRecording back: the fingers recorded for frame F are handed to TouchInput at the end of
// frame F - 1 (those of the first frame when the replay is installed), so TouchInput delivers them at the
// start of frame F, as it did when they were recorded, whatever the order of the engine's systems. With the
// virtual clock a replayed run then takes the same steps as the recorded one.
// Hooks: EndFrame. Peers: TouchInput.
#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/input/InputRecording.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Engine;
class TouchInput;

class InputReplay : public EngineSystem {
public:
    // Adds the replay (and TouchInput when missing) to the engine, before its first frame.
    static InputReplay& Install(Engine& engine, InputRecording recording);

    const InputRecording& Recording() const { return recording; }
    std::size_t PlayedCount() const { return next; }
    bool Finished() const { return next >= recording.events.size(); }

    void EndFrame(Engine& engine) override;

private:
    // Hands over every event up to and including `frame`.
    void QueueUpTo(std::int64_t frame);

    TouchInput* touch = nullptr;
    InputRecording recording;
    std::size_t next = 0;
    bool reportedEnd = false;
};

} // namespace engine
