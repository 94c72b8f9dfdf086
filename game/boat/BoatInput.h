// Turns finger presses and releases into the boat's `accelerating` flag and its movement events, and raises
// OnFirstDriveAfterSpawn, which the game controller listens to, at the first movement after each spawn. A
// finger that starts over the UI does not drive; every release stops the boat. From the finish line on the
// boat drives itself and fingers are ignored. Hooks: OnFirstFrame (takes the boat on its object, subscribes
// to its spawns and to the engine's fingers).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
struct Finger;
}

namespace game {

class Boat;

class BoatInput : public engine::Component {
public:
    Boat* boat = nullptr;
    bool boatStarted = false; // OnFirstDriveAfterSpawn was raised since the last spawn
    engine::Event<> OnFirstDriveAfterSpawn;

    void OnFirstFrame() override;
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);

private:
    engine::Subscription spawned;
    engine::Subscription fingerDown;
    engine::Subscription fingerUp;
};

} // namespace game
