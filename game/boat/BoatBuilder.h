// Assembles the player's boat, the one way every scene gets one (the game scene, the level trials, the test
// fixture, the benchmarks): a "Boat" object with its kinematic body, its hull capsule along the boat's
// forward axis, Boat, BoatInput and BoatAudio, a "BoatVisual" child holding the skin's model below "Model"
// and the bow spray, the "Wake" child with the wake ribbons that the respawn drop switches off, and the
// explosion and splash of BoatEffects. Fills the registry's `boat` slot.
#pragma once

namespace engine {
class ModelLibrary;
class Scene;
} // namespace engine

namespace game {

class Boat;
class BoatTuning;

class BoatBuilder {
public:
    static constexpr const char* DEFAULT_MODEL = "boat_tug";

    struct Options {
        // The shipped tuning; none: the hull of the default tuning and the boat's own driving values.
        const BoatTuning* tuning = nullptr;
        // The skin's model and the trash bag come from here; none: no model and an empty bag.
        engine::ModelLibrary* models = nullptr;
        bool withInput = true; // false: no finger drives it (the boat is driven by setting `accelerating`)
    };

    static Boat& Build(engine::Scene& scene, const Options& options);
};

} // namespace game
