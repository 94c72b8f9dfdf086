/*
 * Walks a recording with a single cursor that only moves forward. Install queues the first frame's
 * events and each EndFrame those of the coming frame, which TouchInput delivers when it begins
 * that frame. This relies on the events being sorted by frame.
 */
#include "engine/input/InputReplay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"

#include <fmt/format.h>
#include <memory>

namespace engine {

InputReplay& InputReplay::Install(Engine& engine, InputRecording recording) {
    auto replay = std::make_unique<InputReplay>();
    replay->touch = &TouchInput::Install(engine);
    replay->recording = std::move(recording);
    Log::Info(fmt::format("[Input] Replaying {} finger events", replay->recording.events.size()));
    InputReplay& self = engine.AddSystem(std::move(replay));
    // With the clock still at 0 this queues frame 1, which the first EndFrame would be too late
    // for.
    self.QueueUpTo(engine.GetClock().FrameCount() + 1);
    return self;
}

void InputReplay::QueueUpTo(std::int64_t frame) {
    const auto& events = recording.events;
    // Events of frames already past are taken too, so none blocks the cursor. For frames 5, 5, 7,
    // a call with 5 moves it from 0 to 2.
    for (; next < events.size() && events[next].frame <= frame; ++next) {
        const InputEvent& event = events[next];
        switch (event.kind) {
        case InputEvent::Kind::Down:
            if (event.pressesUI)
                touch->Press(event.finger, event.position);
            else
                touch->Hold(event.finger, event.position);
            break;
        case InputEvent::Kind::Move:
            touch->Move(event.finger, event.position);
            break;
        case InputEvent::Kind::Up:
            touch->Release(event.finger, event.position);
            break;
        }
    }
}

void InputReplay::EndFrame(Engine& engine) {
    QueueUpTo(engine.GetClock().FrameCount() + 1);
    if (Finished() && !reportedEnd) {
        reportedEnd = true;
        Log::Info(fmt::format("[Input] Replay finished: {} finger events played by frame {}", next,
                              engine.GetClock().FrameCount() + 1));
    }
}

} // namespace engine
