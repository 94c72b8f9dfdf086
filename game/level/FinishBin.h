// The large bin beside the finish circle. It opens its lid when the boat starts circling the finish area,
// takes the trash bags the boat throws at `trashbagTarget` (each raises the gauge, punches the body and
// puffs), bursts confetti once when the gauge reaches full, and closes when the boat has lapped the circle.
// Hooks: none; everything runs on tweens. Peers: the boat calls Open, Close and OnTrashEntered and reads
// `trashbagTarget`; the trash-enter puffs go into the registry's `effects` so they are cleared with the
// other one-shot effects; `trashMeter` shows the fill.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace engine {
class Transform;
}

namespace game {

class TrashMeter;

class FinishBin : public engine::Component {
public:
    static constexpr float LID_TIME = 1.0f;         // seconds to open or close
    static constexpr float BAG_FILL = 0.025f;       // gauge fill per bag (ten bags make a level's 0.25)
    static constexpr float PUNCH = 0.1f;            // scale punch of the body per bag
    static constexpr float PUNCH_TIME = 0.1f;       // seconds
    static constexpr float LID_OPEN_ANGLE = 225.0f; // degrees about the hinge, flipped up and over
    static constexpr float LID_CLOSED_ANGLE = 90.0f;

    engine::Transform* model = nullptr;          // the bin's body; punched at each bag
    engine::Transform* trashbagTarget = nullptr; // where the boat throws its bags
    engine::Transform* lidL = nullptr;           // the lid that opens and closes
    // A second lid reference that nothing moves; the shipped bin has one lid, so it stays empty.
    engine::Transform* lidR = nullptr;
    bool open = false;                 // the lid is open or opening
    engine::Template trashEnterEffect; // may be empty; puffed at each bag
    TrashMeter* trashMeter = nullptr;
    engine::Template confettiEffect; // must be set; shown once when the gauge is full
    engine::Transform* confettiLocation = nullptr;
    bool confettiWasSpawned = false; // confetti shown since the last opening

    // Nothing when already open.
    void Open();
    // Nothing when already closed.
    void Close();
    // One bag has gone in.
    void OnTrashEntered();

private:
    void TurnLid(float angle);
    void SpawnConfetti();
    void SpawnTrashEnterEffect();
};

} // namespace game
