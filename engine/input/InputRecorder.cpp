/*
 * Turns TouchInput's three events into lines of a recording file, each stamped with the engine's
 * frame count. Install opens the file, writes the header and subscribes before the engine takes
 * ownership; Record then appends one line per event until Shutdown. The first failed write sets a
 * flag that ends the recording but not the run.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"

#include <fmt/format.h>
#include <memory>

namespace engine {

InputRecorder* InputRecorder::Install(Engine& engine, const std::filesystem::path& file,
                                      const nlohmann::json& header) {
    auto recorder = std::make_unique<InputRecorder>();
    recorder->engine = &engine;
    recorder->file = file;
    recorder->out.open(file, std::ios::binary | std::ios::trunc);
    if (recorder->out) recorder->out << InputRecording::HeaderLine(header) << '\n' << std::flush;
    // The flush above makes this one test catch a failed header write as well as a failed open.
    if (!recorder->out) {
        Log::Error(fmt::format("{}: cannot be written; fingers are not recorded", file.string()));
        return nullptr;
    }
    TouchInput& touch = TouchInput::Install(engine);
    // The handlers keep the object's own address, which stays the same when the unique_ptr is
    // moved into the engine below.
    InputRecorder* self = recorder.get();
    self->down =
        touch.OnFingerDown.Subscribe([self](const Finger& f) { self->Record(InputEvent::Kind::Down, f); });
    self->move =
        touch.OnFingerMove.Subscribe([self](const Finger& f) { self->Record(InputEvent::Kind::Move, f); });
    self->up = touch.OnFingerUp.Subscribe([self](const Finger& f) { self->Record(InputEvent::Kind::Up, f); });
    Log::Info(fmt::format("[Input] Recording fingers to {}", file.string()));
    return &engine.AddSystem(std::move(recorder));
}

void InputRecorder::Record(InputEvent::Kind kind, const Finger& finger) {
    if (failed) return;
    InputEvent event;
    event.frame = engine->GetClock().FrameCount();
    event.kind = kind;
    event.finger = finger.id;
    event.position = finger.position;
    event.pressesUI = finger.pressesUI;
    out << InputRecording::EventLine(event) << '\n' << std::flush;
    if (!out) {
        failed = true;
        Log::Error(fmt::format("{}: writing failed; the recording stops here", file.string()));
        return;
    }
    ++recorded;
}

void InputRecorder::Shutdown(Engine&) {
    // Dropped before the file closes: an event written to a closed stream would be logged as a
    // write failure.
    down.Reset();
    move.Reset();
    up.Reset();
    if (out.is_open()) out.close();
    Log::Info(fmt::format("[Input] Recorded {} finger events to {}", recorded, file.string()));
}

} // namespace engine
