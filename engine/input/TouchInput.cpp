/*
 * Queues reports from outside and applies them in their order of arrival in BeginFrame, the one
 * place where the finger list changes and the events are raised. A finger exists from its
 * delivered press to its delivered release; moves and releases for an unknown id are ignored.
 */
#include "engine/input/TouchInput.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <memory>

namespace engine {

TouchInput& TouchInput::Install(Engine& engine) {
    if (auto* existing = engine.GetSystem<TouchInput>()) return *existing;
    return engine.AddSystem(std::make_unique<TouchInput>());
}

void TouchInput::Press(int fingerId, glm::vec2 position) {
    pending.push_back({Kind::Press, fingerId, position});
}
void TouchInput::Hold(int fingerId, glm::vec2 position) {
    pending.push_back({Kind::Press, fingerId, position, false});
}
void TouchInput::Move(int fingerId, glm::vec2 position) {
    pending.push_back({Kind::Move, fingerId, position});
}
void TouchInput::Release(int fingerId, glm::vec2 position) {
    pending.push_back({Kind::Release, fingerId, position});
}

void TouchInput::ReleaseAll() {
    // Queued like ordinary releases, so OnFingerUp is still raised, with each finger's last
    // delivered position.
    for (const Finger& f : fingers)
        pending.push_back({Kind::Release, f.id, f.position});
}

Finger* TouchInput::FindFinger(int id) {
    auto it = std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers.end() ? nullptr : &*it;
}

void TouchInput::BeginFrame(Engine& engine) {
    delivering.clear();
    // Taken out before the loop, so a report made by a handler waits for the next frame instead of
    // growing the list being walked.
    delivering.swap(pending);
    for (const Pending& p : delivering) {
        switch (p.kind) {
        case Kind::Press: {
            // A second press of a finger that is already down (a lost release) is treated as a move.
            if (Finger* existing = FindFinger(p.id)) {
                // The start position, start time and UI answer of the first press are kept.
                existing->position = p.position;
                OnFingerMove.Raise(*existing);
                break;
            }
            // A finger turned away here is never listed, so its later moves and release have no
            // effect either.
            if (!multitouch && !fingers.empty()) break;
            Finger finger;
            finger.id = p.id;
            finger.position = finger.startPosition = p.position;
            finger.startedOverUI = overUI ? overUI(p.position) : false;
            finger.downRealTime = engine.GetClock().RealTimeExact();
            finger.pressesUI = p.pressesUI;
            fingers.push_back(finger);
            const Finger copy = finger;
            OnFingerDown.Raise(copy);
            break;
        }
        case Kind::Move:
            if (Finger* finger = FindFinger(p.id)) {
                finger->position = p.position;
                const Finger copy = *finger;
                OnFingerMove.Raise(copy);
            }
            break;
        case Kind::Release:
            if (Finger* finger = FindFinger(p.id)) {
                finger->position = p.position;
                // Copied before the erase, which invalidates the pointer. The erase comes before
                // the event, so handlers already see the list without this finger.
                const Finger copy = *finger;
                std::erase_if(fingers, [&](const Finger& f) { return f.id == p.id; });
                OnFingerUp.Raise(copy);
            }
            break;
        }
    }
}

} // namespace engine
