/*
 * Each handler sets the flag on the sibling Boat before it raises the event, so listeners already
 * see the new state. OnFirstFrame fills `boat` and makes the subscriptions; without a Boat on the
 * object both handlers return at once.
 */
#include "game/boat/BoatInput.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/TouchInput.h"
#include "game/boat/Boat.h"

namespace game {

void BoatInput::OnFirstFrame() {
    boat = Object().GetComponent<Boat>();
    if (boat) spawned = boat->OnSpawn.Subscribe([this] { boatStarted = false; });
    if (auto* touch = GetEngine().GetSystem<engine::TouchInput>()) {
        fingerDown = touch->OnFingerDown.Subscribe([this](const engine::Finger& f) { OnFingerDown(f); });
        fingerUp = touch->OnFingerUp.Subscribe([this](const engine::Finger& f) { OnFingerUp(f); });
    }
}

void BoatInput::OnFingerDown(const engine::Finger& finger) {
    if (!boat || finger.startedOverUI || boat->finished) return;
    boat->accelerating = true;
    boat->OnStartedMoving.Raise();
    if (!boatStarted) {
        // Set before raising, so a press handled during the event cannot raise it twice.
        boatStarted = true;
        OnFirstDriveAfterSpawn.Raise();
    }
}

void BoatInput::OnFingerUp(const engine::Finger&) {
    if (!boat || boat->finished) return;
    boat->accelerating = false;
    boat->OnStoppedMoving.Raise();
}

} // namespace game
