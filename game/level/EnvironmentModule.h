// A scenery slot beside the river. Its `type` is its size class (Tree, Small, Medium, Large, Start: a marker
// cube of edge 1 to 5 world units standing on the slot's position); it shows one randomly chosen child of its
// own, its pieces, when `randomize` is set.
// Hooks: OnFirstFrame (picks the child to show). Peers: SceneryRegistry builds slots and their pieces;
// the seeded generator of the level it stands in (its LevelLayout's supplies) makes the choice.
#pragma once

#include "engine/core/Component.h"

#include <random>
#include <string_view>

namespace game {

class EnvironmentModule : public engine::Component {
public:
    enum class TYPE : int { Tree = 0, Small = 1, Medium = 2, Large = 3, Start = 4 };

    bool randomize = true; // show one child at random, hiding the others
    TYPE type = TYPE::Tree;

    // The edge of the slot's marker cube: 1 to 5 world units by type, 1 for a value outside the types.
    static float MarkerEdge(TYPE type);
    // "Tree", "Small" ..., or empty for a value outside the types.
    static std::string_view TypeName(TYPE type);

    void OnFirstFrame() override;

private:
    // Used only when no level controller is registered (a slot built on its own, in tools and tests).
    std::mt19937 fallbackRandom;
};

} // namespace game
