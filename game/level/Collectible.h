// A small collectible: an object whose look sits on its direct child "Visual", with optional effects at the
// start and the end of a jump. The coin builds on it; the jump operations are kept for collectibles that
// leap onto something, and the game's own flows use only the look-up of the visual.
// Hooks: OnCreate (finds "Visual"), OnFrame (nothing here; derived types add their own).
// Peers: none.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace game {

class Collectible : public engine::Component {
public:
    static constexpr float JUMP_DURATION = 0.25f; // seconds

    engine::Template startJumpEffectPrefab; // may be empty
    engine::Template endJumpEffectPrefab;   // may be empty
    engine::Transform* visual = nullptr;    // the direct child "Visual", found at creation
    float jumpingLerp = 0.0f;               // jump progress, 0..1
    glm::vec3 startJumpPos{0.0f};           // world position where a jump starts
    float jumpHeight = 1.0f;                // world units

    void OnCreate() override;
    void OnFrame() override;
    // Remembers where the visual is in the world and puts it back on the object's origin.
    virtual void StartJumpToTrainAnimation();
    // The start effect at the visual, as its child.
    virtual void PlayStartJumpEffect();
    // The end effect at `pos`, at the top of the scene.
    void PlayEndJumpEffect(glm::vec3 pos);
    // The collectible has arrived: it goes.
    void SpawnedOnTrainRadius();
};

} // namespace game
